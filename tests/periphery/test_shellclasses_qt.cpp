// On Qt offscreen: the known-media prediction through its real layout, the
// text elements' archive layout and drawing, and the script editor's colouring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>

#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/predpbdialogs.h"
#include "runs/predpb.h"
#include "tests/singlerun/singlerun_fixture.h"

#include "views/guieditview.h"
#include "views/tabtext.h"
#include "tests/support/whenmodal.h"

namespace {

// Archives the element with Serialize's second argument set to true, the direction these tests use
// for storing. A false result marks the test failed without stopping it; callers compare the bytes
// or read them back.
QByteArray Store(CTabText& element) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  EXPECT_TRUE(element.Serialize(out, true));
  return bytes;
}

// Acts on the modal dialog with this caption once it is up.
}  // namespace

// The script is queued before DoModal, so it runs once the known-media dialog is up. It checks the
// defaults (400, PredPb, the 12 to 72 months group, View disabled, info hidden), runs with 200,
// expects 2.9 in the read-only field, then presses View.
TEST(PredPbQt, RunShowsTheMeanAndEnablesViewWhichOpensTheText) {
  RunFolder folder;
  RegisterPredPbDialogTemplates();
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  WhenModal("Geometric Mean Blood Pb (Known Media Concentration)", [](plat::QtDialogWindow& w) {
    auto* conc = qobject_cast<QLineEdit*>(w.Control(CPredPb::IDC_CONC));
    auto* pbb = qobject_cast<QLineEdit*>(w.Control(CPredPb::IDC_PBB));
    EXPECT_EQ(conc->text(), "400");
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.Control(CPredPb::IDC_RESULTNAME))->text(), "PredPb");
    EXPECT_EQ(qobject_cast<QComboBox*>(w.Control(CPredPb::IDC_AGE))->currentText(), "12 to 72 months");
    EXPECT_TRUE(pbb->isReadOnly());
    EXPECT_FALSE(w.Control(CPredPb::IDC_VIEW)->isEnabled());
    EXPECT_FALSE(w.Control(CPredPb::IDC_INFO)->isVisible());
    conc->setText("200");
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Control(CPredPb::IDC_RUN)), Qt::LeftButton);
    EXPECT_EQ(pbb->text(), "2.9");
    ASSERT_TRUE(w.Control(CPredPb::IDC_VIEW)->isEnabled());
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Control(CPredPb::IDC_VIEW)), Qt::LeftButton);
  });
  CPredPb dialog;
  EXPECT_EQ(dialog.DoModal(), CDialog::IDOK);
  // View is expected to have asked the shell to open exactly one file, PredPb.txt in the output
  // directory, which matches the default result name.
  EXPECT_EQ(folder.shell.opened, std::vector<std::string>{AppValues().m_strOutputDir + "PredPb.txt"});
  EXPECT_NE(folder.Read("Output/PredPb.txt").find("     Geometric Mean Blood Pb = 2.9\r\n"), std::string::npos);
  plat::SetWindowFactory(previous);
}

TEST(TabText, ConstructorNormalisesTheRectangleAndArchivesInLayoutOrder) {
  CTabText t(10, 40, 2, 5, "Ab", qRgb(1, 2, 3));
  // The corners arrive as (10,40) then (2,5), and the stored rectangle has (2,5) as its top-left.
  // The pen width starts at 0; setting 3 makes the archived pen field non-zero.
  EXPECT_EQ(t.m_rect, QRect(QPoint(2, 5), QPoint(10, 40)));
  EXPECT_EQ(t.m_nPenWidth, 0);
  t.m_nPenWidth = 3;
  // colour, left top right bottom, pen, x y, then the text (32-bit byte count, UTF-16)
  const QByteArray expected = QByteArray::fromHex(
      "030201ff"
      "02000000" "05000000" "0a000000" "28000000"
      "0300"
      "0a000000" "28000000"
      "04000000" "41006200");
  EXPECT_EQ(Store(t).toHex(), expected.toHex());
}

TEST(TabText, BoundRectGrowsByThePenWidthAndAtLeastOne) {
  CTabText t(0, 0, 10, 10, "", 0);
  // Even with pen width 0 the box grows by one on each side, so (0,0)-(10,10) gives
  // (-1,-1)-(11,11); with width 4 it grows by 4.
  EXPECT_EQ(t.GetBoundRect(), QRect(QPoint(-1, -1), QPoint(11, 11)));
  t.m_nPenWidth = 4;
  EXPECT_EQ(t.GetBoundRect(), QRect(QPoint(-4, -4), QPoint(14, 14)));
}

