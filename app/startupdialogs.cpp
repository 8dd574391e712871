#include "app/startupdialogs.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include "app/beginnerwizard.h"
#include "app/vardowinapp.h"
#include "engine/appshell.h"
#include "inputs/soil2.h"
#include "platform/core/services.h"

const char* const kSupportMail = "support@example.org";
const char* const kInfoSite = "https://www.example.org/vardo/";
const char* const kReportsSite = "https://www.example.org/vardo/problem-reports/";

int g_nSplashStartupMode = 0;
int g_bSplashEnabled = 0;
CSplashWnd* g_pSplashWnd = nullptr;
CBeginnerWizzard* g_pSplashWizard = nullptr;

// --- Disclaimer

CDisclm::CDisclm(CWnd* parent) : CDialog(IDD, parent) {}

bool CDisclm::OnInitDialog() {
  CenterWindow();
  // The texts first: a link without text keeps the look of a picture.
  SetDlgItemText(IDC_LINK_INFO, kInfoSite);
  SetDlgItemText(IDC_LINK_MAIL, kSupportMail);
  SetDlgItemText(IDC_LINK_REPORTS, kReportsSite);
  m_linkInfo.SubclassDlgItem(IDC_LINK_INFO, this);
  m_linkMail.SubclassDlgItem(IDC_LINK_MAIL, this);
  m_linkReports.SubclassDlgItem(IDC_LINK_REPORTS, this);
  m_linkMail.m_link = std::string("mailto:") + kSupportMail + "?Subject=VARDO Question";
  return true;
}

// --- User mode

CUserMode::CUserMode(CWnd* parent) : CDialog(IDD, parent) {}

void CUserMode::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, {IDC_BEGINNER, IDC_ADVANCED}, m_nUserMode);
  DDX_Check(pDX, IDC_ALWAYS_ADVANCED, m_bAlwaysAdvanced);
}

void CUserMode::OnHelp() { help::ShowHelpPage(nullptr, std::string(), 15, 134); }

// --- About

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CAboutDlg::OnInitDialog() {
  CenterWindow();
  return true;
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  // A static text: shown, never read back. "Version.txt" has CR LF line ends;
  // the label starts a line at each LF only.
  if (pDX->m_bSaveAndValidate) return;
  std::string shown;
  for (size_t i = 0; i < m_strVersionText.size(); ++i) {
    const char c = m_strVersionText[i];
    if (c != '\r') shown += c;
    else if (i + 1 == m_strVersionText.size() || m_strVersionText[i + 1] != '\n') shown += '\n';
  }
  SetDlgItemText(IDC_VERSION, shown);
}


// --- Splash

void CSplashWnd::EnableSplashScreen(bool enable) { g_bSplashEnabled = enable ? 1 : 0; }

QPixmap CSplashWnd::LoadSplashBitmap() {
  QPixmap pixmap(kWidth, kHeight);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(18, 52, 96));
  sky.setColorAt(1, QColor(64, 128, 176));
  p.fillRect(pixmap.rect(), sky);

  // A child's curve of blood lead over the months, as a motif.
  p.setPen(QPen(QColor(255, 214, 120), 3));
  QPainterPath curve;
  curve.moveTo(24, 280);
  curve.cubicTo(120, 270, 150, 150, 250, 170);
  curve.cubicTo(330, 185, 380, 230, 444, 236);
  p.drawPath(curve);
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.drawLine(24, 290, 444, 290);
  p.drawLine(24, 290, 24, 120);

  p.setPen(Qt::white);
  QFont title(QStringLiteral("Sans Serif"));
  title.setPixelSize(36);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 28, kWidth, 56), Qt::AlignCenter, QStringLiteral("VARDO Lead Model"));
  QFont version(QStringLiteral("Sans Serif"));
  version.setPixelSize(18);
  p.setFont(version);
  p.drawText(QRect(0, 84, kWidth, 28), Qt::AlignCenter, QStringLiteral("Version 2.0 Build 1"));
  p.setPen(QColor(255, 255, 255, 160));
  p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
  return pixmap;
}

CSplashWnd::CSplashWnd(QWidget* frame, const QPixmap& bitmap)
    : QWidget(frame, Qt::SplashScreen | Qt::FramelessWindowHint), m_bitmap(bitmap), m_frame(frame) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setCursor(Qt::ArrowCursor);
  setFixedSize(m_bitmap.size());
  OnCreate();
}

