#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <cerrno>
#include <cstring>

#include "tests/support/scriptedservices.h"
#include "resources/ids.h"
#include "toolkit/colors.h"
#include "toolkit/coolmenu.h"
#include "toolkit/menuhook.h"
#include "toolkit/newmenu.h"
#include "tests/support/waitfor.h"

namespace {

using namespace res;

class ToolkitMenus : public ::testing::Test {
protected:
  void SetUp() override {
    m_file = m_frame.menuBar()->addMenu(QStringLiteral("&File"));
    m_print = Add(m_file, ID_FILE_PRINT, "&Print...");
    m_save = Add(m_file, ID_FILE_SAVE, "&Save");
    m_setup = Add(m_file, ID_FILE_PRINT_SETUP, "P&rint Setup...");
    m_setup->setEnabled(false);
    m_file->addSeparator();
    m_toggle = Add(m_file, ID_VIEW_TOOLBAR, "&Toolbar");
    m_toggle->setCheckable(true);
    m_toggle->setChecked(true);
    m_foreign = m_file->addAction(QStringLiteral("Fo&reign"));
    m_foreign->setData(42);
    Add(m_file, ID_APP_EXIT, "E&xit");
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    QPainter(&strip).fillRect(3, 3, 10, 10, Qt::darkBlue);
    QPainter(&strip).fillRect(19, 3, 10, 10, Qt::darkGreen);
    m_manager.LoadToolbar(1180, strip, QSize(16, 16), {ID_FILE_SAVE, 0, ID_FILE_PRINT_SETUP});
    m_manager.Install(&m_frame);
    m_frame.resize(400, 300);
    m_frame.show();
  }
  void TearDown() override { m_file->hide(); }

  QAction* Add(QMenu* menu, int id, const char* text) {
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setProperty(CCoolMenuManager::kCommandIdProperty, id);
    return action;
  }
  void Open() {
    m_file->popup(m_frame.mapToGlobal(QPoint(10, 30)));
    QApplication::processEvents();
  }

