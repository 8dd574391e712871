#include "platform/qt/qtdialogwindow.h"

#include <QApplication>

#include <algorithm>
#include <memory>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include "platform/qt/qtservices.h"

namespace plat {

namespace {
const char kPlacedByDesktop[] = "vardoPlacedByDesktop";

QMap<unsigned, TemplateBuilder>& Templates() {
  static QMap<unsigned, TemplateBuilder> templates;
  return templates;
}

// An edit's whole text selected, so that what the user types next replaces it.
void SelectWholeText(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w))
    e->selectAll();
  else if (auto* t = qobject_cast<QPlainTextEdit*>(w); t && !t->isReadOnly())
    t->selectAll();
}

bool IsArrowKey(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Tab reaches a group of radio buttons (those of one parent) at its checked
// button, or at its first when none is checked; the others of the group take
// the focus by the arrows or the mouse only. Qt would stop on each of them
// until the group first had the focus, and then on the one that had it last.
void TabStopOnChecked(QWidget* parent) {
  if (!parent) return;
  QList<QRadioButton*> group;
  for (QRadioButton* r : parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (r->autoExclusive()) group.append(r);
  QRadioButton* stop = nullptr;
  for (QRadioButton* r : group)
    if (!stop && r->isChecked() && r->isEnabled() && !r->isHidden()) stop = r;
  for (QRadioButton* r : group)
    if (!stop && r->isEnabled() && !r->isHidden()) stop = r;
  for (QRadioButton* r : group)
    r->setFocusPolicy(static_cast<Qt::FocusPolicy>(r == stop ? r->focusPolicy() | Qt::TabFocus
                                                             : r->focusPolicy() & ~Qt::TabFocus));
}

void TabStopsOnChecked(QWidget* window) {
  QSet<QWidget*> parents;
  for (QRadioButton* r : window->findChildren<QRadioButton*>()) parents.insert(r->parentWidget());
  for (QWidget* parent : parents) TabStopOnChecked(parent);
}

// Whether Tab would stop on w, a control inside window.
bool TakesTab(const QWidget* w, const QWidget* window) {
  return w != window && window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
         w->isVisibleTo(window);
}
}  // namespace

void RegisterDialogTemplate(unsigned templateId, TemplateBuilder builder) {
  Templates()[templateId] = std::move(builder);
}

bool HasDialogTemplate(unsigned templateId) { return Templates().contains(templateId); }

QtDialogWindow::QtDialogWindow(unsigned templateId, IDialogEvents& events, QWidget* parent, bool child)
    : QDialog(parent), m_events(events), m_child(child) {
  if (child) setWindowFlags(Qt::Widget);
  Templates()[templateId](*this);
  if (child) adjustSize();  // a page is placed by its size before it is shown
  for (QWidget* w : findChildren<QWidget*>()) {
    const int id = ControlId(w);
    if (id >= 0 && !m_controls.contains(id)) m_controls.insert(id, w);
  }
  Wire();
  // Every edit, with an id or inside another control: Alt with a letter is a
  // command key there, and the focus it takes may select its text (eventFilter).
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->installEventFilter(this);
  for (QPlainTextEdit* t : findChildren<QPlainTextEdit*>()) t->installEventFilter(this);
  for (QRadioButton* r : findChildren<QRadioButton*>()) {
    r->installEventFilter(this);  // the arrow keys, and the focus Qt moves the group's Tab stop to
    // Queued: the program unchecks a button with its group's exclusion off for the moment.
    connect(r, &QAbstractButton::toggled, this, [r] { TabStopOnChecked(r->parentWidget()); }, Qt::QueuedConnection);
  }
  // The window's first focus is over once anything in it has had the focus
  // (the event reached the control before this).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() == this) m_firstFocus = false;
  });
}