int CSplashWnd::OnCreate() {
  m_timer.start(kShowMs, Qt::PreciseTimer, this);  // a coarse timer may fire 5% early
  // A window manager maximizes the frame after it is shown, so the splash
  // follows the frame until it closes.
  if (m_frame) m_frame->installEventFilter(this);
  return 0;
}

void CSplashWnd::CentreOverFrame() {
  if (m_frame) move(m_frame->frameGeometry().center() - rect().center());
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_frame && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) CentreOverFrame();
  return QWidget::eventFilter(watched, event);
}

CSplashWnd::~CSplashWnd() {
  if (g_pSplashWnd != this) return;
  // Gone without its dialogs: start-up ends all the same.
  g_pSplashWnd = nullptr;
  plat::ShowRepeatedBoxesOnce(false);
}

bool CSplashWnd::ShowSplashScreen(CBeginnerWizzard* wizard, QWidget* frame, int startupMode) {
  g_pSplashWizard = wizard;
  g_nSplashStartupMode = startupMode;
  if (!g_bSplashEnabled || g_pSplashWnd) return false;
  const QPixmap bitmap = LoadSplashBitmap();
  if (bitmap.isNull()) return false;
  auto* splash = new CSplashWnd(frame, bitmap);
  g_pSplashWnd = splash;
  splash->CentreOverFrame();
  splash->show();
  splash->repaint();
  return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) { OnPaint(); }

void CSplashWnd::OnPaint() {
  QPainter p(this);
  p.drawPixmap(0, 0, m_bitmap);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_timer.timerId()) OnTimer();
}

void CSplashWnd::OnTimer() {
  if (g_pSplashWnd == this) CloseAndRunDialogs();
}

void CSplashWnd::CloseAndRunDialogs() {
  // Gone before the dialogs run, so nothing of theirs reaches the splash again
  // and it closes once; deleted later, as this may be inside its own event.
  m_timer.stop();
  if (m_frame) m_frame->removeEventFilter(this);
  g_pSplashWnd = nullptr;
  hide();
  PostNcDestroy();
  if (m_frame) m_frame->update();
  RunStartupDialogs();
}

void CSplashWnd::PostNcDestroy() { deleteLater(); }

bool CSplashWnd::PreTranslateAppMessage(QObject*, QEvent* event) {
  if (!g_pSplashWnd) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so no accelerator fires: the key press that follows closes the splash.
      event->accept();
      return true;
    case QEvent::KeyPress: break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
      if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton) return false;
      break;
    }
    default: return false;
  }
  g_pSplashWnd->CloseAndRunDialogs();
  return true;
}

void CSplashWnd::RunStartupDialogs() {
  {
    CDisclm disclaimer;
    disclaimer.DoModal();
  }
  bool advanced = g_nSplashStartupMode != 0;
  if (!advanced) {
    CUserMode mode;
    mode.DoModal();
    g_nSplashStartupMode = mode.m_bAlwaysAdvanced;
    advanced = mode.m_nUserMode != 0;
  }
  if (advanced) {
    {
      CSoil2 soil;
      soil.DoModal();
    }
    if (g_pSplashWizard) g_pSplashWizard->DestroyWindow();
  } else if (g_pSplashWizard) {
    g_pSplashWizard->ShowWizard();
  }
  if (theApp) theApp->m_nStartupUserMode = g_nSplashStartupMode;
  plat::ShowRepeatedBoxesOnce(false);
}

void InstallStartupHooks(CVARDOwinApp& app) {
  CVARDOwinApp* a = &app;
  app.m_hooks.showSplash = [a] {
    CSplashWnd::EnableSplashScreen(true);
    // The wizard host start-up has just created (none without the wizard's hooks).
    return CSplashWnd::ShowSplashScreen(a->m_pBeginnerWizard.get(), a->m_pMainFrame, a->m_nStartupUserMode);
  };
  app.m_hooks.runStartupDialogs = &CSplashWnd::RunStartupDialogs;
  app.m_hooks.splashTakesEvent = &CSplashWnd::PreTranslateAppMessage;
}