  QMainWindow m_frame;
  CCoolMenuManager m_manager;
  QMenu* m_file = nullptr;
  QAction *m_print = nullptr, *m_save = nullptr, *m_setup = nullptr, *m_toggle = nullptr, *m_foreign = nullptr;
};

// While its popup is open the manager measures and draws the items it converted
// and leaves every other item (data of another component) to its owner.
TEST_F(ToolkitMenus, MeasuresAndDrawsOnlyItsOwnItems) {
  Open();
  QStyleOptionMenuItem option;
  option.font = m_file->font();
  option.rect = QRect(0, 0, 200, 24);
  const QFontMetrics fm(option.font);
  QAction* separator = m_file->actions().at(3);
  ASSERT_TRUE(separator->isSeparator());
  const int buttonWidth = 16 + 4;
  struct Case {
    QAction* action;
    bool own;
    QSize size;
  };
  const Case cases[] = {
      {m_save, true, QSize(fm.horizontalAdvance(QStringLiteral("Save")) + 2 * buttonWidth - 13 + 40, std::max(fm.height(), 19) + 2)},
      {separator, true, QSize(1, 19 / 2)},
      {m_foreign, false, QSize(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action->text().toStdString());
    QSize size(-1, -1);
    EXPECT_EQ(m_manager.OnMeasureItem(m_file, c.action, option, size), c.own);
    EXPECT_EQ(size, c.size);
    QImage canvas(option.rect.size(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    EXPECT_EQ(m_manager.OnDrawItem(painter, m_file, c.action, option), c.own);
    painter.end();
    QImage blank(canvas.size(), QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(canvas == blank, !c.own);
  }
}

TEST_F(ToolkitMenus, AcceleratorTextsComeFromTheTableOnceHoweverOftenOpened) {
  for (int i = 0; i < 3; ++i) {
    Open();
    ASSERT_TRUE(CCoolMenuManager::IsOurs(m_print));
    EXPECT_EQ(m_print->data().value<CoolMenuItemData>().text, "&Print...\tCtrl+P");
    m_file->hide();
    QApplication::processEvents();
    EXPECT_FALSE(m_print->data().isValid());  // back to a plain item when the menu closes
    EXPECT_EQ(m_print->text(), "&Print...\tCtrl+P");
    EXPECT_EQ(m_manager.ConvertedCount(), 0);
  }
  EXPECT_EQ(m_foreign->data().toInt(), 42);  // others' items are never touched
  EXPECT_EQ(m_foreign->text(), "Fo&reign");
}

TEST_F(ToolkitMenus, AcceleratorTextsListEveryKeyOfACommand) {
  m_manager.BuildAccelCopy();
  const struct {
    int command;
    const char* text;
    const char* expected;
  } cases[] = {
      {ID_EDIT_COPY, "&Copy\told", "&Copy\tCtrl+Ins, Ctrl+C"},
      {ID_EDIT_CUT, "Cu&t", "Cu&t\tShift+Del, Ctrl+X"},
      {ID_EDIT_UNDO, "&Undo", "&Undo\tAlt+Backspace, Ctrl+Z"},
      {ID_NEXT_PANE, "Next", "Next\tF6"},
  };
  for (const auto& c : cases) {
    QString text = QString::fromLatin1(c.text);
    EXPECT_TRUE(m_manager.GetAccelText(text, c.command)) << c.text;
    EXPECT_EQ(text, c.expected);
  }
  QString none = QStringLiteral("E&xit\tAlt+F4");
  EXPECT_FALSE(m_manager.GetAccelText(none, ID_APP_EXIT));
  EXPECT_EQ(none, "E&xit");
}

TEST_F(ToolkitMenus, ToolbarImagesMapByCommandAndSizesMustAgree) {
  EXPECT_EQ(m_manager.ImageIndex(ID_FILE_SAVE), 0);
  EXPECT_EQ(m_manager.ImageIndex(ID_FILE_PRINT_SETUP), 1);
  EXPECT_EQ(m_manager.ImageIndex(ID_FILE_PRINT), -1);
  EXPECT_FALSE(m_manager.LoadToolbar(7, QImage(30, 15, QImage::Format_RGB32), QSize(15, 15), {ID_FILE_PRINT}));
  EXPECT_FALSE(m_manager.LoadToolbar(8, QImage(), QSize(16, 16), {ID_FILE_PRINT}));
  EXPECT_EQ(m_manager.ImageIndex(ID_FILE_PRINT), -1);
  m_manager.Refresh();
  EXPECT_EQ(m_manager.ImageIndex(ID_FILE_PRINT_SETUP), 1);
}

// Toolbars found by id load in the order asked; one that is missing or of another
// image size is left out and the others still load.
TEST_F(ToolkitMenus, ToolbarsLoadByIdInTurn) {
  CCoolMenuManager manager;
  auto strip = [](int images, QSize size) {
    QImage image(images * size.width(), size.height(), QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    return image;
  };
  std::vector<int> asked;
  manager.SetToolbarSource([&](int id) -> std::optional<CCoolMenuManager::ToolbarResource> {
    asked.push_back(id);
    if (id == 1) return CCoolMenuManager::ToolbarResource{strip(2, {16, 16}), {16, 16}, {ID_FILE_SAVE, 0, ID_FILE_PRINT}};
    if (id == 2) return CCoolMenuManager::ToolbarResource{strip(1, {20, 20}), {20, 20}, {ID_APP_EXIT}};
    if (id == 3) return CCoolMenuManager::ToolbarResource{strip(2, {16, 16}), {16, 16}, {ID_FILE_PRINT, ID_APP_EXIT}};
    return std::nullopt;
  });
  EXPECT_TRUE(manager.LoadToolbars({1, 9, 2, 3}));
  EXPECT_EQ(asked, (std::vector<int>{1, 9, 2, 3}));
  EXPECT_EQ(manager.ImageIndex(ID_FILE_SAVE), 0);
  EXPECT_EQ(manager.ImageIndex(ID_FILE_PRINT), 1);  // the first toolbar's image stays
  EXPECT_EQ(manager.ImageIndex(ID_APP_EXIT), 3);    // from toolbar 3, not the 20-pixel one
  EXPECT_EQ(manager.ImageSize(), QSize(16, 16));
  EXPECT_FALSE(manager.LoadToolbar(9));
  CCoolMenuManager sourceless;
  EXPECT_TRUE(sourceless.LoadToolbars({1}));
  EXPECT_EQ(sourceless.ImageIndex(ID_FILE_SAVE), -1);
}

// A ticked item and a highlighted one get a frame around their image square on all
// four sides, also when the command has no image.
TEST_F(ToolkitMenus, TickedAndHighlightedItemsFrameTheirSquare) {
  Open();
  m_file->setActiveAction(m_print);
  QApplication::processEvents();
  QImage canvas(m_file->size(), QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    m_file->render(&p);
  }
  for (QAction* item : {m_toggle, m_print}) {
    SCOPED_TRACE(item->text().toStdString());
    ASSERT_EQ(m_manager.ImageIndex(item->property(CCoolMenuManager::kCommandIdProperty).toInt()), -1);
    const QRect r = m_file->actionGeometry(item);
    const QRect square(r.left(), r.top() + (r.height() - 16) / 2, 16, 16);
    for (const QPoint& side : {QPoint(square.left(), square.center().y()), QPoint(square.right(), square.center().y()),
                               QPoint(square.center().x(), square.top()), QPoint(square.center().x(), square.bottom())})
      EXPECT_EQ(QColor(canvas.pixel(side)), GuiDrawLayer::HighlightPlus10()) << side.x() << "," << side.y();
  }
  // A plain item has none.
  const QRect save = m_file->actionGeometry(m_save);
  EXPECT_EQ(QColor(canvas.pixel(save.left() + 15, save.center().y())), GuiDrawLayer::LightFaceTint());
}

TEST_F(ToolkitMenus, LettersSelectTheNextOfSeveralOrRunTheOnlyOne) {
  Open();
  const QList<QAction*> actions = m_file->actions();
  const int print = static_cast<int>(actions.indexOf(m_print));
  const int save = static_cast<int>(actions.indexOf(m_save));
  const int toggle = static_cast<int>(actions.indexOf(m_toggle));
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('s')), (2 << 16) | save);
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('T')), (2 << 16) | toggle);
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('q')), 0);
  // "Fo&reign" belongs to other code, so P&rint Setup is the only r.
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('r')), (2 << 16) | static_cast<int>(actions.indexOf(m_setup)));
  // A second P item: the letter steps from the highlighted one to the next.
  QAction* twin = Add(m_file, ID_FILE_PRINT, "&Preview");
  m_manager.ConvertMenu(m_file, false, true);
  const int twinPos = static_cast<int>(m_file->actions().indexOf(twin));
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('p')), (3 << 16) | print);
  m_file->setActiveAction(m_print);
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('p')), (3 << 16) | twinPos);
  m_file->setActiveAction(twin);
  EXPECT_EQ(m_manager.OnMenuChar(m_file, QChar('p')), (3 << 16) | print);
}