void QtDialogWindow::Wire() {
  for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
    const int id = it.key();
    QWidget* w = it.value();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      connect(b, &QAbstractButton::clicked, this, [this, id] { m_events.WindowNotify(id, BN_CLICKED); });
      if (id == 1) {
        if (auto* p = qobject_cast<QPushButton*>(b)) p->setDefault(true);
      }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      connect(e, &QLineEdit::textChanged, this, [this, id] { m_events.WindowNotify(id, EN_CHANGE); });
      connect(e, &QLineEdit::editingFinished, this, [this, id] { m_events.WindowNotify(id, EN_KILLFOCUS); });
      e->installEventFilter(this);  // focus gained, enabled or disabled
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
      connect(t, &QPlainTextEdit::textChanged, this, [this, id] { m_events.WindowNotify(id, EN_CHANGE); });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      connect(c, &QComboBox::activated, this, [this, id] { m_events.WindowNotify(id, CBN_SELCHANGE); });
      c->installEventFilter(this);  // focus gained
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
      // A list's choice is its selected row, never the current row Qt moves on
      // its own (to the first row when the list gets the focus). The user's
      // selections are reported, and so is a click on the row already
      // selected, which chooses it again.
      connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, id] {
        if (!m_settingLists) PostSelChange(id);
      });
      l->viewport()->installEventFilter(this);
      l->installEventFilter(this);
    }
  }
}

namespace {

QWidget* MainWindow(const QWidget* except) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != except && w->isVisible() && w->inherits("QMainWindow")) return w;
  return nullptr;
}

// The frame a window not yet shown will get: that of a dialog already framed
// (its owner first), else of any window framed in its normal state; a
// maximized window lacks borders, a tool window has a frame of its own kind.
QMargins ExpectedFrameMargins(const QWidget* window) {
  QWidgetList windows = QApplication::topLevelWidgets();
  if (QWidget* owner = window->parentWidget()) windows.prepend(owner->window());
  for (bool dialogsOnly : {true, false}) {
    for (const QWidget* w : windows) {
      if (w == window || !w->isVisible() || !w->windowHandle() || w->windowType() == Qt::Tool ||
          (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) ||
          (dialogsOnly && w->windowType() != Qt::Dialog))
        continue;
      const QMargins margins = w->windowHandle()->frameMargins();
      if (!margins.isNull()) return margins;
    }
  }
  // Only a maximized window: its title bar is the one a dialog gets too, and its
  // borders, which maximizing takes away, are the few pixels left unknown.
  for (const QWidget* w : windows) {
    if (w == window || !w->isVisible() || !w->windowHandle() || !(w->windowState() & Qt::WindowMaximized)) continue;
    const QMargins margins = w->windowHandle()->frameMargins();
    if (margins.top() > 0) return QMargins(0, margins.top(), 0, 0);
  }
  return QMargins();
}

}  // namespace

void LeavePlacementToDesktop(QDialog& dialog) { dialog.setProperty(kPlacedByDesktop, true); }

int QtDialogWindow::RunModal() {
  if (!parentWidget()) {
    // Owned by the active window, as a dialog without a parent is; without one
    // (no window manager gives focus) by the main window.
    QWidget* owner = DialogOwner();
    if (!owner || owner == this) owner = MainWindow(this);
    if (owner) setParent(owner, windowFlags() | Qt::Dialog);
  }
  adjustSize();
  FitTitle();
  m_events.WindowInit();
  TabStopsOnChecked(this);
  // As the dialog manager does when the initialisation gave the focus to no
  // control: the first the Tab key reaches, never a hidden one (Qt would give
  // it to the default button when a hidden button comes first).
  if (!focusWidget()) FocusFirstTabStop(nullptr);
  m_centreOnShow = false;  // shown at once, where it was placed
  if (property(kPlacedByDesktop).toBool() && !testAttribute(Qt::WA_Moved)) {
    // The native window made before any move asks for no position; marked as
    // moved, it is not centred by the dialog's showing either.
    (void)winId();
    setAttribute(Qt::WA_Moved, true);
  }
  return exec();
}

void QtDialogWindow::EndModal(int code) {
  if (m_child) {
    hide();
    return;
  }
  QDialog::done(code);
}

void QtDialogWindow::ShowWindow(bool show) {
  if (show && !m_child && (!parentWidget() || !parentWidget()->isVisible())) {
    // A window is kept above its owner. Without one, or with an owner that is
    // never shown (the wizard's hidden host), nothing would keep it above the
    // main window, so the main window owns it.
    if (QWidget* main = MainWindow(this); main && parentWidget() != main) {
      const QPoint at = pos();
      setParent(main, windowFlags() | Qt::Dialog);
      move(at);
    }
  }
  if (show && !isVisible()) FitTitle();
  if (show && !isVisible() && m_centreOnShow) {
    // A window manager places a maximized main window only after it shows.
    CenterWindow();
    m_centreOnShow = false;
  }
  if (!show && m_child && isAncestorOf(QApplication::focusWidget())) m_lastFocus = QApplication::focusWidget();
  setVisible(show);
  if (!show) return;
  if (m_child) {
    // A page shows with the keyboard in it: in the control it chose as it
    // initialised or had as it was left, or the next after it that takes the
    // keys (the one chosen may be disabled on this page), else its first.
    const int id = std::exchange(m_pendingFocus, 0);
    if (isVisible()) {
      TabStopsOnChecked(this);
      FocusFirstTabStop(id ? Control(id) : m_lastFocus.data());
    }
    return;
  }
  // A window shown is the active one, in front.
  raise();
  activateWindow();
}

