// The application object, its main frame and text results, driven offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "appicon/appicon.h"
#include "app/localedate.h"
#include "toolkit/colors.h"
#include "toolkit/guimditabbed.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/menuhook.h"
#include "app/modedialog.h"
#include "app/startupdialogs.h"
#include "app/vardowinapp.h"
#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "inputs/userinfo.h"
#include "platform/core/filemove.h"
#include "platform/core/textfile.h"
#include "platform/qt/lockkeys.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/shelldialogs.h"
#include "resources/ids.h"
#include "runs/findsoilconc.h"
#include "runs/runmodel.h"
#include "tests/support/permissionchecks.h"
#include "tests/support/pipeguard.h"
#include "tests/support/programfolder.h"
#include "tests/support/whenmodal.h"
#include "tests/support/writefault.h"
#include "views/graphview.h"
#include "views/richtext.h"
#include "tests/support/waitfor.h"

namespace {

namespace fs = std::filesystem;
using namespace res;

// The menu as "text=id" lines, "-" for separators, "> text" for sub-menus.
void Flatten(QMenu* menu, const std::string& indent, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator())
      out.push_back(indent + "-");
    else if (a->menu()) {
      out.push_back(indent + "> " + a->text().toStdString());
      Flatten(a->menu(), indent + "  ", out);
    } else
      out.push_back(indent + a->text().toStdString() + "=" + std::to_string(a->property("commandId").toInt()));
  }
}

// A program's arguments as one line.
std::string Joined(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
  return line;
}

std::vector<std::string> MenuLines(CMainFrame& frame, int resourceId) {
  std::vector<std::string> out;
  for (QMenu* popup : frame.Popups(resourceId)) {
    out.push_back("[" + popup->title().toStdString() + "]");
    Flatten(popup, "  ", out);
  }
  return out;
}

// A started application on a fresh program folder.
class Shell : public ::testing::Test {
protected:
  void SetUp() override {
    m_folder.Services().SetModuleFolder(m_folder.Path("") );
  }
  bool Start(const QStringList& args = {}) { return m_app.InitInstance(args) != 0; }
  CMainFrame& Frame() { return *m_app.m_pMainFrame; }
  bool Enabled(int id) {
    Frame().UpdateCommandUI();
    const auto actions = Frame().ActionsFor(id);
    EXPECT_FALSE(actions.empty()) << id;
    return !actions.empty() && actions.front()->isEnabled();
  }
  CRichTextView* ActiveView() {
    CTableFrm* child = Frame().ActiveChild();
    return child ? qobject_cast<CRichTextView*>(child->widget()) : nullptr;
  }

  ProgramFolder m_folder;
  CVARDOwinApp m_app;
};

