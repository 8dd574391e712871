/*
 * Draws an editable combo box flat and adds a history list, autocompletion and a hot state. Its
 * line edit sits inside the drawn frame, left of the drop button. The edit's key, mouse and focus
 * events pass through eventFilter: Enter adds the text and emits Command, mouse moves start the
 * hot state, and user edits go to Complete. A 10 ms timer that polls the cursor keeps the hot
 * state, and the pressed state lasts from a click on the drop button until hidePopup. The history
 * is read from and written to the profile through the platform services.
 */
#include "toolkit/guicombobox.h"

#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include <string>

#include "platform/core/services.h"
#include "platform/qt/controlid.h"
#include "platform/qt/qtcp1252.h"
#include "toolkit/colors.h"

namespace {

// The name in CP1252 with the suffix appended: "Find" and 2 give "Find2".
std::string ProfileName(const QString& name, const char* suffix) {
  return plat::ToCp1252(name) + suffix;
}
std::string ProfileName(const QString& name, int index) {
  return plat::ToCp1252(name) + std::to_string(index);
}
}  // namespace

CGuiComboBoxExt::CGuiComboBoxExt(QWidget* parent) : QComboBox(parent) {
  setObjectName("CGuiComboBoxExt");
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);  // Enter adds through AddString
  setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  setMouseTracking(true);
  // The drop button is as wide as the style's scroll bar.
  m_nThumbWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  RefreshColors();
  // The glyph strip at 9 pixels per glyph, with magenta made transparent; image 0 is the black
  // down arrow.
  m_arrows.Create(kGuiGlyphBitmap, 9, 10, qRgb(255, 0, 255));
  lineEdit()->setFrame(false);
  // Lets eventFilter see the edit's key, mouse and focus events before the edit handles them.
  lineEdit()->installEventFilter(this);
  lineEdit()->setMouseTracking(true);
  // textEdited comes only from user edits, so the setText inside Complete does not call Complete
  // again.
  connect(lineEdit(), &QLineEdit::textEdited, this, &CGuiComboBoxExt::Complete);
  m_hotTimer.setInterval(10);
  connect(&m_hotTimer, &QTimer::timeout, this, &CGuiComboBoxExt::HotTick);
}

int CGuiComboBoxExt::AddString(const QString& text) {
  if (text.isEmpty()) return -1;
  if (!m_bHistory) {
    addItem(text);
    // Without history the text is appended as given, untrimmed and with duplicates kept.
    return count() - 1;
  }
  const QString entry = text.trimmed();
  insertItem(0, entry);
  // Only the first older copy is removed, after the new entry has gone in at 0: items b, a plus "
  // a " give a, b, a and then a, b.
  for (int i = 1; i < count(); ++i) {
    if (itemText(i) == entry) {
      removeItem(i);
      break;
    }
  }
  setCurrentIndex(0);
  return 0;
}

void CGuiComboBoxExt::SetColor(const QColor& face) {
  m_clrFace = face;
  update();
}

void CGuiComboBoxExt::RefreshColors() {
  m_clrHighlight = GuiDrawLayer::ButtonHighlightColor();
  m_clrShadow = GuiDrawLayer::SysShadow();
  // With refresh on, a palette change overwrites a colour set by SetColor; turning refresh off
  // keeps that colour.
  if (m_bColorRefresh) m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
}

void CGuiComboBoxExt::LoadHistory(const QString& name, bool loadCurrent) {
  auto& services = plat::Services();
  for (int i = 0;; ++i) {
    const std::string value = services.GetProfileString(kGuiComboHistorySection, ProfileName(name, i), "");
    // Reading stops at the first missing or empty value, so numbered values after a gap are not
    // loaded.
    if (value.empty()) break;
    // Each value goes through AddString, so in history mode it is trimmed, deduplicated and put at
    // the top.
    AddString(plat::FromCp1252(value));
  }
  if (loadCurrent) {
    const std::string current =
        services.GetProfileString(kGuiComboHistorySection, ProfileName(name, "SaveCurrent"), "");
    // Because it is added last, in history mode the saved current text ends up at the top and
    // becomes current.
    if (!current.empty()) AddString(plat::FromCp1252(current));
  }
}

// The numbered values go and the current one is emptied. False when the
// section cannot be written (nothing is deleted then).
bool CGuiComboBoxExt::ClearProfile(const QString& name, int entries) {
  auto& services = plat::Services();
  if (!services.WriteProfileString(kGuiComboHistorySection, ProfileName(name, "SaveCurrent"), ""))
    return false;
  for (int i = 0; i < entries; ++i) services.DeleteProfileValue(kGuiComboHistorySection, ProfileName(name, i));
  return true;
}

void CGuiComboBoxExt::SaveHistory(const QString& name, bool saveCurrent) {
  if (name.isEmpty() || count() == 0) return;
  // Only as many numbered values are deleted as there are entries now.
  ClearProfile(name, count());
  auto& services = plat::Services();
  if (saveCurrent) {
    if (currentIndex() < 0) return;
    // The current text is written before the numbered values.
    services.WriteProfileString(kGuiComboHistorySection, ProfileName(name, "SaveCurrent"),
                                plat::ToCp1252(itemText(currentIndex())));
  }
  for (int i = 0; i < count(); ++i)
    services.WriteProfileString(kGuiComboHistorySection, ProfileName(name, i), plat::ToCp1252(itemText(i)));
}

void CGuiComboBoxExt::ClearHistory(const QString& name) {
  // The entries stay when the profile could not be written.
  if (ClearProfile(name, count())) clear();
}