void QtDialogWindow::ApplyCtlColor(QLineEdit* edit, int id) {
  const int type = edit->isEnabled() && !edit->isReadOnly() ? CTLCOLOR_EDIT : CTLCOLOR_STATIC;
  const int rgb = m_events.WindowCtlColor(id, type);
  if (rgb < 0) {
    if (m_colouredEdits.remove(edit)) edit->setPalette(QPalette());
    return;
  }
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(rgb)));
  edit->setPalette(p);
  m_colouredEdits.insert(edit);
}

void QtDialogWindow::showEvent(QShowEvent* event) {
  for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it)
    if (auto* e = qobject_cast<QLineEdit*>(it.value())) ApplyCtlColor(e, it.key());
  // Opened (not only restored from a minimize): the focus it gives first selects.
  if (!event->spontaneous() && !m_child) m_firstFocus = true;
  QDialog::showEvent(event);
  if (!m_centreWhenFramed || !windowHandle()) return;
  // The frame is known only once the window manager has put it on; until then
  // the centring went by a guess of it.
  auto tries = std::make_shared<int>(50);
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, poll, tries] {
    const bool framed = windowHandle() && !windowHandle()->frameMargins().isNull();
    if (framed && m_centreWhenFramed && isVisible()) {
      CenterWindow();
      m_centreOnShow = false;
    }
    if (framed || --*tries <= 0 || !m_centreWhenFramed || !isVisible()) {
      m_centreWhenFramed = false;
      poll->deleteLater();
    }
  });
  poll->start(20);
}

void QtDialogWindow::accept() { m_events.WindowNotify(1, BN_CLICKED); }
void QtDialogWindow::reject() { m_events.WindowNotify(2, BN_CLICKED); }

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    QWidget* focus = focusWidget() ? focusWidget() : QApplication::focusWidget();
    int id = 0;
    for (QWidget* w = focus; w && w != this; w = w->parentWidget())
      if ((id = ControlId(w)) >= 0) break;
    m_events.WindowHelp(id < 0 ? 0 : id);
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (!event->modifiers() || (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter))) {
    // Return presses the push button that has the keyboard; the default
    // button takes it only when no other push button has it.
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (button && isAncestorOf(button) && button->isEnabled() && button->isVisible()) {
      button->click();
      return;
    }
  }
  if (m_child && event->key() == Qt::Key_Escape) {
    // A page's Esc belongs to the window it sits in: ending the page alone
    // would leave its host with no page shown.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QtDialogWindow::SetText(int id, const std::string& text) {
  const QString q = FromCp1252(text);
  if (id == 0) {
    setWindowTitle(q);
    FitTitle();
    return;
  }
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // The field the user is in with its whole text selected stays so: what is
    // typed next still replaces the value the program put there.
    const bool whole = e->hasFocus() && e->hasSelectedText() && e->selectedText() == e->text();
    e->setText(q);
    if (whole) e->selectAll();
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(QString(q).replace(QLatin1String("\r\n"), QLatin1String("\n")));
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(q);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q);
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) c->setEditText(q);
    else c->setCurrentIndex(c->findText(q));
  }
}