TEST_F(Shell, MainMenuItemsInOrder) {
  ASSERT_TRUE(Start());
  const std::vector<std::string> expected = {
      "[&File]", "  &Open=32802", "  &Save=32810", "  -", "  &Print...=57607", "  P&rint Setup...=57606", "  -",
      "  &Close=57602", "  -", "  E&xit=57665",
      "[&Start]", "  Start &Beginner Wizard=32904", "  &Prompt me for Advanced/Beginner Mode at Startup=32899",
      "  Select &Run Mode=32819",
      "[&View]", "  Status Bar=59393", "  Toolbar=59392",
      "[&Parameter Input]", "  &Air Data=32771", "  &Dietary Data=32772", "  Drinking &Water Data=32773",
      "  &Soil/Dust Data=32774", "  &Maternal Data=32775", "  A&lternate Source Data=32776",
      "  &GI Values/Bioavailability=32793", "  -", "  &Reset All Parameters=32813", "  -",
      "  Load Input From File (*.svd)=32802", "  Save Input To File (*.svd)=32810",
      "[&Computation]", "  Run the Model (Single Run)=32778", "  Multiple Runs=32779", "  -",
      "  Blood Pb vs. Media Pb=32780", "  Find Soil Pb Concentration=32818", "  -", "  > Batch Mode Model Runs",
      "    Execute Batch Run (*.dat)=32794", "    View Batch Output File (*.txt)=32803",
      "    Rename Batch Output File (*.txt)=32804",
      "[&Output]", "  View Text Result File (*.txt)=32796", "  Rename Text Result File (*.txt)=32795", "  -",
      "  Rename Blood Media Graph File (*.lin)=32806", "  Rename Single Run Graph File (*.grf)=32807",
      "  Rename Multiple Run Graph File (*.lay)=32808",
      "[&Graph]", "  Blood Pb Conc vs. Media Pb Conc (*.lin)=32797", "  -",
      "  Distribution Probability Percent (*.grf)=32798", "  Distribution Probability Density (*.grf)=32809", "  -",
      "  Distribution Prob. for Multiple Runs (*.lay)=32814", "  Prob. Density for Multiple Runs (*.lay)=32800",
      "[&Help]", "  View Help=32896", "  -", "  Contact Information and Feedback=32820", "  Menu Information=32812",
      "  File Extensions in VARDO Model=32821", "  Significant Figures in VARDO Model=32822", "  -",
      "  About VARDO Lead Model...=57664"};
  EXPECT_EQ(MenuLines(Frame(), IDR_MAINFRAME), expected);

  const std::vector<std::string> file = {"[&File]", "  &Print...=57607", "  P&rint Setup...=57606", "  -",
                                         "  Close=57602", "  -", "  E&xit=57665"};
  const std::vector<std::string> help = {"[&Help]", "  Contact Information=32820", "  Menu Information=32812",
                                         "  File Extensions in VARDO Model=32821",
                                         "  Significant Figures in VARDO Model=32822", "  -",
                                         "  About VARDO Lead Model...=57664"};
  std::vector<std::string> text = file;
  text.insert(text.end(), help.begin(), help.end());
  EXPECT_EQ(MenuLines(Frame(), IDR_TEXTTYPE), text);
  std::vector<std::string> graph = file;
  for (const char* line : {"[&Output]", "  Rename Blood Media Graph File (*.lin)=32806",
                           "  Rename Single Run Graph File (*.grf)=32807",
                           "  Rename Multiple Run Graph File (*.lay)=32808", "[&View]", "  Status Bar=59393",
                           "  Toolbar=59392"})
    graph.push_back(line);
  graph.insert(graph.end(), help.begin(), help.end());
  EXPECT_EQ(MenuLines(Frame(), IDR_GRAPHTYPE), graph);

  // Print shows its key; the prompt is the string table's.
  EXPECT_EQ(Frame().ActionsFor(ID_FILE_PRINT).front()->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  EXPECT_EQ(Frame().ActionsFor(ID_SELECT_RUN_MODE).front()->statusTip(),
            " Select Research Mode or Site Risk Assessment");
}

TEST_F(Shell, ToolbarButtonsAndTooltips) {
  ASSERT_TRUE(Start());
  std::vector<std::string> buttons;
  for (QAction* a : Frame().ToolBar()->actions())
    buttons.push_back(a->isSeparator() ? "|" : std::to_string(a->property("commandId").toInt()) + " " +
                                                   a->toolTip().toStdString());
  const std::vector<std::string> expected = {
      "32882 Load Parameters From a Saved File (*.svd)", "32887  Save Input Parameters to File (*.svd)", "|",
      "32895  Reset Input Parameters to Default Values", "|", "32841 Air Data Input", "32842 Dietary Data Input",
      "32844 Drinking Water Data Input", "32840 Site Specific Soil / Dust Data Input", "32843 Maternal Data Input",
      "32845 Alternate Source Data Input", "32846 GI Values / Bioavailability Input", "|",
      "32871 Run the Model: Single Run", "32872 Multiple Runs", "32873 Blood Lead Concentration vs. Media Lead",
      "32874 Find Soil Pb Concentration", "32875 Execute Batch Mode Run (*.dat)"};
  EXPECT_EQ(buttons, expected);
  EXPECT_EQ(Frame().ToolBar()->windowTitle(), "VARDO Model ToolBar");
  EXPECT_EQ(Frame().ToolBar()->iconSize(), QSize(35, 36));
  EXPECT_EQ(Frame().ToolBar()->actions().front()->icon().pixmap(QSize(35, 36)).size(), QSize(35, 36));
}

TEST_F(Shell, CommandsWithoutHandlersAreDisabled) {
  ASSERT_TRUE(Start());
  // Without a result window there is nothing to print or close.
  for (int id : {ID_FILE_PRINT, ID_FILE_CLOSE}) EXPECT_FALSE(Enabled(id)) << id;
  for (int id : {ID_VIEW_TEXT_RESULT, ID_VIEW_BATCH_OUTPUT, ID_VIEW_HELP, ID_CONTACT_INFORMATION, ID_APP_EXIT,
                 ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_FILE_PRINT_SETUP, ID_TOGGLE_STARTUP_PROMPT,
                 ID_SELECT_RUN_MODE, ID_APP_ABOUT, ID_BEGINNER_WIZARD, ID_SINGLE_RUN, ID_TB_SINGLE_RUN, ID_SOIL_DATA,
                 ID_TB_SOIL, ID_MATERNAL_DATA, ID_TB_MATERNAL, ID_OTHER_DATA, ID_TB_OTHER, ID_RESET_PARAMETERS,
                 ID_TB_RESET, ID_AIR_DATA, ID_TB_AIR, ID_GRAPH_LINE, ID_GRAPH_PERCENT, ID_GRAPH_MULTI_DENSITY,
                 ID_RENAME_TEXT, ID_RENAME_GRF, ID_LOAD_INPUT_SET, ID_TB_SAVE, ID_BLOOD_VS_MEDIA,
                 ID_TB_BLOOD_VS_MEDIA, ID_BATCH_RUN, ID_TB_BATCH, ID_FIND_SOIL_CONC, ID_TB_FIND_SOIL,
                 ID_MULTIPLE_RUNS, ID_TB_MULTIPLE_RUNS})
    EXPECT_TRUE(Enabled(id)) << id;
}

// The main window stands on the toolkit frame: the menu bar and the flat toolbar are
// toolkit bars in the top edge dock bar, the menu bar first; the menu bar shows the
// titles of the menu in force.
TEST_F(Shell, MenuBarAndToolBarAreToolkitBarsInTheTopEdgeDockBar) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  CGuiDockBarBase* top = frame.DockBarTop();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(frame.MenuBar().DockBar(), top);
  EXPECT_EQ(frame.ToolBar()->DockBar(), top);
  EXPECT_EQ(frame.ToolBar(), &frame.ToolBarWnd());
  EXPECT_EQ(top->RowOf(&frame.MenuBar()), 0);
  EXPECT_TRUE(top->IsFirstInRow(&frame.MenuBar()));
  EXPECT_EQ(top->RowOf(frame.ToolBar()), 1);
  EXPECT_EQ(frame.MenuBar().BarId(), 59398);
  EXPECT_EQ(frame.ToolBar()->BarId(), 0xE800);
  EXPECT_TRUE(frame.MenuBar().HasGripper());
  std::vector<std::string> titles;
  for (int i = 0; i < frame.MenuBar().ItemCount(); ++i)
    if (auto* title = dynamic_cast<CMenuButton*>(frame.MenuBar().Item(i))) titles.push_back(title->caption.toStdString());
  std::vector<std::string> expected;
  for (QMenu* popup : frame.Popups(IDR_MAINFRAME)) expected.push_back(popup->title().toStdString());
  EXPECT_EQ(titles, expected);
  // The client area lies below both bars.
  EXPECT_GE(frame.MdiArea()->geometry().top(), frame.ToolBar()->geometry().bottom());

  // Hiding the toolbar gives its row back.
  const int clientTop = frame.MdiArea()->geometry().top();
  frame.ShowToolBar(false);
  EXPECT_FALSE(frame.IsToolBarVisible());
  EXPECT_LT(frame.MdiArea()->geometry().top(), clientTop);
  frame.ShowToolBar(true);
  EXPECT_EQ(frame.MdiArea()->geometry().top(), clientTop);

  // The beginner wizard hides and shows both bars.
  frame.ShowControlBars(false);
  EXPECT_TRUE(frame.MenuBar().isHidden());
  EXPECT_TRUE(frame.ToolBar()->isHidden());
  EXPECT_LT(frame.MdiArea()->geometry().top(), 10);
  // Hidden for the wizard's time only: an exit now keeps them as the user had them.
  frame.SavePlacement();
  const std::string barState = frame.BarStateSection().toStdString();
  EXPECT_EQ(m_folder.Services().ProfileInt(barState, "Bar0.Visible"), 1);
  EXPECT_EQ(m_folder.Services().ProfileInt(barState, "Bar1.Visible"), 1);
  frame.ShowControlBars(true);
  EXPECT_FALSE(frame.MenuBar().isHidden());
  EXPECT_EQ(frame.MdiArea()->geometry().top(), clientTop);

  // A text result switches the menu bar to its menu, closing it switches back.
  m_folder.Write("Output/Other.txt", "x");
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/Other.txt")));
  ASSERT_EQ(frame.MenuResource(), IDR_TEXTTYPE);
  CMenuBar& bar = frame.MenuBar();
  ASSERT_EQ(bar.ItemCount(), static_cast<int>(frame.Popups(IDR_TEXTTYPE).size()) + 2);  // icon and buttons
  EXPECT_EQ(static_cast<CMenuButton*>(bar.Item(1))->caption, frame.Popups(IDR_TEXTTYPE).front()->title());

  // The maximized child: its icon first, Minimize, Restore and Close last.
  EXPECT_FALSE(frame.ActiveChild()->isMaximized());  // the first child opens normal
  frame.ActiveChild()->showMaximized();
  frame.UpdateCommandUI();
  EXPECT_TRUE(bar.IsMaximizedChild());
  EXPECT_TRUE(bar.Item(0)->IsTrackable());
  CMenuControl* control = bar.ControlItem();
  ASSERT_NE(control, nullptr);
  for (CGuiToolButton* button : control->buttons) EXPECT_TRUE(button->isVisible());
  EXPECT_EQ(control->buttons[2]->property("controlId").toInt(), 0xF060);
  EXPECT_GT(control->buttons[0]->x(), bar.Item(bar.ItemCount() - 2)->rect.right());
  // Alt highlights the first title, not the icon.
  frame.MenuBar().TranslateFrameMessage(&frame, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier).get());
  frame.MenuBar().TranslateFrameMessage(&frame, std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier).get());
  EXPECT_EQ(bar.CurrentIndex(), 1);
  frame.MenuBar().TranslateFrameMessage(&frame, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier).get());
  // Restore takes them away.
  control->buttons[1]->click();
  EXPECT_FALSE(frame.ActiveChild()->isMaximized());
  EXPECT_FALSE(bar.IsMaximizedChild());
  EXPECT_FALSE(bar.Item(0)->IsTrackable());
  for (CGuiToolButton* button : control->buttons) EXPECT_FALSE(button->isVisible());
  frame.OnCommand(ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_EQ(frame.MenuBar().ItemCount(), static_cast<int>(frame.Popups(IDR_MAINFRAME).size()) + 2);
}

// The frame's popups are owner-drawn by its cool menu manager while they are open,
// with the accelerator texts; the manager has the toolbar's images, and the
// owner-drawn menu object holds menu 2.
TEST_F(Shell, MenuBarPopupsAreOwnerDrawnByTheCoolMenuManager) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  EXPECT_EQ(frame.CoolMenuManager().Frame(), &frame);
  EXPECT_GE(frame.CoolMenuManager().ImageIndex(ID_TB_SINGLE_RUN), 0);
  EXPECT_EQ(frame.CoolMenuManager().ImageSize(), QSize(35, 36));
  EXPECT_EQ(frame.NewMenu().Items().size(), frame.Popups(IDR_MAINFRAME).size());
  QApplication::setActiveWindow(&frame);
  CMenuBar& bar = frame.MenuBar();
  int file = -1;
  for (int i = 0; i < bar.ItemCount(); ++i)
    if (auto* title = dynamic_cast<CMenuButton*>(bar.Item(i)); title && title->caption == "&File") file = i;
  ASSERT_GE(file, 0);
  bar.TrackPopup(file);
  QMenu* popup = frame.Popups(IDR_MAINFRAME).front();
  ASSERT_SOON(popup->isVisible());
  QAction* print = frame.ActionsFor(ID_FILE_PRINT).front();
  EXPECT_TRUE(CCoolMenuManager::IsOurs(print));
  EXPECT_TRUE(print->data().value<CoolMenuItemData>().text.endsWith("\tCtrl+P"));
  EXPECT_NE(CNewMenuHook::Instance().HookData(popup), nullptr);
  popup->close();
  ASSERT_SOON_EQ(bar.TrackingState(), int(kTrackNone));
  EXPECT_FALSE(CCoolMenuManager::IsOurs(print));

  // A command chosen in a popup of the menu bar reaches the frame.
  int view = -1;
  for (int i = 0; i < bar.ItemCount(); ++i)
    if (auto* title = dynamic_cast<CMenuButton*>(bar.Item(i)); title && title->caption == "&View") view = i;
  ASSERT_GE(view, 0);
  ASSERT_TRUE(frame.statusBar()->isVisible());
  bar.TrackPopup(view);
  QMenu* viewPopup = static_cast<CMenuButton*>(bar.Item(view))->Popup();
  ASSERT_SOON(viewPopup->isVisible());
  QAction* statusBar = frame.ActionsFor(ID_VIEW_STATUS_BAR).front();
  QTest::mouseClick(viewPopup, Qt::LeftButton, {}, viewPopup->actionGeometry(statusBar).center());
  ASSERT_SOON(!frame.statusBar()->isVisible());
  ASSERT_SOON_EQ(bar.TrackingState(), int(kTrackNone));
}

