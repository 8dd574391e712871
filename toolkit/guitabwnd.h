// Owner-drawn tab windows: a tab strip that shows one of several windows, and a
// slanted variant with scroll and close buttons and an optional window list.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/colors.h"
#include "toolkit/glyphs.h"
#include "toolkit/guitoolbutton.h"

#include <QMenu>
class CGuiComboBoxExt;

// Commands of the tab windows.
inline constexpr int kGuiTabNotifyCommand = 2022;   // to the parent after a tab click
inline constexpr int kGuiTabCloseCommand = 2182;
inline constexpr int kGuiTabScrollLeftCommand = 2183;
inline constexpr int kGuiTabScrollRightCommand = 2184;
inline constexpr int kGuiTabWindowListCommand = 2185;

// The tab's pastel by its 1-based position; positions repeat every ten.
QColor GuiTabPastel(int position);

struct CGuiTabRecord {
  int nMenu = 0;               // context menu id; 0 for none
  QPointer<QWidget> pWnd;      // the window the tab shows
  QString strText;
  int nImage = -1;
  QRect rect;                  // in the strip's coordinates
  QColor clrLight = Qt::white;
  QColor clrPastel;
};

class CGuiTabWnd : public QWidget {
  Q_OBJECT

public:
  // Gives the menu whose first submenu a right click on a tab shows; the strip
  // owns what it returns. Null for an id it does not know.
  using MenuLoader = std::function<QMenu*(int menuId)>;

  explicit CGuiTabWnd(QWidget* parent = nullptr);
  ~CGuiTabWnd() override;

  bool Create(const QRect& rect, QWidget* parent, int id);

  void AddTab(QWidget* window, const QString& text, int image = -1);
  void DeleteTab(int index);
  void SetCurSel(int index);
  int GetCurSel() const { return m_nSel; }
  int GetCount() const { return m_nTabs; }
  QWidget* GetTabWnd(int index) const;
  const CGuiTabRecord& Tab(int index) const { return *m_arrTabs.at(static_cast<size_t>(index)); }
  void SetTabText(QWidget* window, const QString& text);
  void SetTabText(int index, const QString& text);
  void SetTabMenu(int menuId, int index = 0);  // index 0: the last tab
  bool SetImageList(int bitmapId, int width, int grow, QRgb transparent);
  void SetTabsPosition(int position);  // 1 bottom, 0 top
  int TabsPosition() const { return m_nTabsPos; }  // tests only
  virtual void SetStyle(int style);
  int Style() const { return m_nStyle; }
  void SetMDIMode(bool on) { m_bMDIMode = on; }
  bool MDIMode() const { return m_bMDIMode; }  // tests only
  void SetNotifyParent(bool on) { m_bNotifyParent = on; }
  bool NotifyParent() const { return m_bNotifyParent; }  // tests only
  void SetToolTipMode(int mode) { m_nToolTipMode = mode; RecalLayout(); }
  int ToolTipMode() const { return m_nToolTipMode; }  // tests only
  bool FindItem(const QWidget* window) const;
  int TabAt(const QPoint& point) const;  // -1 off every tab
  QSize ImageSize() const { return m_sizeImage; }
  void SetMenuLoader(MenuLoader loader) { m_menuLoader = std::move(loader); }
  QMenu* ContextMenu() const { return m_contextMenu; }  // tests only

  virtual void RecalLayout();
  // Has the frame the strip lies in lay out again (and tells of it).
  void RecalcParentFrame();

  // The text as it fits the width, cut and ended with "..." when too wide.
  static QString CutText(const QFontMetrics& metrics, const QString& text, int width);

signals:
  void Command(int id);
  void RecalcLayoutRequested();  // the frame lays out again

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

  QRect ClientRect() const { return contentsRect(); }
  int TabHeight() const { return m_sizeImage.height() + 4; }
  int TabWidth(int index) const;
  // Where the tabs may lie; the slanted strip keeps its buttons out of it.
  virtual QRect TabArea() const { return ClientRect(); }
  virtual void LayoutTabs();
  virtual void DrawTabs(QPainter& painter);
  void DrawTabFace(QPainter& painter, int index, const QRect& face);
  void DrawTabContent(QPainter& painter, int index, const QRect& rect);
  void ActivateTab(int index);
  void ShowTabWindow(int index, bool maximized);

  int m_nStyle = kGuiStyleFlat;
  bool m_bMDIMode = false;
  bool m_bNotifyParent = true;
  std::vector<std::unique_ptr<CGuiTabRecord>> m_arrTabs;
  QSize m_sizeImage{15, 15};
  int m_nTabs = 0;
  int m_nSel = 0;
  CGuiImageList m_ImageList;
  QFont m_fontNormal;
  QFont m_fontBold;
  int m_nToolTipMode = 0;
  int m_nTabsPos = 1;
  GuiDrawLayer m_wd;
  MenuLoader m_menuLoader;
  QPointer<QMenu> m_contextMenu;
};

// The strip's scroll and close buttons: tool buttons that repeat their command
// while held over them.
class GuiTabbedButton : public CGuiToolButton {
  Q_OBJECT

public:
  explicit GuiTabbedButton(QWidget* parent = nullptr);

  void SetRepeatPeriod(int ms) { m_nPeriod = ms; }
  int RepeatPeriod() const { return m_nPeriod; }  // tests only
  bool IsRepeating() const { return m_bRepeat; }  // tests only

signals:
  void Command(int id);  // the button's control id

protected:
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Tick();
  void StopRepeat();

  bool m_bRepeat = false;  // held: the command repeats
  int m_nPeriod = 50;
  QTimer m_repeat;  // the original's timer 1001
};

class CGuiTabbed : public CGuiTabWnd {
  Q_OBJECT

public:
  // The buttons' icons in the strip's image list.
  static constexpr int kIconScrollLeft = 4;
  static constexpr int kIconScrollRight = 2;
  static constexpr int kIconClose = 10;
  static constexpr int kButtonWidth = 14;

  explicit CGuiTabbed(QWidget* parent = nullptr);

  int ScrollOffset() const { return m_nDif; }  // tests only
  void SetWindowListMode(bool on);
  bool WindowListMode() const { return m_bWindowList; }
  GuiTabbedButton* ScrollLeftButton() const { return m_toLeft; }  // tests only
  GuiTabbedButton* ScrollRightButton() const { return m_toRight; }  // tests only
  GuiTabbedButton* CloseButton() const { return m_toClose; }
  CGuiComboBoxExt* WindowList() const { return m_combo; }  // tests only

  virtual void OnCommand(int id);

protected:
  QRect TabArea() const override;
  void LayoutTabs() override;
  void DrawTabs(QPainter& painter) override;

  CGuiImageList m_img;
  GuiTabbedButton* m_toLeft;
  GuiTabbedButton* m_toRight;
  GuiTabbedButton* m_toClose;
  CGuiComboBoxExt* m_combo;
  bool m_bWindowList = false;
  int m_nDif = 0;  // horizontal scroll offset, 0 or negative
};