std::string QtDialogWindow::GetText(int id) {
  if (id == 0) return ToCp1252(windowTitle());
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return ToCp1252(e->text());
  if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return ToCp1252(t->toPlainText());
  if (auto* l = qobject_cast<QLabel*>(w)) return ToCp1252(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return ToCp1252(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return ToCp1252(g->title());
  if (auto* c = qobject_cast<QComboBox*>(w)) return ToCp1252(c->currentText());
  return std::string();
}

void QtDialogWindow::Enable(int id, bool enable) {
  if (QWidget* w = Control(id)) w->setEnabled(enable);
}

bool QtDialogWindow::IsEnabled(int id) {
  QWidget* w = Control(id);
  return w && w->isEnabled();
}

void QtDialogWindow::Show(int id, bool show) {
  if (QWidget* w = Control(id)) w->setVisible(show);
}

bool QtDialogWindow::IsVisible(int id) {
  QWidget* w = Control(id);
  return w && !w->isHidden();
}

void QtDialogWindow::SetCheck(int id, int state) {
  if (auto* b = qobject_cast<QAbstractButton*>(Control(id))) {
    // Radio buttons in one group are exclusive; unchecking one needs the group off.
    const bool exclusive = b->autoExclusive();
    if (!state) b->setAutoExclusive(false);
    b->setChecked(state != 0);
    b->setAutoExclusive(exclusive);
  }
}

int QtDialogWindow::GetCheck(int id) {
  auto* b = qobject_cast<QAbstractButton*>(Control(id));
  return b && b->isChecked() ? 1 : 0;
}

void QtDialogWindow::SetFocus(int id) {
  QWidget* w = Control(id);
  if (!w) return;
  // A page initialises hidden; its control takes the focus as the page shows.
  if (m_child && !isVisible()) m_pendingFocus = id;
  w->setFocus();
  SelectWholeText(w);
}

bool QtDialogWindow::FocusFirstTabStop(QWidget* wanted) {
  QWidget* to = wanted && TakesTab(wanted, this) ? wanted : nullptr;
  QWidget* start = wanted && isAncestorOf(wanted) ? wanted : this;
  for (QWidget* w = start->nextInFocusChain(); !to && w && w != start; w = w->nextInFocusChain())
    if (TakesTab(w, this)) to = w;
  if (!to) return false;
  to->setFocus(Qt::TabFocusReason);  // an edit's text selected, as Tab leaves it
  return true;
}

void QtDialogWindow::OnEditFocusIn(QWidget* edit, Qt::FocusReason reason) {
  const bool byKeys =
      reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  const auto* top = dynamic_cast<const QtDialogWindow*>(edit->window());
  if (byKeys || (top && top->m_firstFocus && reason != Qt::MouseFocusReason)) SelectWholeText(edit);
}

void QtDialogWindow::SetFont(int id, const FontSpec& spec) {
  QWidget* w = id == 0 ? this : Control(id);
  if (!w) return;
  QFont f = w->font();
  if (!spec.face.empty()) f.setFamily(FromCp1252(spec.face));
  if (spec.height != 0) f.setPixelSize(spec.height < 0 ? -spec.height : spec.height);
  f.setWeight(spec.weight >= 700 ? QFont::Bold : QFont::Normal);
  w->setFont(f);
}

void QtDialogWindow::SetLinkStyle(int id, int /*rgb*/) {
  auto* label = qobject_cast<QLabel*>(Control(id));
  if (!label) return;
  if (!m_links.contains(label)) {
    m_links.insert(label, id);
    label->installEventFilter(this);
  }
  // The mouse may be over it already; its cursor is asked as it comes in.
  if (label->underMouse()) m_events.WindowSetCursor(id);
  ApplyStaticLook(label);
}

void QtDialogWindow::ApplyStaticLook(QLabel* label) {
  StaticLook look;
  look.textStatic = !label->text().isEmpty();  // a picture keeps its look
  const QFont current = label->font();
  look.font.face = ToCp1252(current.family());
  look.font.height = current.pixelSize() > 0 ? -current.pixelSize() : 0;
  look.font.weight = current.bold() ? 700 : 400;
  look.font.underline = current.underline();
  if (!m_events.WindowCtlColorStatic(m_links.value(label), look)) return;
  if (current.underline() != look.font.underline) {
    QFont f = current;
    f.setUnderline(look.font.underline);
    label->setFont(f);
  }
  if (look.textColour >= 0) {
    const QColor colour = QColor::fromRgb(static_cast<QRgb>(look.textColour));
    if (label->palette().color(QPalette::WindowText) != colour) {
      QPalette p = label->palette();
      p.setColor(QPalette::WindowText, colour);
      label->setPalette(p);
    }
  }
  if (look.transparent) label->setAutoFillBackground(false);
}

void QtDialogWindow::SetCursor(int id, int cursor) {
  if (QWidget* w = Control(id)) {
    if (cursor == kHandCursor)
      w->setCursor(Qt::PointingHandCursor);
    else
      w->unsetCursor();
  }
}

void QtDialogWindow::SetCustomGroupStyle(int id) {
  auto* group = qobject_cast<QGroupBox*>(Control(id));
  if (!group || m_customGroups.contains(group)) return;
  m_customGroups.insert(group, id);
  group->installEventFilter(this);
  group->update();
}

namespace {

// Drawing on a group box for its dialog's paint handler.
class GroupPaintDC final : public IPaintDC {
public:
  explicit GroupPaintDC(QGroupBox* group) : m_group(group), m_painter(group), m_metrics(group->font()) {}
  Rect GetClientRect() override {
    const QRect r = m_group->rect();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  std::string GetWindowText() override {
    QString caption = m_group->title();
    caption.remove(QLatin1Char('&'));
    return ToCp1252(caption);
  }
  bool IsWindowEnabled() override { return m_group->isEnabled(); }
  void GetTextExtent(const std::string& text, int& width, int& height) override {
    const QSize size = m_metrics.size(Qt::TextSingleLine, FromCp1252(text));
    width = size.width();
    height = size.height();
  }
  int GetParentButtonColour() override { return Rgb(m_group->palette().color(QPalette::Window)); }
  int GetTextColour(bool enabled) override {
    return Rgb(m_group->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  }
  void Draw3dRect(const Rect& rect, int topLeft, int bottomRight) override {
    const QRect r(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    m_painter.setPen(Colour(topLeft));
    m_painter.drawLine(r.topLeft(), r.topRight());
    m_painter.drawLine(r.topLeft(), r.bottomLeft());
    m_painter.setPen(Colour(bottomRight));
    m_painter.drawLine(r.bottomLeft(), r.bottomRight());
    m_painter.drawLine(r.topRight(), r.bottomRight());
  }
  void FillSolidRect(const Rect& rect, int rgb) override { m_painter.fillRect(ToQRect(rect), Colour(rgb)); }
  void DrawText(const Rect& rect, const std::string& text, int rgb) override {
    m_painter.setPen(Colour(rgb));
    m_painter.drawText(ToQRect(rect), Qt::AlignCenter | Qt::TextSingleLine, FromCp1252(text));
  }

private:
  static QColor Colour(int rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }
  static int Rgb(const QColor& c) { return static_cast<int>(c.rgb() & 0xFFFFFF); }
  static QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

  QGroupBox* m_group;
  QPainter m_painter;
  QFontMetrics m_metrics;
};

}  // namespace

void QtDialogWindow::PostSelChange(int id) {
  // Reported once the list has done with the event, so that the handler sees
  // the list as the user left it and what it fills in stays as it leaves it.
  if (m_selChangePending.contains(id)) return;
  m_selChangePending.insert(id);
  QMetaObject::invokeMethod(
      this,
      [this, id] {
        m_selChangePending.remove(id);
        m_events.WindowNotify(id, CBN_SELCHANGE);
      },
      Qt::QueuedConnection);
}

namespace {
// Alt with a character is a command key in a dialog: the control whose
// mnemonic it is takes it, and an edit never types it. AltGr is not Alt: X11
// reports the characters it types with the group switch, not Alt, and Windows
// as Ctrl+Alt; both still type.
bool IsCommandKey(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers();
  if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

// The list a watched object belongs to (the list or its viewport), or nullptr.
QListWidget* ListOf(QObject* watched) {
  if (auto* l = qobject_cast<QListWidget*>(watched)) return l;
  auto* w = qobject_cast<QWidget*>(watched);
  return w ? qobject_cast<QListWidget*>(w->parentWidget()) : nullptr;
}
}  // namespace

bool QtDialogWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsCommandKey(static_cast<QKeyEvent*>(event)) &&
      (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched)))
    return true;  // a mnemonic would have taken it before it reached the edit
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
    QListWidget* list = ListOf(watched);
    const int id = list ? ControlId(list) : -1;
    if (id >= 0 && m_controls.value(id) == list) {
      QModelIndex chosen;
      if (event->type() == QEvent::MouseButtonPress && watched == list->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) chosen = list->indexAt(mouse->position().toPoint());
      } else if (event->type() == QEvent::KeyPress && watched == list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select) chosen = list->currentIndex();
      }
      // The row selected already: no selection change follows, yet it is chosen again.
      if (chosen.isValid() && list->selectionModel()->isSelected(chosen)) PostSelChange(id);
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && m_links.contains(watched)) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      m_events.WindowNotify(m_links.value(watched), BN_CLICKED);
    return true;
  }
  if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton*>(watched) &&
      IsArrowKey(static_cast<QKeyEvent*>(event)->key())) {
    // An arrow in a group of radio buttons checks the one it moves to, as the
    // dialog manager does; Qt checks it only when the one left was checked.
    QPointer<QWidget> from = static_cast<QWidget*>(watched);
    QMetaObject::invokeMethod(
        this,
        [from] {
          auto* to = qobject_cast<QRadioButton*>(QApplication::focusWidget());
          if (from && to && to != from && to->autoExclusive() && to->isEnabled() && !to->isChecked() &&
              to->window() == from->window())
            to->click();
        },
        Qt::QueuedConnection);
  }
  if (auto* radio = qobject_cast<QRadioButton*>(watched);
      radio && (event->type() == QEvent::FocusIn || event->type() == QEvent::EnabledChange ||
                event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    // After Qt's own handling, which makes the focused button the group's Tab stop.
    QPointer<QWidget> parent = radio->parentWidget();
    QMetaObject::invokeMethod(this, [parent] { TabStopOnChecked(parent); }, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::FocusIn &&
      (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPlainTextEdit*>(watched)))
    OnEditFocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
  if (event->type() == QEvent::FocusIn) {
    if (auto* w = qobject_cast<QWidget*>(watched); w && m_controls.value(ControlId(w)) == w) {
      if (qobject_cast<QLineEdit*>(w)) m_events.WindowNotify(ControlId(w), EN_SETFOCUS);
      else if (qobject_cast<QComboBox*>(w)) m_events.WindowNotify(ControlId(w), CBN_SETFOCUS);
    }
  }
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange) {
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && m_controls.value(ControlId(e)) == e)
      ApplyCtlColor(e, ControlId(e));
  }
  if (event->type() == QEvent::Paint && m_customGroups.contains(watched)) {
    GroupPaintDC dc(static_cast<QGroupBox*>(watched));
    m_events.WindowPaintControl(m_customGroups.value(watched), dc);
    return true;
  }
  if (event->type() == QEvent::Paint && m_links.contains(watched)) ApplyStaticLook(static_cast<QLabel*>(watched));
  if (event->type() == QEvent::Enter && m_links.contains(watched)) m_events.WindowSetCursor(m_links.value(watched));
  return QDialog::eventFilter(watched, event);
}

