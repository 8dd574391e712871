// The splash window and the dialogs that follow it at start-up (disclaimer,
// user mode), and the About box. The dialogs use the Qt-free dialog base like
// every other dialog; only the splash window itself is Qt.
#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>

#include "inputs/controls.h"
#include "platform/core/dialog.h"

class CVARDOwinApp;
class CBeginnerWizzard;

// The support addresses the disclaimer shows. Neutral placeholders until the
// sponsoring agency's real addresses are known.
extern const char* const kSupportMail;
extern const char* const kInfoSite;
extern const char* const kReportsSite;

class CDisclm : public CDialog {
public:
  enum { IDD = 102, IDC_LINK_INFO = 1473, IDC_LINK_MAIL = 1474, IDC_LINK_REPORTS = 1475 };
  explicit CDisclm(CWnd* parent = nullptr);

  bool OnInitDialog() override;

  CStaticLink m_linkInfo;
  CStaticLink m_linkMail;
  CStaticLink m_linkReports;
};

class CUserMode : public CDialog {
public:
  enum { IDD = 1201, IDC_BEGINNER = 1276, IDC_ADVANCED = 1272, IDC_ALWAYS_ADVANCED = 1181 };
  explicit CUserMode(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  // The cancel command (the "Help?" button, Esc, the close box) shows help and
  // leaves the dialog open: OK is the only way out.
  void OnCancel() override { OnHelp(); }
  void OnHelp();

  int m_nUserMode = 0;  // 0 Beginner, 1 Advanced
  int m_bAlwaysAdvanced = 0;
};

class CAboutDlg : public CDialog {
public:
  enum { IDD = 100, IDC_VERSION = 1492 };
  explicit CAboutDlg(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  std::string m_strVersionText = "VARDOwin32\nLead Model Version 2\nBuild 1";
};


class CSplashWnd : public QWidget {
public:
  enum { IDB_SPLASH = 1195, kWidth = 468, kHeight = 324, kShowMs = 5000 };

  static void EnableSplashScreen(bool enable);
  // Remembers the wizard and the start-up mode, then shows the splash over the
  // frame. False when no splash is shown (disabled, already up, or it could
  // not be made): the caller runs the start-up dialogs at once.
  static bool ShowSplashScreen(CBeginnerWizzard* wizard, QWidget* frame, int startupMode);
  // True when the event closed the splash (a key or mouse-button press for
  // any window while the splash is up); the event then goes no further.
  static bool PreTranslateAppMessage(QObject* watched, QEvent* event);
  // Disclaimer, then the soil/dust dialog or the user-mode choice: the
  // beginner path shows the hidden wizard, the advanced path destroys its
  // window (the object stays).
  static void RunStartupDialogs();

  // The picture: drawn, not loaded.
  static QPixmap LoadSplashBitmap();

  ~CSplashWnd() override;
  // The window's creation: the five-second timer starts.
  int OnCreate();
  void OnPaint();
  void OnTimer();
  bool TimerActive() const { return m_timer.isActive(); }  // tests only

protected:
  void paintEvent(QPaintEvent* event) override;
  // The window is gone: the object goes after it.
  void PostNcDestroy();
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CSplashWnd(QWidget* frame, const QPixmap& bitmap);
  // Over the middle of the frame as it is now.
  void CentreOverFrame();
  // Window gone, frame repainted, start-up dialogs.
  void CloseAndRunDialogs();

  QPixmap m_bitmap;
  QBasicTimer m_timer;
  QWidget* m_frame;
};

extern int g_nSplashStartupMode;
extern int g_bSplashEnabled;
extern CSplashWnd* g_pSplashWnd;
// The hidden wizard host the start-up dialogs show or destroy; none without one.
extern CBeginnerWizzard* g_pSplashWizard;

// Fills the application's start-up hooks with the splash and these dialogs.
void InstallStartupHooks(CVARDOwinApp& app);