// The delayed open runs a second later and tells why the desktop could not open it.
TEST_F(Shell, DelayedOpenTellsTheLikelyCauseOfAFailure) {
  ASSERT_TRUE(Start());
  m_folder.Services().SetShellOpenResult(false);
  m_folder.Write("Output/Result.xyz", "x");
  Frame().OpenFileDelayed("Missing.txt");
  EXPECT_TRUE(Frame().DelayedOpenPending());
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
  ASSERT_SOON_WITHIN(!Frame().DelayedOpenPending(), 30000);
  Frame().OpenFileNow("Result.xyz");
  EXPECT_EQ(m_folder.Services().MessageTexts(),
            (std::vector<std::string>{"Unable to find path or file specified.",
                                      "There is no application associated with the given file name extension."}));
  m_folder.Services().SetShellOpenResult(true);
  Frame().OpenFileNow("Result.xyz");
  EXPECT_EQ(m_folder.Services().MessageTexts().size(), 2u);
}

// The frame writes its placement (the whole window, frame included) and style to the
// profile and a new frame reads them.
TEST_F(Shell, FramePlacementAndStyleAreKeptInTheProfile) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  const std::string section = frame.PlacementSection().toStdString();
  EXPECT_EQ(section, frame.ProfileName().toStdString() + "Main");
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  frame.showNormal();
  frame.setGeometry(QRect(work.topLeft() + QPoint(30, 40), QSize(500, 300)));
  frame.SetStyle(0x8002);
  const QPoint floatAt = work.topLeft() + QPoint(200, 220);
  frame.DockArea()->FloatControlBar(frame.ToolBar(), floatAt, kCbrsAlignTop);
  const QPoint menuFloatedAt = work.topLeft() + QPoint(260, 180);  // before it was docked again
  frame.MenuBar().m_ptMRUFloatPos = menuFloatedAt;
  // What an older version or a frame with more bars wrote goes with the next save.
  auto& services = m_folder.Services();
  services.SetProfileInt(section, "Obsolete", 1);
  services.SetProfileInt(frame.BarStateSection().toStdString(), "Bar7.Id", 4711);
  frame.SavePlacement();
  EXPECT_FALSE(services.ProfileInt(section, "Obsolete").has_value());
  EXPECT_FALSE(services.ProfileInt(frame.BarStateSection().toStdString(), "Bar7.Id").has_value());
  const QRect framed = frame.frameGeometry();
  EXPECT_TRUE(framed.contains(QRect(work.topLeft() + QPoint(30, 40), QSize(500, 300))));
  EXPECT_EQ(services.ProfileInt(section, "left"), framed.left() - work.left());
  EXPECT_EQ(services.ProfileInt(section, "top"), framed.top() - work.top());
  EXPECT_EQ(services.ProfileInt(section, "right"), framed.right() + 1 - work.left());
  EXPECT_EQ(services.ProfileInt(section, "bottom"), framed.bottom() + 1 - work.top());
  EXPECT_EQ(services.ProfileInt(section, "Style"), 0x8002);

  g_nVisualStyle = 0x8001;
  CMainFrame second(nullptr);
  ASSERT_TRUE(second.LoadFrame());
  EXPECT_EQ(second.frameGeometry(), framed);  // not yet framed: its frame is all of it
  EXPECT_EQ(g_nVisualStyle, 0x8002);
  EXPECT_EQ(second.Style(), 0x8002);
  // The bar layout too: the toolbar floats where it floated, the menu bar is docked.
  ASSERT_TRUE(second.ToolBar()->IsFloating());
  EXPECT_EQ(second.ToolBar()->window()->pos(), floatAt);
  EXPECT_FALSE(second.ToolBar()->window()->isVisible());  // not before its owner
  second.show();
  ASSERT_SOON(second.ToolBar()->window()->isVisible());
  EXPECT_EQ(second.MenuBar().DockBar(), second.DockBarTop());
  EXPECT_EQ(second.MenuBar().m_ptMRUFloatPos, menuFloatedAt);  // floated next where it floated last

  // A saved state naming a bar this frame lacks is not applied at all.
  const std::string state = second.BarStateSection().toStdString();
  const int count = *services.ProfileInt(state, "Count");
  services.SetProfileInt(state, "Count", count + 1);
  services.SetProfileInt(state, "Bar" + std::to_string(count) + ".Id", 4711);
  CMainFrame third(nullptr);
  ASSERT_TRUE(third.LoadFrame());
  EXPECT_FALSE(third.CheckBarState());
  EXPECT_FALSE(third.ToolBar()->IsFloating());
  EXPECT_EQ(third.ToolBar()->DockBar(), third.DockBarTop());
  g_nVisualStyle = 0x8001;
}

TEST_F(Shell, StatusBarPanes) {
  ASSERT_TRUE(Start());
  QStatusBar* bar = Frame().statusBar();
  const QList<QLabel*> panes = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panes.size(), 7);
  EXPECT_EQ(panes[0], Frame().PromptPane());
  EXPECT_EQ(panes[1]->width(), 250);
  EXPECT_EQ(panes[2]->width(), 50);
  EXPECT_EQ(panes[6]->width(), 0);
  QLabel* caps = Frame().Indicator(ID_INDICATOR_CAPS);
  ASSERT_TRUE(caps);
  EXPECT_EQ(caps->text(), "");
  QTest::keyClick(&Frame(), Qt::Key_CapsLock);
  EXPECT_EQ(caps->text(), "CAPS");
  QTest::keyClick(&Frame(), Qt::Key_CapsLock);
  EXPECT_EQ(caps->text(), "");
}

TEST_F(Shell, LockPanesShowTheKeysStateAtStartAndWhenTheProgramIsActivated) {
  plat::LockKeys keys{true, false, true};
  plat::SetLockKeysReader([&] { return std::optional<plat::LockKeys>(keys); });
  ASSERT_TRUE(Start());
  auto texts = [&] {
    return Frame().Indicator(ID_INDICATOR_NUM)->text() + "|" + Frame().Indicator(ID_INDICATOR_CAPS)->text() + "|" +
           Frame().Indicator(ID_INDICATOR_SCRL)->text();
  };
  EXPECT_EQ(texts(), "NUM||SCRL");
  // Changed while another program had the keyboard.
  keys = {false, true, false};
  QEvent activate(QEvent::ApplicationActivate);
  QApplication::sendEvent(qApp, &activate);
  EXPECT_EQ(texts(), "|CAPS|");
  // A press does not toggle a state that is read: the release reads it.
  keys = {false, false, false};
  QTest::keyPress(&Frame(), Qt::Key_CapsLock);
  EXPECT_EQ(texts(), "|CAPS|");
  QTest::keyRelease(&Frame(), Qt::Key_CapsLock);
  EXPECT_EQ(texts(), "||");
  plat::SetLockKeysReader(nullptr);
}

TEST_F(Shell, StartUpReadsVersionModeAndPurgesWorkingFiles) {
  const char* names[] = {"Air.tmp",   "Diet.tmp",  "GiBio.tmp", "Maternal.tmp", "Other.tmp",
                         "Soil.tmp",  "Water.tmp", "Multi.tmp", "VARDOwin.tmp", "comment.tmp"};
  for (const char* n : names) m_folder.Write(n, "1\r\n");
  m_folder.Write("Keep.tmp", "x");
  m_folder.Write("Version.txt", std::string("VARDO 2.0 \xB5 test\0tail", 20));
  m_folder.Services().SetProfileInt("UserMode", "StartupUserMode", 1);

  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().windowTitle(), QString::fromUtf8("VARDO 2.0 \xC2\xB5 test"));
  EXPECT_EQ(m_app.m_strVersionText, "VARDO 2.0 \xB5 test");
  EXPECT_EQ(m_app.m_nStartupUserMode, 1);
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_EQ(AppValues().m_strInputDir, m_folder.Path("Input/"));
  ASSERT_NE(AppValues().m_pUserInfo, nullptr);
  for (const char* n : names) EXPECT_FALSE(fs::exists(m_folder.Path(n))) << n;
  EXPECT_TRUE(fs::exists(m_folder.Path("Keep.tmp")));
  EXPECT_FALSE(fs::exists(m_folder.Path("Test.tmp")));
  for (const auto& entry : fs::directory_iterator(m_folder.Path("")))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".Test.tmp.")) << entry.path();  // the write test's file went
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
  EXPECT_FALSE(Enabled(ID_TOGGLE_STARTUP_PROMPT) && Frame().ActionsFor(ID_TOGGLE_STARTUP_PROMPT)[0]->isChecked());

  // Exit: working files purged again, the mode written back.
  m_folder.Write("comment.tmp", "\r\n# x");
  m_app.OnCommand(ID_TOGGLE_STARTUP_PROMPT);
  m_app.DestroyMainFrame();
  EXPECT_EQ(m_app.ExitInstance(3), 3);
  EXPECT_FALSE(fs::exists(m_folder.Path("comment.tmp")));
  EXPECT_EQ(AppValues().m_pUserInfo, nullptr);
  EXPECT_EQ(m_folder.Services().ProfileInt("UserMode", "StartupUserMode"), 0);
}