void QtDialogWindow::ResetContent(int id) {
  const QScopedValueRollback quiet(m_settingLists, true);
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) c->clear();
  else if (auto* l = qobject_cast<QListWidget*>(Control(id))) l->clear();
}

int QtDialogWindow::AddString(int id, const std::string& text) {
  const QScopedValueRollback quiet(m_settingLists, true);
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) {
    AddComboItem(c, FromCp1252(text));
    return c->count() - 1;
  }
  if (auto* l = qobject_cast<QListWidget*>(Control(id))) {
    l->addItem(FromCp1252(text));
    return l->count() - 1;
  }
  return -1;
}

int QtDialogWindow::GetCount(int id) {
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) return c->count();
  if (auto* l = qobject_cast<QListWidget*>(Control(id))) return l->count();
  return 0;
}

int QtDialogWindow::GetCurSel(int id) {
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) return c->currentIndex();
  if (auto* l = qobject_cast<QListWidget*>(Control(id))) {
    const QModelIndexList rows = l->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
  }
  return -1;
}

void QtDialogWindow::SetCurSel(int id, int index) {
  const QScopedValueRollback quiet(m_settingLists, true);
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) {
    c->setCurrentIndex(index);
  } else if (auto* l = qobject_cast<QListWidget*>(Control(id))) {
    QListWidgetItem* item = l->item(index);
    if (item)
      l->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
    else
      l->selectionModel()->clear();  // no selection and no current row
  }
}