CGuiComboBoxExt::DrawState CGuiComboBoxExt::State() const {
  // Focus alone counts as pressed, so a focused box is drawn lit even when the mouse is elsewhere.
  if (m_bPressed || hasFocus()) return kPressed;
  return m_bHot ? kHot : kNormal;
}

QRect CGuiComboBoxExt::DropButtonRect() const {
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  // The button sits inside the one-pixel border at the right: a width of 120 and a thumb of 17
  // give a button from x 102 to x 118.
  return QRect(inner.right() - m_nThumbWidth + 1, inner.top(), m_nThumbWidth, inner.height());
}

void CGuiComboBoxExt::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const DrawState state = State();
  const bool lit = state != kNormal;
  const QColor plus10 = GuiDrawLayer::HighlightPlus10();
  auto frame = [&](const QRect& r, const QColor& colour) {
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one so that the pen's outline stays inside r.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  };
  // The base colour fills the inside of the two frame rings; the outer ring is the face colour,
  // and the inner one turns to highlight plus 10 when lit.
  painter.fillRect(rect().adjusted(2, 2, -2, -2), palette().color(QPalette::Base));
  frame(rect(), m_clrFace);
  frame(rect().adjusted(1, 1, -1, -1), lit ? plus10 : m_clrFace);

  const QRect button = DropButtonRect();
  if (lit) {
    // The light tint is for hot, the medium one for pressed or focused.
    painter.fillRect(button, state == kHot ? GuiDrawLayer::HighlightTintLight()
                                                   : GuiDrawLayer::HighlightTintMedium());
    frame(button, plus10);
  } else {
    painter.fillRect(button, m_clrFace);
    frame(button, m_clrHighlight);
  }
  const int x = button.left() + (button.width() - m_arrows.ImageWidth()) / 2;
  const int y = button.top() + (button.height() - m_arrows.ImageHeight()) / 2;
  m_arrows.Draw(painter, 0, QPoint(x, y));
}

void CGuiComboBoxExt::PlaceEdit() {
  const QRect inner = rect().adjusted(2, 2, -2, -2);
  // The edit sits inside the two-pixel frame, one pixel from the left, and stops where the drop
  // button begins; both callers run it after the base handler, so this geometry is the one that
  // remains.
  lineEdit()->setGeometry(inner.adjusted(1, 0, -m_nThumbWidth, 0));
}

void CGuiComboBoxExt::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  PlaceEdit();
}

void CGuiComboBoxExt::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  PlaceEdit();
}

void CGuiComboBoxExt::MakeHot() {
  // When already hot, the timer is already running, so it is not restarted.
  if (m_bHot) return;
  m_bHot = true;
  m_hotTimer.start();
  update();
}

void CGuiComboBoxExt::HotTick() {
  // Hot stays while the cursor is over the box or the drop button press lasts; only otherwise are
  // the state and the timer cleared.
  if (rect().contains(mapFromGlobal(QCursor::pos())) || m_bPressed) return;
  m_bHot = false;
  m_hotTimer.stop();
  update();
}

void CGuiComboBoxExt::enterEvent(QEnterEvent* event) {
  MakeHot();
  QComboBox::enterEvent(event);
}

void CGuiComboBoxExt::mouseMoveEvent(QMouseEvent* event) {
  MakeHot();
  QComboBox::mouseMoveEvent(event);
}

void CGuiComboBoxExt::mousePressEvent(QMouseEvent* event) {
  // Only a left click on the drop button opens the popup here; accepting the event keeps the base
  // class from handling it as well.
  if (event->button() == Qt::LeftButton && DropButtonRect().contains(event->position().toPoint())) {
    m_bPressed = true;
    update();
    showPopup();
    event->accept();
    return;
  }
  QComboBox::mousePressEvent(event);
}

void CGuiComboBoxExt::hidePopup() {
  QComboBox::hidePopup();
  // Clears the pressed state set by mousePressEvent after the base class hides the list.
  m_bPressed = false;
  update();
}

void CGuiComboBoxExt::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  update();
}

void CGuiComboBoxExt::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  update();
}

void CGuiComboBoxExt::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    // The colours are read again before the repaint that shows them.
    RefreshColors();
    update();
  }
  QComboBox::changeEvent(event);
}

bool CGuiComboBoxExt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Set on every key press before the edit changes its text, so Complete knows whether the
      // edit came from deleting.
      m_bDeleting = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        AddString(currentText());
        emit Command(plat::ControlId(this));
        // Returning true keeps Enter from reaching the edit.
        return true;
      }
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
      MakeHot();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      update();
    }
  }
  return QComboBox::eventFilter(watched, event);
}

// Completes the typed text with the first entry it starts, the completion selected
// so that typing on replaces it; deleting does not complete.
void CGuiComboBoxExt::Complete(const QString& typed) {
  if (typed.isEmpty() || m_bDeleting) return;
  QLineEdit* edit = lineEdit();
  const int caret = edit->cursorPosition();
  if (caret != typed.size()) return;  // typing in the middle keeps the text as it is
  for (int i = 0; i < count(); ++i) {
    const QString entry = itemText(i);
    // Takes the first entry in list order that is longer than the typed text and starts with it,
    // ignoring case; an equal entry does not count.
    if (entry.size() > typed.size() && entry.startsWith(typed, Qt::CaseInsensitive)) {
      // The typed part keeps its own case; only the rest comes from the entry.
      edit->setText(typed + entry.mid(typed.size()));
      // A negative length selects backwards from the end to the caret: "ab" with the entry "abcd"
      // shows "abcd" with "cd" selected and the caret after "ab".
      edit->setSelection(entry.size(), caret - entry.size());
      return;
    }
  }
}