// Whatever an earlier session left in a working file's place goes at start-up
// without being opened: a file nobody may read, a pipe (which would never
// answer), a socket, a link that leads nowhere. A folder is never emptied:
// start-up names it and goes on.
TEST_F(Shell, StartUpRemovesWorkingFilesOfAnyKindAndNamesAFolderItKeeps) {
  m_folder.Write("Diet.tmp", "unreadable");
  fs::permissions(m_folder.Path("Diet.tmp"), fs::perms::none);
  ASSERT_EQ(::mkfifo(m_folder.Path("Air.tmp").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = m_folder.Path("Soil.tmp");
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  fs::create_symlink("gone/Water.inp", m_folder.Path("Water.tmp"));
  fs::create_directories(m_folder.Path("Multi.tmp/kept"));

  {
    PipeHangGuard guard(m_folder.Path("Air.tmp"));
    ScopedPermissionChecks asAnyUser;  // root too is held to the file's mode 000
    ASSERT_TRUE(asAnyUser.Apply());
    ASSERT_TRUE(Start());
    EXPECT_FALSE(guard.Fired()) << "start-up waited on a pipe";
  }
  ::close(sock);
  for (const char* gone : {"Air.tmp", "Diet.tmp", "Soil.tmp", "Water.tmp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_folder.Path(gone)))) << gone;
  EXPECT_TRUE(fs::is_directory(m_folder.Path("Multi.tmp/kept")));
  EXPECT_EQ(m_folder.Services().MessageTexts(),
            std::vector<std::string>{"These working files of an earlier session could not be removed:\n\n\t" +
                                     m_folder.Path("Multi.tmp") +
                                     " (it is a folder)\n\nTheir inputs cannot be read or written until they are "
                                     "removed."});
}

// One running copy per program folder: a second start on a folder another
// start holds purges nothing, writes nothing, reads no mode, shows no window
// and says why; it leaves nothing at its exit either. Once the first ends, the
// folder is free again.
TEST_F(Shell, ASecondCopyOnTheSameFolderTouchesNothingAndStops) {
  m_folder.Services().SetProfileInt("UserMode", "StartupUserMode", 1);
  ASSERT_TRUE(Start());
  m_folder.Write("Air.tmp", "typed in the first copy");
  m_folder.Write("comment.tmp", "\r\n# Air Data\r\nwhy");
  m_folder.Write("Output/.RunModel.txt.999999999-0.part", "half");
  const auto before = FolderEntries(m_folder.Path(""));
  m_folder.Services().Clear();
  {
    CVARDOwinApp second;
    EXPECT_FALSE(second.InitInstance({}));
    EXPECT_EQ(second.m_pMainFrame, nullptr);
    EXPECT_EQ(m_folder.Services().MessageTexts(),
              std::vector<std::string>{"Another copy of the program is using the folder\n '" + m_folder.Path("") +
                                       "'.\n\nOnly one copy can run on a program folder at a time. Close the other "
                                       "copy, or start this one from a folder of its own."});
    EXPECT_EQ(second.ExitInstance(), 0);
    EXPECT_EQ(FolderEntries(m_folder.Path("")), before);
    EXPECT_EQ(m_folder.Read("Air.tmp"), "typed in the first copy");
    EXPECT_EQ(m_folder.Read("comment.tmp"), "\r\n# Air Data\r\nwhy");
    EXPECT_TRUE(fs::exists(m_folder.Path("Output/.RunModel.txt.999999999-0.part")));
    EXPECT_EQ(m_folder.Services().ProfileInt("UserMode", "StartupUserMode"), 1);
  }
  theApp = &m_app;
  m_app.DestroyMainFrame();
  m_app.ExitInstance();
  EXPECT_FALSE(fs::exists(m_folder.Path("Air.tmp")));

  CVARDOwinApp third;
  EXPECT_TRUE(third.InitInstance({}));
  third.DestroyMainFrame();
  third.ExitInstance();
  theApp = &m_app;
}

// Renames that fail from the third on (a failing disk), for a set move.
int g_renames = 0;
int FailingFromTheThird(const std::string& from, const std::string& to) {
  return ++g_renames >= 3 ? EIO : plat::RenameNoReplace(from, to);
}

// Working files whose change failed and could not be put back, one a link to
// the user's own file elsewhere: when the exit cannot put them back either,
// it leaves them, the link with them, so the next start puts them back.
TEST_F(Shell, WorkingFilesNotYetPutBackOutlastTheExitAndTheNextStartPutsThemBack) {
  m_folder.Services().SetProfileInt("UserMode", "StartupUserMode", 1);
  ASSERT_TRUE(Start());
  fs::create_directory(m_folder.Path("elsewhere"));
  m_folder.Write("elsewhere/air.txt", "earlier air");
  fs::create_symlink(m_folder.Path("elsewhere/air.txt"), m_folder.Path("Air.tmp"));
  m_folder.Write("Diet.tmp", "earlier diet");
  // A change of both: the two earlier files set aside, then every rename fails.
  g_renames = 0;
  std::vector<plat::FileMove> moves;
  for (const char* name : {"Air.tmp", "Diet.tmp"}) {
    plat::CTextOutFile out;
    ASSERT_TRUE(CGenBase::BeginRewrite(out, m_folder.Path(name), CGenBase::modeWrite));
    out << "new";
    ASSERT_TRUE(CGenBase::FinishRewrite(out, &moves));
  }
  ASSERT_NE(plat::MoveFileSet(moves, {moves[0].to, moves[1].to}, nullptr, nullptr, FailingFromTheThird), 0);
  ASSERT_TRUE(fs::exists(m_folder.Path("elsewhere/air.txt.replaced")));
  // Something in the earlier file's way, so the exit cannot put it back.
  fs::create_directory(m_folder.Path("elsewhere/air.txt"));
  m_app.DestroyMainFrame();
  m_app.ExitInstance();
  EXPECT_TRUE(fs::is_symlink(m_folder.Path("Air.tmp")));

  fs::remove(m_folder.Path("elsewhere/air.txt"));
  m_folder.Services().Clear();
  CVARDOwinApp next;
  ASSERT_TRUE(next.InitInstance({}));
  EXPECT_EQ(m_folder.Read("elsewhere/air.txt"), "earlier air");
  EXPECT_EQ(FolderEntries(m_folder.Path("elsewhere")), std::vector<std::string>{"air.txt"});
  EXPECT_FALSE(fs::exists(m_folder.Path("Diet.tmp.replaced")));
  for (const std::string& name : FolderEntries(m_folder.Path("")))
    EXPECT_FALSE(name.ends_with(".journal")) << name;
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
  next.DestroyMainFrame();
  next.ExitInstance();
  theApp = &m_app;
}

// A crash during a rewrite leaves its hidden temporary file; start-up removes
// those of the program, Output and Input folders, and nothing else.
TEST_F(Shell, StartUpRemovesTheTemporaryFilesOfUnfinishedRewrites) {
  const std::string gone = "999999999";  // beyond any process id
  const std::string own = std::to_string(QCoreApplication::applicationPid());
  const std::vector<std::string> leftovers = {".Air.tmp." + gone + "-0.part", ".comment.tmp." + own + "-3.part",
                                              "Output/.RunModel.txt." + gone + "-12.part",
                                              "Output/.Site 1.grf." + gone + "-1.part",
                                              "Input/.Site.svd." + gone + "-0.part"};
  const std::vector<std::string> kept = {
      ".Air.tmp.1-0.part",                        // of a running process (another program's writer)
      "Air.tmp." + gone + "-0.part",              // not hidden
      ".Air.tmp.part", ".Air.tmp." + gone + ".part", ".notes.txt",
      "Output/.RunModel.txt." + gone + "-1.part.txt",
      "Output/RunModel.txt"};
  for (const std::string& name : leftovers) m_folder.Write(name, "half");
  for (const std::string& name : kept) m_folder.Write(name, "keep");
  fs::create_directory(m_folder.Path(".Dir.tmp." + gone + "-0.part"));
  ASSERT_TRUE(Start());
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(m_folder.Path(name))) << name;
  for (const std::string& name : kept) EXPECT_EQ(m_folder.Read(name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(m_folder.Path(".Dir.tmp." + gone + "-0.part")));
}

// In a program folder others may write to, a leftover of another user (whose
// program may still be writing it, or who is to clear it) stays; the user's own go.
TEST_F(Shell, StartUpLeavesAnotherUsersTemporaryFilesAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file as another user (nobody)";
  // 999999999 is beyond any process id.
  const struct {
    const char* name;
    bool anotherUsers;
  } cases[] = {{".Air.tmp.999999999-0.part", true},
               {"Output/.RunModel.txt.999999999-5.part", true},
               {".Soil.tmp.999999999-1.part", false},
               {"Output/.Site.grf.999999999-2.part", false}};
  for (const auto& c : cases) {
    m_folder.Write(c.name, "half");
    if (c.anotherUsers) {
      ASSERT_EQ(::chown(m_folder.Path(c.name).c_str(), 65534, 65534), 0) << c.name;
    }
  }
  ASSERT_TRUE(Start());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.anotherUsers) {
      EXPECT_EQ(m_folder.Read(c.name), "half");
    } else {
      EXPECT_FALSE(fs::exists(m_folder.Path(c.name)));
    }
  }
}

// Nor is another user's working file the start's to remove: it is named, with
// why it stays, and kept (the inputs then refuse it).
TEST_F(Shell, StartUpNamesAnotherUsersWorkingFileAndLeavesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file as another user (nobody)";
  fs::permissions(m_folder.Root(), fs::perms::all | fs::perms::sticky_bit);
  m_folder.Write("Air.tmp", "theirs");
  ASSERT_EQ(::chown(m_folder.Path("Air.tmp").c_str(), 65534, 65534), 0);
  m_folder.Write("Soil.tmp", "mine");
  ASSERT_TRUE(Start());
  EXPECT_EQ(m_folder.Read("Air.tmp"), "theirs");
  EXPECT_FALSE(fs::exists(m_folder.Path("Soil.tmp")));
  const auto texts = m_folder.Services().MessageTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "These working files of an earlier session could not be removed:\n\n\t" + m_folder.Path("Air.tmp") +
                          " (it belongs to another user)\n\nTheir inputs cannot be read or written until they are "
                          "removed."),
            texts.end())
      << ::testing::PrintToString(texts);
}