std::string QtDialogWindow::GetItemText(int id, int index) {
  if (auto* c = qobject_cast<QComboBox*>(Control(id))) return ToCp1252(c->itemText(index));
  if (auto* l = qobject_cast<QListWidget*>(Control(id)))
    return l->item(index) ? ToCp1252(l->item(index)->text()) : std::string();
  return std::string();
}

void QtDialogWindow::FitTitle() {
  if (m_child) return;
  const int wanted = MessageBoxTitleWidth(windowTitle());
  if (width() < wanted) resize(wanted, height());
}

void QtDialogWindow::CenterWindow() {
  adjustSize();
  FitTitle();
  QRect area;
  QWidget* over = parentWidget() && !m_child ? parentWidget()->window() : nullptr;
  if (!over || !over->isVisible()) {
    // A hidden owner (the wizard's host) gives no place: centre over the main window.
    over = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != this && w->isVisible() && w->inherits("QMainWindow")) over = w;
  }
  if (over) area = over->frameGeometry();
  else if (QScreen* s = screen()) area = s->availableGeometry();
  if (!area.isValid()) return;
  m_centreOnShow = !isVisible() && !m_child;
  m_centreWhenFramed = m_centreOnShow;
  // The whole window is centred, title bar and border included, as move() places it.
  const Rect frame = GetWindowRect();
  const QRect whole(0, 0, frame.right - frame.left, frame.bottom - frame.top);
  QPoint topLeft = area.center() - whole.center();
  if (QScreen* s = screen(); s && !m_child) {
    // A window larger than its owner still starts on the screen.
    const QRect avail = s->availableGeometry();
    topLeft.setX(std::max(avail.left(), std::min(topLeft.x(), avail.right() - whole.width())));
    topLeft.setY(std::max(avail.top(), std::min(topLeft.y(), avail.bottom() - whole.height())));
  }
  move(topLeft);
}