// A popup is noticed as it is set up, and again by its show each later time it
// opens (flag 0x01); its record goes when it hides.
TEST_F(ToolkitMenus, EveryShownPopupGetsARecordThatGoesWhenItHides) {
  CNewMenuHook& hook = CNewMenuHook::Instance();
  EXPECT_EQ(&hook, &g_NewMenuHook);
  EXPECT_EQ(hook.GetThemeId(), 2);
  for (int i = 0; i < 2; ++i) {
    Open();
    ASSERT_NE(hook.HookData(m_file), nullptr);
    EXPECT_EQ(hook.HookData(m_file)->flags & 0x01, i == 0 ? 0 : 0x01) << i;
    EXPECT_EQ(m_file->contentsMargins(), QMargins(2, 2, 5, 6));
    QTest::keyClick(m_file, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(hook.HookData(m_file), nullptr);
  }
  QWidget plain(nullptr, Qt::ToolTip);
  EXPECT_FALSE(hook.SubclassMenuWindow(&plain, false));
  EXPECT_EQ(hook.HookData(&plain), nullptr);

  // A menu set up and destroyed without ever showing leaves no record behind.
  const int before = hook.HookedCount();
  {
    QMenu unshown;
    unshown.addAction(QStringLiteral("One"));
    unshown.ensurePolished();
    ASSERT_NE(hook.HookData(&unshown), nullptr);
    EXPECT_EQ(hook.HookData(&unshown)->flags & 0x01, 0);
  }
  EXPECT_EQ(hook.HookedCount(), before);
}

TEST_F(ToolkitMenus, FramesShadowsAndTitleGap) {
  CMenuThemeXP plain(2, 1, false), shadowed(2, 1, true);
  EXPECT_EQ(plain.OnWindowPosChanging(QRect(10, 10, 100, 50)), QRect(10, 9, 102, 52));
  EXPECT_EQ(shadowed.OnWindowPosChanging(QRect(10, 10, 100, 50)), QRect(10, 9, 98, 48));
  EXPECT_EQ(shadowed.OnCalcFrameRect(QRect(0, 0, 100, 50)), QRect(2, 2, 96, 46));

  QImage image(60, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  CMenuHookData data;
  data.titleGap = QRect(0, 0, 40, 20);
  {
    QPainter p(&image);
    plain.OnNcPaint(p, image.size(), &data);
  }
  EXPECT_EQ(QColor(image.pixel(0, 0)), GuiDrawLayer::HighlightTintDark());
  EXPECT_EQ(QColor(image.pixel(5, 0)), MenuSysColor(g_nMenuColorIndex));     // the joined title
  EXPECT_EQ(QColor(image.pixel(40, 0)), GuiDrawLayer::HighlightTintDark());  // past it
  EXPECT_EQ(qAlpha(image.pixel(58, 1)), 0);                                  // shadow starts lower
  EXPECT_EQ(qAlpha(image.pixel(58, 20)), 30);                                // 15 x column 2
  EXPECT_EQ(qAlpha(image.pixel(20, 36)), 60);                                // 15 x row 4
}

TEST_F(ToolkitMenus, RendersTheOpenPopup) {
  Open();
  QImage canvas(m_file->size() + QSize(20, 20), QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  m_file->setActiveAction(m_save);
  QApplication::processEvents();
  {
    QPainter p(&canvas);
    m_file->render(&p, QPoint(10, 10));
  }
  if (const char* dir = getenv("TOOLKIT_MENUS_PNG")) canvas.save(QString::fromLocal8Bit(dir) + "/file.png");
  // The image margin is tinted, the face beside it lighter, and the shadow darkens.
  const QRect print = m_file->actionGeometry(m_print).translated(10, 10);
  EXPECT_EQ(QColor(canvas.pixel(print.left() + 5, print.center().y())), GuiDrawLayer::LightFaceTint());
  EXPECT_EQ(QColor(canvas.pixel(print.left() + 30, print.top() + 1)), GuiDrawLayer::FaceTintSubtle());
  EXPECT_LT(qGray(canvas.pixel(10 + m_file->width() - 2, 10 + m_file->height() / 2)), 255);
}

// A separator keeps its half line between the items and shows its etched line.
TEST_F(ToolkitMenus, SeparatorsKeepTheirLine) {
  Open();
  QAction* separator = nullptr;
  for (QAction* action : m_file->actions())
    if (action->isSeparator()) separator = action;
  ASSERT_TRUE(separator);
  const QRect line = m_file->actionGeometry(separator);
  EXPECT_GE(line.height(), 6);
  EXPECT_LE(line.top(), m_file->actionGeometry(m_setup).bottom() + 1);
  QImage canvas(m_file->size(), QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    m_file->render(&p);
  }
  bool shadow = false;
  for (int y = line.top(); y <= line.bottom(); ++y)
    shadow = shadow || QColor(canvas.pixel(line.left() + 40, y)) == GuiDrawLayer::SysShadow();
  EXPECT_TRUE(shadow);
}

// Separators take room between their neighbours, and an item with a submenu shows its arrow.
TEST_F(ToolkitMenus, SeparatorsShowAndSubmenusHaveTheirArrow) {
  QMenu* sub = m_file->addMenu(QStringLiteral("Batch"));
  Add(sub, ID_APP_EXIT, "Run");
  Open();
  QAction* separator = m_file->actions().at(3);
  ASSERT_TRUE(separator->isSeparator());
  ASSERT_TRUE(CCoolMenuManager::IsOurs(separator));
  const QRect line = m_file->actionGeometry(separator);
  EXPECT_FALSE(line.isEmpty());
  EXPECT_GE(m_file->actionGeometry(m_toggle).top() - m_file->actionGeometry(m_setup).bottom(), 9);

  QImage canvas(m_file->size(), QImage::Format_ARGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    m_file->render(&p);
  }
  auto darkIn = [&](const QRect& r) {
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) dark += qGray(canvas.pixel(x, y)) < 160;
    return dark;
  };
  EXPECT_GT(darkIn(QRect(line.left() + 30, line.top(), line.width() - 30, line.height())), 0);  // the line
  const QRect batch = m_file->actionGeometry(sub->menuAction());
  const QRect exit = m_file->actionGeometry(m_file->actions().at(m_file->actions().size() - 2));
  EXPECT_GT(darkIn(QRect(batch.right() - 16, batch.top(), 12, batch.height())), 0);
  EXPECT_EQ(darkIn(QRect(exit.right() - 16, exit.top(), 12, exit.height())), 0);
}

// The thread's last error in a box: the system's text, or the code when the system
// has none; nothing when there is no error.
TEST(ToolkitMenuHook, LastErrorBoxShowsTheSystemsText) {
  const struct {
    int code;
    std::string text;  // empty: no box
  } cases[] = {
      {0, ""},
      {ENOENT, std::strerror(ENOENT)},
      {0x7654321, "Error message 0x7654321 not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    errno = c.code;
    ShowLastErrorBox();
    const auto calls = services.Calls();
    if (c.text.empty()) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "MessageBox");
    EXPECT_EQ(calls[0].text, c.text);
    EXPECT_EQ(calls[0].title, "Error");
    EXPECT_EQ(calls[0].flags, unsigned(plat::MB_ICONINFORMATION));
  }
  errno = 0;
}

// An existing menu taken over: every submenu wrapped, the items' data from the
// menu; items appended later are owner-drawn, a separator as the separator type.
// The menu's theme is the popups' theme.
TEST(ToolkitNewMenu, AttachesAMenuTreeAndAppendsItems) {
  auto* root = new QMenu;
  QMenu* file = root->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&Open"))->setData(ID_FILE_OPEN);
  file->addSeparator();
  file->addMenu(QStringLiteral("&Recent"))->addAction(QStringLiteral("One"))->setData(4711);
  CNewMenu menu;
  ASSERT_TRUE(menu.AttachMenuTree(root));
  EXPECT_EQ(menu.Menu(), root);
  ASSERT_EQ(menu.SubMenus().size(), 1u);
  CNewMenu* sub = menu.SubMenus()[0].get();
  EXPECT_EQ(sub->Menu(), file);
  EXPECT_EQ(sub->Parent(), &menu);
  ASSERT_EQ(sub->Items().size(), 3u);
  EXPECT_EQ(sub->Items()[0].id, ID_FILE_OPEN);
  EXPECT_EQ(sub->Items()[0].menuFlags, 0x100);
  EXPECT_EQ(sub->Items()[1].menuFlags, 0x900);
  ASSERT_EQ(sub->SubMenus().size(), 1u);
  EXPECT_EQ(sub->SubMenus()[0]->Items()[0].id, 4711);

  ASSERT_TRUE(sub->AppendItem(QStringLiteral("E&xit"), 0, ID_APP_EXIT));
  ASSERT_TRUE(sub->AppendItem(QString(), 0x400, 0));
  EXPECT_EQ(sub->Items()[3].menuFlags, 0x100);
  EXPECT_EQ(sub->Items()[3].action, file->actions()[3]);
  EXPECT_EQ(file->actions()[3]->data().toInt(), ID_APP_EXIT);
  EXPECT_EQ(sub->Items()[4].menuFlags, 0x900 | 0x400);
  EXPECT_TRUE(file->actions()[4]->isSeparator());
  // A bitmap that does not load gives no image.
  ASSERT_TRUE(sub->AppendItem(QStringLiteral("Help"), 0, ID_HELP, nullptr, 4711));
  EXPECT_EQ(sub->Items()[5].imageIndex, -1);

  EXPECT_EQ(CNewMenu::GetThemeId(), 2);
  ASSERT_TRUE(CNewMenu::SelectTheme(3));
  EXPECT_EQ(CNewMenuHook::Instance().CurrentTheme()->Id(), 3);
  EXPECT_FALSE(CNewMenu::SelectTheme(9));
  CNewMenu::SelectTheme(2);
  menu.DestroyMenu();
  EXPECT_EQ(menu.Menu(), nullptr);
}

TEST(ToolkitNewMenu, LoadsTheFrameMenuAsOwnItems) {
  CNewMenu menu;
  EXPECT_FALSE(menu.LoadMenu(4711));
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  ASSERT_FALSE(menu.Items().empty());
  EXPECT_EQ(menu.Items().size(), menu.SubMenus().size());
  EXPECT_EQ(menu.Items().front().menuFlags & 0x100, 0x100);
  menu.DestroyMenu();
  EXPECT_EQ(menu.Menu(), nullptr);
  EXPECT_EQ(GetWinVersionClass(), 1);
}

// The owner-drawn menu's items are measured and drawn by the current theme's
// painters; its popups report opening and closing, counted on the parent.
TEST(ToolkitNewMenu, ItemsGoThroughTheThemePaintersAndPopupsReportOpenAndClose) {
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  CNewMenu* file = menu.SubMenus().front().get();
  EXPECT_EQ(file->Parent(), &menu);
  QMenu* popup = file->Menu();
  QAction* first = popup->actions().front();
  ASSERT_FALSE(first->isSeparator());

  popup->popup(QPoint(100, 100));
  ASSERT_SOON(popup->isVisible());
  EXPECT_TRUE(file->IsOpen());
  EXPECT_EQ(menu.OpenPopups(), 1);
  ASSERT_NE(CNewMenuHook::Instance().HookData(popup), nullptr);
  EXPECT_EQ(CNewMenuHook::Instance().HookData(popup)->menu, popup);
  EXPECT_EQ(popup->actionGeometry(first).height(), std::max(QFontMetrics(popup->font()).height() + 4, 22));

  auto render = [&] {
    QImage image(popup->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    popup->render(&p);
    return image;
  };
  const QRect item = popup->actionGeometry(first);
  EXPECT_EQ(render().pixelColor(item.left() + 5, item.center().y()), GuiDrawLayer::LightFaceTint());  // XP margin
  ASSERT_TRUE(CNewMenuHook::Instance().SelectTheme(0));
  EXPECT_EQ(render().pixelColor(item.left() + 5, item.center().y()), MenuSysColor(g_nMenuColorIndex));  // classic
  CNewMenuHook::Instance().SelectTheme(2);

  popup->close();
  ASSERT_SOON(!file->IsOpen());
  EXPECT_EQ(menu.OpenPopups(), 0);

  // The last submenu closing reports it only when the parent is not open itself.
  menu.OnPopupInit();
  file->OnPopupInit();
  EXPECT_FALSE(file->OnPopupUninit());
  menu.OnPopupUninit();
  file->OnPopupInit();
  EXPECT_TRUE(file->OnPopupUninit());

  file->SetMenuTitle("Files", 0x40);
  EXPECT_EQ(file->Items().front().menuFlags, 0xD00);
  EXPECT_EQ(popup->actions().front()->text(), "Files");
  file->RemoveMenuTitle();
  EXPECT_EQ(popup->actions().front(), first);
}

}  // namespace

namespace {

// A window that fills itself with the colour it is given.
class Plain : public QWidget {
public:
  explicit Plain(QColor c, QWidget* parent = nullptr, Qt::WindowFlags flags = {}) : QWidget(parent, flags), colour(c) {}
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
  QColor colour;
};

}  // namespace

// The drawn shadow darkens what is under the popup as it shows: a window that has
// changed but not yet repainted (as one uncovered by a popup that has just closed)
// gives its new look, not the screen's old pixels, and a window it owns lies over it.
TEST(ToolkitMenuShadow, DarkensWhatIsUnderThePopupNow) {
  Plain host(QColor(40, 160, 90));
  host.setGeometry(100, 100, 400, 300);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  Plain owned(QColor(200, 60, 60), &host, Qt::Tool);
  owned.setGeometry(100, 100, 40, 300);  // the popup's left part
  owned.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owned));
  QCoreApplication::processEvents();

  const QColor now(30, 60, 200);
  host.colour = now;
  host.update();  // the screen still shows the old colour
  QMenu menu;
  menu.addAction(QStringLiteral("A longer first item"));
  menu.addAction(QStringLiteral("Two"));
  menu.popup(QPoint(120, 120));
  const CMenuHookData* data = CNewMenuHook::Instance().HookData(&menu);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->under.size(), menu.size());
  const int w = menu.width(), h = menu.height();
  EXPECT_EQ(data->under.pixelColor(w - 2, h / 2), now);               // the right shadow, over the host
  EXPECT_EQ(data->under.pixelColor(10, h - 2), owned.colour);         // the bottom one, over the owned window
  EXPECT_EQ(data->under.pixelColor(w - 10, h - 2), now);

  QImage drawn(menu.size(), QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  {
    QPainter p(&drawn);
    menu.render(&p);
  }
  EXPECT_EQ(drawn.pixelColor(w - 2, h / 2), GuiDrawLayer::DarkenColor(30, now));  // 15 x column 2
  EXPECT_EQ(drawn.pixelColor(10, h - 1), GuiDrawLayer::DarkenColor(15, owned.colour));  // 15 x row 1
  menu.close();
}

// A popup opening over another one still open (a submenu over its parent) darkens
// that popup, not the window under both.
TEST(ToolkitMenuShadow, PopupOverAnOpenPopupDarkensThatPopup) {
  Plain host(QColor(30, 60, 200));
  host.setGeometry(100, 100, 400, 300);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  QMenu parent, child;
  for (const char* text : {"A much longer first item", "Two", "Three", "Four", "Five"})
    parent.addAction(QString::fromLatin1(text));
  child.addAction(QStringLiteral("B"));
  parent.popup(QPoint(120, 120));
  ASSERT_SOON(parent.isVisible());
  QCoreApplication::processEvents();
  const QImage shown = parent.grab().toImage();
  child.popup(QPoint(130, 125));
  const CMenuHookData* data = CNewMenuHook::Instance().HookData(&child);
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(parent.geometry().contains(child.geometry()));
  const QPoint probe(child.width() - 2, child.height() / 2);  // in the right shadow
  const QPoint inParent = child.geometry().topLeft() + probe - parent.geometry().topLeft();
  EXPECT_EQ(data->under.pixelColor(probe), shown.pixelColor(inParent));
  EXPECT_NE(data->under.pixelColor(probe), host.colour);
  child.close();
  parent.close();
}