TEST_F(Shell, WorkingFilesWrittenByTheStartUpDialogsAreKept) {
  // The wizard's pages never read an earlier run's files; without a splash the
  // start-up dialogs run inside start-up: what they write stays.
  m_folder.Write("Soil.tmp", "from an earlier run");
  std::string seen;
  bool wizardSawStaleFile = true;
  m_app.m_hooks.createBeginnerWizard = [&] { wizardSawStaleFile = fs::exists(m_folder.Path("Soil.tmp")); };
  m_app.m_hooks.runStartupDialogs = [&] {
    seen = fs::exists(m_folder.Path("Soil.tmp")) ? "stale file still there" : "";
    m_folder.Write("Soil.tmp", "typed at start-up");
  };
  ASSERT_TRUE(Start());
  EXPECT_EQ(seen, "");
  EXPECT_FALSE(wizardSawStaleFile);
  EXPECT_EQ(m_folder.Read("Soil.tmp"), "typed at start-up");
}

TEST_F(Shell, WithoutVersionFileTheTitleStays) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Frame().windowTitle(), "VARDO Lead Model Version 2.0 Build1");
  EXPECT_EQ(m_app.m_strVersionText, "");
}

// The title and the About box take one line of the version text, and no more
// of it than a title can show, however large the file.
TEST_F(Shell, TheVersionTextIsReadWithinABound) {
  const std::string longLine(4 << 20, 'v');
  const struct {
    std::string file, text;
  } cases[] = {
      {"VARDO 2.0\r\nBuild 1\r\n", "VARDO 2.0\r\nBuild 1\r\n"},
      {"VARDO 2.0\nBuild 1\0junk", "VARDO 2.0\nBuild 1"},
      {longLine + "\r\nmore", std::string(4096, 'v')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 20));
    m_folder.Write("Version.txt", c.file);
    CVARDOwinApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.m_strVersionText, c.text);
    EXPECT_EQ(app.m_pMainFrame->windowTitle(), QString::fromStdString(c.text));
    app.DestroyMainFrame();
    app.ExitInstance();
  }
}

TEST_F(Shell, AMissingFolderEndsStartUp) {
  const std::string missing = m_folder.Path("gone/");
  m_folder.Services().SetModuleFolder(missing);
  EXPECT_FALSE(Start());
  EXPECT_EQ(m_app.m_pMainFrame, nullptr);  // said before any window shows
  EXPECT_EQ(m_folder.Services().MessageTexts(), std::vector<std::string>{ProgramFolderNotFoundText(missing)});
  EXPECT_EQ(AppValues().m_pUserInfo, nullptr);
}

TEST_F(Shell, NoProgramFolderTouchesNoOtherFolder) {
  m_folder.Services().SetModuleFolder("");
  const fs::path before = fs::current_path();
  fs::current_path(m_folder.Path(""));
  m_folder.Write("Air.tmp", "1");
  AppValues().SetProgramDir("");
  EXPECT_FALSE(Start());
  m_app.ExitInstance();
  fs::current_path(before);
  const auto messages = m_folder.Services().MessageTexts();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Cannot find program directory!");
  EXPECT_TRUE(fs::exists(m_folder.Path("Air.tmp")));
}

TEST_F(Shell, TextResultOpensOncePerPathReadOnlyAndSwapsTheMenu) {
  ASSERT_TRUE(Start());
  m_folder.Write("Output/RunModel.txt", "Blood lead 5.3 \xB5g/dL\r\nline 2\r\n");
  EXPECT_EQ(Frame().MenuResource(), IDR_MAINFRAME);
  CDocument* doc = m_app.OpenDocumentFile(m_folder.Path("Output/RunModel.txt"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(Frame().MenuResource(), IDR_TEXTTYPE);
  EXPECT_TRUE(Enabled(ID_FILE_PRINT));
  EXPECT_TRUE(Enabled(ID_FILE_CLOSE));
  CRichTextView* view = ActiveView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->toPlainText(), QString::fromUtf8("Blood lead 5.3 \xC2\xB5g/dL\nline 2\n"));

  // The same file again, by another spelling of its path: the open window, not re-read.
  m_folder.Write("Output/RunModel.txt", "changed");
  EXPECT_EQ(m_app.OpenDocumentFile(m_folder.Path("Input/../Output/RunModel.txt")), doc);
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(view->toPlainText().startsWith("Blood lead"));

  // Typing, pasting, cutting and undoing change nothing; copying works.
  const QString text = view->toPlainText();
  QApplication::setActiveWindow(&Frame());
  view->setFocus();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClicks(view, "abc");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  view->selectAll();
  QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Delete);
  Frame().OnCommand(ID_EDIT_PASTE);
  Frame().OnCommand(ID_EDIT_CUT);
  Frame().OnCommand(ID_EDIT_UNDO);
  EXPECT_EQ(view->toPlainText(), text);
  Frame().OnCommand(ID_EDIT_COPY);
  EXPECT_EQ(QApplication::clipboard()->text(), text);

  // Not a default name: it closes without a question and the main menu returns.
  m_folder.Services().Clear();
  m_folder.Write("Output/Other.txt", "x");
  // Closed by Ctrl+F4, the desktop's key for closing the active child.
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/Other.txt")));
  ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
  // Bound once, by the frame or by the desktop's close keys the child has; twice is ambiguous.
  const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
  const auto closers = Frame().ActionsFor(ID_FILE_CLOSE);
  EXPECT_EQ(std::count_if(closers.begin(), closers.end(), [&](QAction* a) { return a->shortcuts().contains(ctrlF4); }) +
                QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4),
            1);
  QApplication::setActiveWindow(&Frame());
  ActiveView()->setFocus();
  QTest::keyClick(ActiveView(), Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());

  // The default name asks; cancelling the save dialog keeps the window, No closes it.
  m_folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  Frame().OnCommand(ID_FILE_CLOSE);
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  m_folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  Frame().OnCommand(ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_TRUE(Frame().MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(Frame().MenuResource(), IDR_MAINFRAME);
  EXPECT_EQ(m_folder.Services().MessageTexts(),
            (std::vector<std::string>{"Do you want to rename the result file?",
                                      "Do you want to rename the result file?"}));
}

// Closing RunModel.txt without its graph file: the text takes the new name,
// the window stays open under it and shows why, and closes later unasked.
TEST_F(Shell, TextRenamedWithoutItsGraphFileStaysOpenUnderItsNewName) {
  ASSERT_TRUE(Start());
  m_folder.Write("Output/RunModel.txt", "T");
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/RunModel.txt")));
  m_folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  m_folder.Services().QueueFileDialogAnswer(m_folder.Path("Output/Site9.txt"));
  Frame().OnCommand(ID_FILE_CLOSE);
  QApplication::processEvents();
  ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(Frame().ActiveChild()->windowTitle(), "Site9.txt");
  EXPECT_EQ(m_folder.Read("Output/Site9.txt"), "T");
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path("Output/RunModel.txt")));
  EXPECT_NE(m_folder.Services().MessageTexts().back().find("RunModel.grf' to '" + m_folder.Path("Output/Site9.grf") +
                                                           "'. Error #2"),
            std::string::npos);

  // A new result of the default name opens a window of its own; the renamed one closes unasked.
  m_folder.Write("Output/RunModel.txt", "new");
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/RunModel.txt")));
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
  m_folder.Services().Clear();
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/Site9.txt")));
  Frame().OnCommand(ID_FILE_CLOSE);
  QApplication::processEvents();
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
  EXPECT_EQ(m_folder.Read("Output/RunModel.txt"), "new");
}