Rect QtDialogWindow::GetWindowRect() {
  // The whole window, title bar and border included, as MoveWindow places it.
  QRect g = frameGeometry();
  if (!m_child && !isVisible()) g.setSize(g.size().grownBy(ExpectedFrameMargins(this)));
  return Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect QtDialogWindow::GetControlRect(int id) {
  QWidget* w = Control(id);
  if (!w) return Rect{};
  const QPoint tl = w->mapTo(this, QPoint(0, 0));
  return Rect{tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
}

void QtDialogWindow::MoveWindow(int x, int y) {
  m_centreOnShow = false;
  m_centreWhenFramed = false;
  move(x, y);
}

std::unique_ptr<IDialogWindow> QtWindowFactory::CreateDialogWindow(unsigned templateId, IDialogEvents& events,
                                                                   IDialogWindow* parent, bool child) {
  if (!HasDialogTemplate(templateId)) return nullptr;
  QWidget* parentWidget = dynamic_cast<QtDialogWindow*>(parent);
  return std::make_unique<QtDialogWindow>(templateId, events, parentWidget, child);
}

QLabel* MakeLabel(QWidget* parent, const std::string& text, int id) {
  auto* l = new QLabel(FromCp1252(text), parent);
  if (id >= 0) SetControlId(l, id);
  return l;
}

QLineEdit* MakeEdit(QWidget* parent, int id) {
  auto* e = new QLineEdit(parent);
  SetControlId(e, id);
  return e;
}

QPushButton* MakeButton(QWidget* parent, const std::string& text, int id) {
  auto* b = new QPushButton(FromCp1252(text), parent);
  b->setAutoDefault(false);
  SetControlId(b, id);
  return b;
}

QRadioButton* MakeRadio(QWidget* parent, const std::string& text, int id) {
  auto* r = new QRadioButton(FromCp1252(text), parent);
  SetControlId(r, id);
  return r;
}

QCheckBox* MakeCheck(QWidget* parent, const std::string& text, int id) {
  auto* c = new QCheckBox(FromCp1252(text), parent);
  SetControlId(c, id);
  return c;
}

// A filled combo box has nothing chosen until the dialog or the user chooses;
// Qt would make the first item current when an empty box gets its first.
void AddComboItem(QComboBox* combo, const QString& text) {
  const bool first = combo->count() == 0;
  combo->addItem(text);
  if (first) combo->setCurrentIndex(-1);
}

QComboBox* MakeCombo(QWidget* parent, int id, const std::vector<std::string>& items) {
  auto* c = new QComboBox(parent);
  for (const std::string& s : items) AddComboItem(c, FromCp1252(s));
  SetControlId(c, id);
  return c;
}

QGroupBox* MakeGroup(QWidget* parent, const std::string& title, int id) {
  auto* g = new QGroupBox(FromCp1252(title), parent);
  if (id >= 0) SetControlId(g, id);
  return g;
}

}  // namespace plat
