// Draws every popup of the frame's menus itself while it is open: image margin,
// highlight, check box, toolbar image, text and the accelerator text built from
// the frame's accelerator table. Items are converted when their popup shows and
// back when the menu loop ends; items whose data belongs to other code are left
// alone. Drawing goes through the popup-menu hook's style.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/menuhook.h"
#include "toolkit/subclasswnd.h"

class QMenu;
class QAction;

// Attached as an action's data while its popup is converted.
struct CoolMenuItemData {
  static constexpr quint32 kTag = 0x3064696D;  // "mid0"
  quint32 tag = kTag;
  QString text;         // the item text with the accelerator text after a tab
  int imageIndex = -1;  // into the manager's images, -1 for none
};
Q_DECLARE_METATYPE(CoolMenuItemData)

// One accelerator entry; in the manager's copy `cmd` is the distance back to the
// previous entry of the same command (0 for the first).
struct CoolAccel {
  enum : unsigned char { VirtKey = 0x01, Shift = 0x04, Control = 0x08, Alt = 0x10 };
  unsigned char flags = 0;
  int key = 0;  // a Qt::Key for virtual keys, else the character
  int cmd = 0;
};

class CCoolMenuManager : public CSubclassWnd, public CMenuItemPainter {
public:
  // The action property holding a menu item's command id.
  static constexpr const char* kCommandIdProperty = "commandId";

  CCoolMenuManager();
  ~CCoolMenuManager() override;

  bool m_bShowButtons = true;
  bool m_bAutoAccel = true;
  bool m_bUseDrawState = false;
  bool m_bDrawDisabledButtonsInColor = false;
  int m_nStyle = 0x8001;

  // Watches the frame and every popup it owns; null stops.
  void Install(QWidget* frame);
  QWidget* Frame() const { return m_pFrame; }

  // A toolbar's images (a strip of `imageSize` images, magenta transparent) and
  // its buttons' command ids (0 = separator). False for a null strip or an image
  // size other than the first toolbar's.
  bool LoadToolbar(int id, const QImage& strip, QSize imageSize, const std::vector<int>& commands);

  // A toolbar resource as LoadToolbar takes it.
  struct ToolbarResource {
    QImage strip;
    QSize imageSize;
    std::vector<int> commands;
  };
  // Where the toolbars of LoadToolbars are found by id; none without it.
  using ToolbarSource = std::function<std::optional<ToolbarResource>(int id)>;
  void SetToolbarSource(ToolbarSource source) { m_source = std::move(source); }
  // The toolbar of that id from the source; false when there is none or it does not load.
  bool LoadToolbar(int id);
  // Each toolbar in turn, one that does not load leaving the others; true.
  bool LoadToolbars(const std::vector<int>& ids);
  virtual void Destroy();
  virtual void Refresh();
  int ImageIndex(int command) const;
  QSize ImageSize() const { return m_szBitmap; }

  // The frame's accelerator table; the project's table 2 unless set.
  void SetAccelerators(std::vector<CoolAccel> table) { m_frameAccel = std::move(table); }
  static std::vector<CoolAccel> ParseAccelerators();  // table 2 as entries

  // Replaces the part after the first tab (not at 0) by the command's keys.
  bool GetAccelText(QString& text, int command) const;
  void BuildAccelCopy();

  virtual void OnInitMenuPopup(QMenu* menu, bool systemMenu);
  void ConvertMenu(QMenu* menu, bool systemMenu, bool toOwnerDraw);
  virtual void OnMenuSelect(bool menuClosed);
  // The answer to a typed letter: 0 none, (2 << 16 | pos) execute, (3 << 16 | pos) select.
  virtual int OnMenuChar(QMenu* menu, QChar c) const;
  bool OwnsMenu(const QMenu* menu) const;
  int ConvertedCount() const { return static_cast<int>(m_menus.size()); }

  static bool IsOurs(const QAction* action);
  static bool IsOthers(const QAction* action);

  bool OnMeasureItem(const QMenu* menu, QAction* action, const QStyleOptionMenuItem& option,
                     QSize& size) override;
  bool OnDrawItem(QPainter& painter, const QMenu* menu, QAction* action,
                  const QStyleOptionMenuItem& option) override;

protected:
  bool WindowProc(QEvent* event) override;

private:
  class PopupFilter;
  void DrawEmbossed(QPainter& painter, const QImage& image, QPoint at) const;

  struct Load {
    int id;
    QImage strip;
    QSize size;
    std::vector<int> commands;
  };
  QPointer<QWidget> m_pFrame;
  std::vector<int> m_toolbarIds;
  std::vector<Load> m_loads;
  std::vector<QImage> m_images;
  std::map<int, int> m_imageMap;
  std::map<int, int> m_accelMap;  // command -> index of its last entry in the copy
  std::vector<CoolAccel> m_frameAccel;
  std::vector<CoolAccel> m_accelCopy;
  std::vector<QPointer<QMenu>> m_menus;
  QSize m_szBitmap;
  QSize m_szButton;
  std::unique_ptr<PopupFilter> m_filter;
  ToolbarSource m_source;
};