// The menu bar follows the active child: a graph window has menu 151, a text result 150.
TEST_F(Shell, GraphWindowSwitchesTheMenuBarToTheGraphMenuAndBack) {
  ASSERT_TRUE(Start());
  // Blood lead against soil, ages 0 to 84 months: three points.
  m_folder.Write("Output/BloodPb.lin", "0\r\n19\r\n0\r\n1.5\r\n500\r\n8\r\n1000\r\n14");
  m_folder.Write("Output/Other.txt", "x");
  CMainFrame& frame = Frame();
  auto captions = [&frame] {
    std::vector<QString> out;
    for (int i = 0; i < frame.MenuBar().ItemCount(); ++i)
      if (auto* title = dynamic_cast<CMenuButton*>(frame.MenuBar().Item(i))) out.push_back(title->caption);
    return out;
  };
  auto titles = [&frame](int resourceId) {
    std::vector<QString> out;
    for (QMenu* popup : frame.Popups(resourceId)) out.push_back(popup->title());
    return out;
  };
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/Other.txt")));
  QMdiSubWindow* text = frame.MdiArea()->activeSubWindow();
  ASSERT_EQ(frame.MenuResource(), IDR_TEXTTYPE);

  g_nGraphType = 1;
  std::snprintf(g_szGraphFile, sizeof g_szGraphFile, "%s", m_folder.Path("Output/BloodPb.lin").c_str());
  AppShell().ShowGraphDocument();
  g_szGraphFile[0] = '\0';
  ASSERT_EQ(frame.MdiArea()->subWindowList().size(), 2);
  QMdiSubWindow* graph = frame.MdiArea()->activeSubWindow();
  ASSERT_NE(graph, text);
  ASSERT_TRUE(qobject_cast<CGraphView*>(graph->widget()));
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
  EXPECT_EQ(frame.MenuResource(), IDR_GRAPHTYPE);
  EXPECT_EQ(captions(), titles(IDR_GRAPHTYPE));

  frame.MdiArea()->setActiveSubWindow(text);
  EXPECT_EQ(frame.MenuResource(), IDR_TEXTTYPE);
  EXPECT_EQ(captions(), titles(IDR_TEXTTYPE));
  frame.MdiArea()->setActiveSubWindow(graph);
  EXPECT_EQ(frame.MenuResource(), IDR_GRAPHTYPE);
  EXPECT_EQ(captions(), titles(IDR_GRAPHTYPE));
}

// The frame takes the print preview command and does nothing with it.
TEST_F(Shell, PrintPreviewIsTakenAndIgnoredByTheFrame) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  EXPECT_TRUE(frame.HasCommand(CGuiMDIFrame::kIdFilePrintPreview));
  EXPECT_TRUE(frame.OnCommand(CGuiMDIFrame::kIdFilePrintPreview));
  EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(m_folder.Services().MessageTexts().empty());
}

// With a tab strip, a change of the frame's title (a result restored from maximized
// and renamed) reaches the tabs at once.
TEST_F(Shell, TabStripFollowsTheFrameTitle) {
  ASSERT_TRUE(Start());
  m_folder.Write("Output/Other.txt", "x");
  CMainFrame& frame = Frame();
  ASSERT_TRUE(frame.InitMDITabbed());
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/Other.txt")));
  QMdiSubWindow* child = frame.MdiArea()->activeSubWindow();
  ASSERT_EQ(frame.MdiTabbed()->GetCount(), 1);
  child->setWindowTitle(QStringLiteral("Renamed"));
  child->showNormal();
  EXPECT_EQ(frame.MdiTabbed()->Tab(0).strText, QStringLiteral("Renamed"));
}

// A result opens maximized only when the active result is; otherwise normal,
// each a step further into the area and wholly inside it, and the windows the
// user arranged stay as they were. Restored, a maximized result lies inside the
// area, even after the area shrank.
TEST_F(Shell, ResultWindowsOpenAsTheActiveOneIsAndInsideTheArea) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  QMdiArea* area = frame.MdiArea();
  frame.showNormal();
  frame.resize(1000, 800);
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->viewport()->width() > 900; }));
  const auto open = [&](const char* name) {
    m_folder.Write(std::string("Output/") + name, "text\r\n");
    EXPECT_TRUE(m_app.OpenDocumentFile(m_folder.Path(std::string("Output/") + name))) << name;
    return frame.ActiveChild();
  };
  const auto inside = [area](const QMdiSubWindow* child) {
    return area->viewport()->rect().contains(child->geometry());
  };
  CTableFrm* first = open("A.txt");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->isMaximized());
  EXPECT_TRUE(inside(first));
  // A readable window, not the child's bare minimum.
  EXPECT_GE(first->width(), area->viewport()->width() / 2);
  EXPECT_GE(first->height(), area->viewport()->height() / 2);
  CTableFrm* second = open("B.txt");
  EXPECT_FALSE(second->isMaximized());
  EXPECT_TRUE(inside(second));
  EXPECT_GT(second->x(), first->x());
  EXPECT_GT(second->y(), first->y());

  // Side by side, as the user arranged them: a third result leaves them there.
  const QRect viewport = area->viewport()->rect();
  const QRect left(0, 0, viewport.width() / 2, viewport.height());
  const QRect right(viewport.width() / 2, 0, viewport.width() / 2, viewport.height());
  first->setGeometry(left);
  second->setGeometry(right);
  CTableFrm* third = open("C.txt");
  EXPECT_FALSE(third->isMaximized());
  EXPECT_TRUE(inside(third));
  EXPECT_EQ(first->geometry(), left);
  EXPECT_EQ(second->geometry(), right);
  EXPECT_FALSE(first->isMaximized() || second->isMaximized());

  // The active one maximized: the next result opens maximized, and restored
  // lies inside the area.
  third->showMaximized();
  CTableFrm* fourth = open("D.txt");
  EXPECT_TRUE(fourth->isMaximized());
  fourth->showNormal();
  EXPECT_TRUE(inside(fourth));

  // Maximized in a large area, restored in a small one.
  fourth->setGeometry(QRect(QPoint(600, 400), QSize(350, 250)));
  fourth->showMaximized();
  frame.resize(500, 400);
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->viewport()->width() < 600; }));
  fourth->showNormal();
  EXPECT_TRUE(inside(fourth)) << fourth->geometry().x() << "," << fourth->geometry().y() << " "
                              << fourth->width() << "x" << fourth->height();
}

// Ctrl+F6 and Ctrl+Tab, each press on its own, go to the next result window in
// turn, so that every one is reached; with Shift they go back the same way.
// Maximized, they stay maximized.
TEST_F(Shell, WindowKeysGoToEachResultInTurn) {
  ASSERT_TRUE(Start());
  CMainFrame& frame = Frame();
  for (const char* name : {"A.txt", "B.txt", "C.txt"}) {
    m_folder.Write(std::string("Output/") + name, "text\r\n");
    ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path(std::string("Output/") + name)));
  }
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  const auto press = [&frame](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = frame.focusWidget() ? frame.focusWidget() : &frame;
    QTest::keyClick(target, key, modifiers);
    return frame.ActiveChild()->windowTitle().toStdString();
  };
  struct Case {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, {"B.txt", "A.txt", "C.txt", "B.txt"}},
      {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier, {"A.txt", "C.txt", "B.txt", "A.txt"}},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
       {"B.txt", "C.txt", "A.txt", "B.txt"}},
      {"Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, {"C.txt", "A.txt", "B.txt", "C.txt"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> visited;
    for (size_t i = 0; i < c.visited.size(); ++i) visited.push_back(press(c.key, c.modifiers));
    EXPECT_EQ(visited, c.visited) << c.keys;
  }
  frame.ActiveChild()->showMaximized();
  press(Qt::Key_F6, Qt::ControlModifier);
  EXPECT_TRUE(frame.ActiveChild()->isMaximized());
  EXPECT_EQ(frame.MenuResource(), IDR_TEXTTYPE);
}