TEST(TabText, ListRoundTripsAndTruncatedArchivesAreRefused) {
  CTextList list;
  list.m_text = "head";
  list.m_list.push_back(std::make_unique<CTabText>(1, 2, 3, 4, "one", qRgb(9, 8, 7)));
  list.m_list.push_back(std::make_unique<CTabText>(5, 6, 7, 8, "two", qRgb(6, 5, 4)));
  const QByteArray bytes = Store(list);
  {
    QDataStream in(bytes);
    CTextList back(1);
    // Reading back restores the heading, both elements in order with their rectangles and colours,
    // and consumes exactly the stored bytes, as atEnd shows.
    ASSERT_TRUE(back.Serialize(in, false));
    EXPECT_EQ(back.m_text, "head");
    ASSERT_EQ(back.m_list.size(), 2u);
    EXPECT_EQ(back.m_list[1]->m_text, "two");
    EXPECT_EQ(back.m_list[1]->m_rect, QRect(QPoint(5, 6), QPoint(7, 8)));
    EXPECT_EQ(back.m_list[0]->m_colour, qRgb(9, 8, 7));
    EXPECT_TRUE(in.atEnd());
  }
  {
    // Dropping the last three bytes cuts into the second element's text, so reading must report
    // failure rather than accept a partial list.
    QDataStream in(bytes.left(bytes.size() - 3));
    CTextList back;
    EXPECT_FALSE(back.Serialize(in, false));
  }
}

TEST(TabText, DrawsInItsColourAtTheLineAndRestoresThePen) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.translate(0, 150);  // line 1 draws 20 units above the origin
  const QPen before(Qt::green, 7);
  p.setPen(before);
  CTabText t(5, 0, 50, 20, "WWWW", qRgb(255, 0, 0));
  t.Draw(p, 1);
  EXPECT_EQ(p.pen(), before);
  p.end();
  int red = 0, below = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        // Anti-aliased edges blend with the white background, so red is counted by thresholds
        // rather than exact colour.
        red += qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) < 100;
        below += y > 130;
      }
  EXPECT_GT(red, 0);
  EXPECT_EQ(below, 0);  // the text sits on y = 130, above it
}

// Each run is start, length and kind. Lower-case dim shows keywords match any case by default, and
// the apostrophe starts a comment to the line's end (7, length 6). A string run includes its
// quotes and hides the If inside it, and an unclosed string runs to the end. remark is not REM,
// and EndIf is no keyword.
TEST(GuiEditView, ScansStringsCommentsNumbersKeywordsAndConstants) {
  CGuiEditView view;
  using K = CGuiEditView::Kind;
  struct Case {
    QString line;
    std::vector<std::tuple<int, int, K>> runs;
  } cases[] = {
      {"Dim x", {{0, 3, K::Keyword}}},
      {"dim X1 ' note", {{0, 3, K::Keyword}, {7, 6, K::Comment}}},
      {"s = \"If 1\" & 2.5", {{4, 6, K::String}, {13, 3, K::Number}}},
      {"x = vbCrLf Or Empty", {{4, 6, K::Constant}, {11, 2, K::Keyword}, {14, 5, K::Constant}}},
      {"REM all of it", {{0, 13, K::Comment}}},
      {"remark = \"open", {{9, 5, K::String}}},
      {"EndIf", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    std::vector<std::tuple<int, int, K>> got;
    for (const auto& r : view.ScanLine(c.line)) got.emplace_back(r.start, r.length, r.kind);
    EXPECT_EQ(got, c.runs);
  }
}

TEST(GuiEditView, CaseSensitivityDecidesTheWordComparison) {
  CGuiEditView view;
  // By default keywords and constants match in any case, while a prefix such as Wen, or the empty
  // word, never matches. After SetCaseSensitive(true) only the exact spelling Wend is a keyword.
  EXPECT_TRUE(view.IsKeyword("WEND"));
  EXPECT_TRUE(view.IsConstant("VBTAB"));
  EXPECT_FALSE(view.IsKeyword("Wen"));
  EXPECT_FALSE(view.IsKeyword(""));
  view.SetCaseSensitive(true);
  EXPECT_FALSE(view.IsKeyword("WEND"));
  EXPECT_TRUE(view.IsKeyword("Wend"));
}

TEST(GuiEditView, TypedTextIsColouredAndFontIsSet) {
  CGuiEditView view;
  EXPECT_EQ(view.document()->defaultFont().pointSize(), 10);
  EXPECT_EQ(view.m_colours[CGuiEditView::Keyword], QColor(0, 0, 255));
  view.setPlainText("x = 1\nIf x Then");
  // The second line gets exactly two coloured ranges, the first being If at 0 with length 2 in
  // keyword blue; x stays uncoloured.
  const auto formats = view.document()->findBlockByNumber(1).layout()->formats();
  ASSERT_EQ(formats.size(), 2);
  EXPECT_EQ(formats[0].start, 0);
  EXPECT_EQ(formats[0].length, 2);
  EXPECT_EQ(formats[0].format.foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(view.document()->findBlockByNumber(0).layout()->formats().size(), 1);  // the number
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The 0 means an environment value already set is not overwritten. QApplication must exist
  // before any test builds a widget.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