TEST_F(Shell, OpenersAndChoosers) {
  ASSERT_TRUE(Start());
  auto& s = m_folder.Services();
  s.Clear();
  // Cancel: nothing, no message. A wrong extension: its message once.
  m_app.OnCommand(ID_VIEW_TEXT_RESULT);
  m_folder.Write("Output/a.tab", "x");
  s.QueueFileDialogAnswer(m_folder.Path("Output/a.tab"));
  m_app.OnCommand(ID_VIEW_TEXT_RESULT);
  EXPECT_EQ(s.MessageTexts(), std::vector<std::string>{"The file extension is NOT correct.\nIt should be 'txt'"});
  EXPECT_EQ(g_strMessage, "");
  const auto calls = s.Calls();
  EXPECT_EQ(calls[0].request.initialDir, AppValues().m_strOutputDir);
  EXPECT_EQ(calls[0].request.title, "Open TXT File");

  // Opened through the core's shell, as the run dialogs will.
  m_folder.Write("Output/BatchRun.txt", "batch");
  AppShell().OpenResultFile(m_folder.Path("Output/BatchRun.txt"));
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);

  // A missing file is reported and makes no window.
  s.Clear();
  EXPECT_EQ(m_app.OpenDocumentFile(m_folder.Path("Output/none.txt")), nullptr);
  EXPECT_EQ(s.MessageTexts().size(), 1u);

  s.Clear();
  g_szGraphFile[0] = '\0';
  AppShell().ShowGraphDocument();
  std::snprintf(g_szGraphFile, sizeof g_szGraphFile, "%s", m_folder.Path("Output/RunModel.grf").c_str());
  AppShell().ShowGraphDocument();
  g_szGraphFile[0] = '\0';
  const auto messages = s.MessageTexts();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "A file is needed before display!");
  EXPECT_EQ(Frame().MdiArea()->subWindowList().size(), 1);
}

TEST_F(Shell, CtrlNResetsAfterAskingCtrlSSavesTheInputsCtrlOOpensText) {
  ASSERT_TRUE(Start());
  auto& s = m_folder.Services();
  QApplication::setActiveWindow(&Frame());
  Frame().setFocus();

  // Ctrl+N asks; No keeps the working files, Yes writes the defaults.
  m_folder.Write("Air.tmp", "typed");
  s.Clear();
  s.QueueMessageBoxAnswer(plat::IDNO);
  QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(m_folder.Read("Air.tmp"), "typed");
  s.QueueMessageBoxAnswer(plat::IDYES);
  QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_NE(m_folder.Read("Air.tmp"), "typed");
  EXPECT_EQ(s.MessageTexts(), (std::vector<std::string>{"Reset all input parameters to their default values?",
                                                        "Reset all input parameters to their default values?",
                                                        "Parameters have been reset to default values!"}));

  // Ctrl+S: the save dialog of File > Save; Ctrl+O: text results, the filter's text naming its pattern.
  s.Clear();
  QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
  QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
  m_app.OnCommand(ID_SAVE_INPUT_SET);
  std::vector<plat::ScriptedServices::Record> dialogs;
  for (const auto& c : s.Calls())
    if (c.kind == "FileDialog") dialogs.push_back(c);
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_FALSE(dialogs[0].request.open);
  EXPECT_EQ(dialogs[0].request.title, dialogs[2].request.title);
  EXPECT_EQ(dialogs[0].request.filter, dialogs[2].request.filter);
  EXPECT_TRUE(dialogs[1].request.open);
  EXPECT_EQ(dialogs[1].request.filter, "Text Result Files (*.txt)|*.txt|All Files (*.*)|*.*||");
}

TEST_F(Shell, LoadInputSetShowsTheWaitCursor) {
  ASSERT_TRUE(Start());
  // Notes whether the busy cursor is on when the set is asked for.
  struct CursorServices : plat::ScriptedServices {
    std::vector<bool> busy;
    bool FileDialog(const plat::FileDialogRequest& request, std::string& path) override {
      const std::vector<bool> calls = BusyCursorCalls();
      busy.push_back(!calls.empty() && calls.back());
      return plat::ScriptedServices::FileDialog(request, path);
    }
  } services;
  plat::ScopedServices scope(services);
  m_app.OnCommand(ID_LOAD_INPUT_SET);
  m_app.OnCommand(ID_TB_LOAD);
  EXPECT_EQ(services.busy, (std::vector<bool>{true, true}));
  EXPECT_EQ(services.BusyCursorCalls(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(Shell, EveryWindowShowsTheProgramsIcon) {
  ASSERT_TRUE(Start());
  const QImage own = ApplicationIcon().pixmap(32, 32).toImage();
  ASSERT_FALSE(own.isNull());
  m_folder.Write("Output/a.txt", "a");
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/a.txt")));
  QMessageBox box;
  for (QWidget* w : std::vector<QWidget*>{&Frame(), Frame().ActiveChild(), &box}) {
    SCOPED_TRACE(w->metaObject()->className());
    EXPECT_EQ(w->windowIcon().pixmap(32, 32).toImage(), own);
  }
}

TEST_F(Shell, CommandLineDocumentOpens) {
  m_folder.Write("Output/r.txt", "from the command line");
  ASSERT_TRUE(Start({QString::fromStdString(m_folder.Path("Output/r.txt"))}));
  ASSERT_TRUE(ActiveView());
  EXPECT_EQ(ActiveView()->toPlainText(), "from the command line");
}

// Help goes to the viewer of the program folder alone, started as a program,
// there or not: a missing viewer is not replaced by the desktop's handler of
// the document (the start then fails, and nothing opens).
TEST_F(Shell, HelpGoesToTheViewerAlone) {
  ASSERT_TRUE(Start());
  auto& s = m_folder.Services();
  const std::string dir = AppValues().m_strProgramDir;
  m_folder.Write(help::kMainDocument, "%PDF-");
  m_folder.Write(help::kExtraPages, "%PDF-");
  m_app.OnCommand(ID_FILE_EXTENSIONS);
  m_app.OnCommand(ID_VIEW_HELP);
  m_folder.Write(help::kViewer, "");
  m_app.OnCommand(ID_VIEW_HELP);
  m_app.OnCommand(ID_MENU_INFORMATION);
  m_app.OnCommand(ID_SIGNIFICANT_FIGURES);
  m_app.OnCommand(ID_CONTACT_INFORMATION);
  m_app.ShowHelpPage(nullptr, "::/VARDOwinContextHelp.txt", 15, 1234);
  std::vector<std::string> got;
  for (const auto& c : s.Calls())
    if (c.kind == "StartProgram") {
      EXPECT_EQ(c.workDir, dir);
      got.push_back(c.target.substr(dir.size()) + "|" + Joined(c.args));
    }
  EXPECT_EQ(s.MessageTexts(), std::vector<std::string>{});
  const std::vector<std::string> expected = {
      std::string(help::kViewer) + "|-page 2 VARDOWinHelpExtraPages.pdf",
      std::string(help::kViewer) + "|VARDOwinHelp.pdf",
      std::string(help::kViewer) + "|VARDOwinHelp.pdf",
      std::string(help::kViewer) + "|-page 1 VARDOWinHelpExtraPages.pdf",
      std::string(help::kViewer) + "|-page 3 VARDOWinHelpExtraPages.pdf",
      std::string(help::kViewer) + "|-page 4 VARDOWinHelpExtraPages.pdf",
      std::string(help::kViewer) + "|-page 4 VARDOWinHelpExtraPages.pdf",
  };
  EXPECT_EQ(got, expected);
}

// F1 in the main window, over the frame or a result window in it, opens the user guide.
TEST_F(Shell, F1InTheMainWindowOpensTheUserGuide) {
  ASSERT_TRUE(Start());
  auto& s = m_folder.Services();
  m_folder.Write(help::kViewer, "");
  m_folder.Write("Output/a.txt", "a");
  QApplication::setActiveWindow(&Frame());
  Frame().setFocus();
  QTest::keyClick(&Frame(), Qt::Key_F1);
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/a.txt")));
  ActiveView()->setFocus();
  QTest::keyClick(ActiveView(), Qt::Key_F1);
  std::vector<std::string> got;
  for (const auto& c : s.Calls())
    if (c.kind == "StartProgram") got.push_back(c.target.substr(AppValues().m_strProgramDir.size()) + "|" + Joined(c.args));
  const std::string guide = std::string(help::kViewer) + "|VARDOwinHelp.pdf";
  EXPECT_EQ(got, (std::vector<std::string>{guide, guide}));
}

// F1 in a dialog: over a control of a dialog with help of its own, that help (the
// extra pages' help page); over no control, and anywhere in a dialog without help of
// its own, the framework's help: the user guide, as in the main window.
TEST_F(Shell, F1InEveryDialogOpensHelp) {
  ASSERT_TRUE(Start());
  RegisterDialogTemplates();
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  m_folder.Write(help::kViewer, "");
  const std::string viewer = AppValues().m_strProgramDir + help::kViewer;
  const std::string guide = "VARDOwinHelp.pdf";
  const std::string page = "-page 4 VARDOWinHelpExtraPages.pdf";
  const struct {
    const char* title;
    std::function<void()> open;
    std::string overControl;
  } cases[] = {
      {"Find Soil Pb Concentration", [] { FindSoilConc d; d.DoModal(); }, guide},
      {"Choose User Mode", [] { CUserMode d; d.DoModal(); }, guide},
      {"Disclaimer", [] { CDisclm d; d.DoModal(); }, guide},
      {"Show Results As...", [] { CResult d; d.DoModal(); }, guide},
      {"User Information", [] { CUserInfo d; d.DoModal(); }, guide},
      {"Select Run Mode", [] { CMode d; d.DoModal(); }, page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> got;
    auto opened = [&] {
      std::vector<std::string> shown;
      for (const auto& call : m_folder.Services().Calls())
        if (call.kind == "StartProgram" && call.target == viewer) shown.push_back(Joined(call.args));
      return shown;
    };
    const size_t before = opened().size();
    WhenModal(c.title, [&](plat::QtDialogWindow& w) {
      auto* control = w.findChild<QAbstractButton*>();
      ASSERT_TRUE(control);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_F1);
      control->clearFocus();
      QTest::keyClick(&w, Qt::Key_F1);
      const auto shown = opened();
      got.assign(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end());
      w.done(QDialog::Rejected);
    });
    c.open();
    EXPECT_EQ(got, (std::vector<std::string>{c.overControl, guide}));
  }
  plat::SetWindowFactory(previous);
}

// One printer for the session: the file and the orientation chosen for a text print are
// offered again when a graph is printed next.
TEST_F(Shell, PrintSettingsCarryFromTextToGraphPrints) {
  ASSERT_TRUE(Start());
  std::string wide(200, 'w');
  m_folder.Write("Output/t.txt", wide + "\r\n");
  m_folder.Write("Output/BloodPb.lin", "0\r\n19\r\n0\r\n1.5\r\n500\r\n8\r\n1000\r\n14");
  const QString file = QString::fromStdString(m_folder.Path("Output/text.pdf"));
  Frame().Printer().setPageOrientation(QPageLayout::Portrait);
  // Answers the next print dialog; a non-empty name is typed in as the output file.
  auto answer = [](QString type, QString* seen) {
    QTimer::singleShot(0, [type, seen] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_TRUE(name);
      *seen = name->text();
      if (!type.isEmpty()) name->setText(type);
      dialog->accept();
    });
  };
  QString seen;
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/t.txt")));
  answer(file, &seen);
  Frame().OnCommand(ID_FILE_PRINT);
  EXPECT_EQ(m_folder.Read("Output/text.pdf").substr(0, 5), "%PDF-");
  // The long line was printed across the page, and the chosen orientation came back.
  EXPECT_EQ(Frame().Printer().pageLayout().orientation(), QPageLayout::Portrait);

  g_nGraphType = 1;
  std::snprintf(g_szGraphFile, sizeof g_szGraphFile, "%s", m_folder.Path("Output/BloodPb.lin").c_str());
  AppShell().ShowGraphDocument();
  g_szGraphFile[0] = '\0';
  ASSERT_TRUE(qobject_cast<CGraphView*>(Frame().MdiArea()->activeSubWindow()->widget()));
  fs::remove(m_folder.Path("Output/text.pdf"));
  answer(QString(), &seen);
  Frame().OnCommand(ID_FILE_PRINT);
  EXPECT_EQ(seen, file);
  EXPECT_EQ(m_folder.Read("Output/text.pdf").substr(0, 5), "%PDF-");
}

TEST_F(Shell, PrintsToPdfWithHalfInchMargins) {
  ASSERT_TRUE(Start());
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Month " + std::to_string(i) + "   5.3 \xB5g/dL\r\n";
  m_folder.Write("Output/p.txt", text);
  ASSERT_TRUE(m_app.OpenDocumentFile(m_folder.Path("Output/p.txt")));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(m_folder.Path("Output/p.pdf")));
  ActiveView()->Print(printer);
  const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
  EXPECT_DOUBLE_EQ(margins.left(), 0.5);
  EXPECT_DOUBLE_EQ(margins.top(), 0.5);
  EXPECT_DOUBLE_EQ(margins.right(), 0.5);
  EXPECT_DOUBLE_EQ(margins.bottom(), 0.5);
  const std::string pdf = m_folder.Read("Output/p.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // 200 lines take more than one page.
  size_t pages = 0;
  for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1)) ++pages;
  EXPECT_GE(pages, 2u);
}

TEST(LocaleDate, FollowsTheUsersFormat) {
  // The test main runs under de_DE: day.month.year.
  if (QLocale::system().language() != QLocale::German) GTEST_SKIP() << "de_DE not in effect";
  EXPECT_TRUE(IsLocaleDate("24.12.2001"));
  EXPECT_TRUE(IsLocaleDate("24.12.01"));
  EXPECT_FALSE(IsLocaleDate("13/45/2001"));
  EXPECT_FALSE(IsLocaleDate("31.02.2001"));
}

// A date followed by a time passes as the locale's date parser takes it: the
// 24-hour clock, the locale's AM/PM, seconds; a time alone, or a date with
// something after it that is no time, is still refused.
TEST(LocaleDate, DateAndTimeUnderEachLocale) {
  const struct {
    const char* locale;  // "C" or a name
    const char* text;
    bool valid;
  } cases[] = {
      {"C", "01/05/2001 10:30", true},
      {"C", "1/5/2001 10:30 AM", true},
      {"C", "1/5/2001 10:30:15 pm", true},
      {"C", "1/5/2001 23:59:59", true},
      {"C", "1/5/2001", true},
      {"C", "10:30", false},
      {"C", "1/5/2001 24:30", false},
      {"C", "1/5/2001 10:30 XM", false},
      {"C", "1/5/2001 later", false},
      {"C", "2/30/2001 10:30", false},
      {"en_US", "01/05/2001 10:30", true},
      {"en_US", "1/5/2001 10:30 AM", true},
      {"en_US", "1/5/01 17:45", true},
      {"en_US", "Friday, January 5, 2001 17:45", true},
      {"en_US", "1/5/2001 17:61", false},
      {"en_US", "1/5/2001 10", false},
      {"de_DE", "24.12.2001 10:30", true},
      {"de_DE", "24.12.01 22:30:15", true},
      {"de_DE", "31.02.2001 10:30", false},
  };
  for (const auto& c : cases) {
    const QLocale locale = std::strcmp(c.locale, "C") == 0 ? QLocale::c() : QLocale(QString::fromLatin1(c.locale));
    EXPECT_EQ(IsDateInLocale(c.text, locale), c.valid) << c.locale << " " << c.text;
  }
}

// The hint beside the date field shows the form the check takes, on the real
// window: under de_DE day.month.year, and a date typed that way is accepted.
TEST(LocaleDate, TheHintShowsTheFormTheCheckTakes) {
  if (QLocale::system().language() != QLocale::German) GTEST_SKIP() << "de_DE not in effect";
  EXPECT_EQ(LocaleDateHint(), "(dd.mm.yyyy)");
  ProgramFolder folder;
  RegisterShellDialogTemplates();
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  SetDateCheck(IsLocaleDate);
  SetDateHint(LocaleDateHint);
  QString hint;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    for (QLabel* label : w->findChildren<QLabel*>())
      if (label->text().startsWith(QLatin1Char('('))) hint = label->text();
    const std::pair<int, const char*> fields[] = {{1159, "Ann"}, {1168, "24.12.2001"}, {1175, "Site"}, {1179, "OU1"}};
    for (const auto& [id, text] : fields) qobject_cast<QLineEdit*>(w->Control(id))->setText(QString::fromUtf8(text));
    qobject_cast<QAbstractButton*>(w->Control(1))->click();
    if (w->isVisible()) w->reject();
  });
  CUserInfo info;
  const int result = info.DoModal();
  SetDateHint(nullptr);
  SetDateCheck(nullptr);
  plat::SetWindowFactory(previous);
  EXPECT_EQ(hint, "(dd.mm.yyyy)");
  EXPECT_EQ(result, CDialog::IDOK);
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
