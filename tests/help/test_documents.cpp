/*
 * Checks the two PDF help documents against the program itself: it runs poppler's pdftotext,
 * pdfinfo and pdftohtml as child processes, strips all white space from their output, and looks
 * for menu texts, file names, dialog limits and opening values taken from the program's own
 * resources and classes. Outline and link structure is read from the pdftohtml XML through regular
 * expressions. The same executable can also start as a child process that shows the viewer on a
 * real screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/startupdialogs.h"
#include "inputs/mediumfile.h"
#include "platform/core/tempfile.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "runs/findsoilconc.h"
#include "views/probdlg.h"

namespace {

// Both paths are fixed when the code is compiled, from the VARDO_PROGRAM_DIR macro.
const QString kExtraPages = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOWinHelpExtraPages.pdf");
const QString kGuide = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOwinHelp.pdf");

// Runs a tool and returns its standard output, or an empty string if the tool fails to start, runs
// longer than 30 seconds or exits with a nonzero code; an empty result then makes the callers'
// contains checks fail.
QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Line breaks fall anywhere in running text; compare without any white space.
QString Squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// Passing the same number to -f and -l extracts that one page, and "-" sends the text to standard
// output.
QString PageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return Squeezed(Tool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, pdf, "-"}));
}

// A menu text as the user reads it: no mnemonic marks, no accelerator.
QString Shown(const std::string& text) {
  // Keeps only the text before the tab that sets off the accelerator, so "&Open\tCtrl+O" becomes
  // "Open" once the ampersands are removed.
  QString s = QString::fromLatin1(text.c_str()).section('\t', 0, 0);
  return Squeezed(s.remove('&'));
}

// Walks the menu depth first, each item before its subitems; an item with empty text is skipped
// together with any subitems it has.
void CollectTexts(const std::vector<res::MenuItem>& items, QStringList& out) {
  for (const res::MenuItem& item : items) {
    if (item.text.empty()) continue;  // separator
    out << Shown(item.text);
    CollectTexts(item.items, out);
  }
}

// Gives -1 when pdfinfo fails or prints no Pages line.
int PageCount(const QString& pdf) {
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A document's outline and links as poppler reads them (pdftohtml -xml).
struct OutlineItem {
  // Top-level entries get depth 1, because the opening outline tag raises the depth before the
  // first item is read.
  int depth = 0;
  int page = 0;
  QString title;
};
struct LinkLine {
  int page = 0;    // where the line is
  int target = 0;  // where its link leads
  QStringList texts;
};

// Tags are removed before entities are decoded, and &amp; is decoded last so that "&amp;lt;" turns
// into "&lt;" rather than "<".
QString Unescaped(QString s) {
  s.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
}

QVector<OutlineItem> Outline(const QString& xml) {
  QVector<OutlineItem> items;
  int depth = 0;
  // The lazy group stops at the first closing item tag, so each match holds exactly one entry.
  static const QRegularExpression token(QStringLiteral(R"re(<outline>|</outline>|<item page="(\d+)">(.*?)</item>)re"));
  // Matching starts at the first outline tag, so nothing that comes before the outline is read.
  const qsizetype from = xml.indexOf(QLatin1String("<outline>"));
  if (from < 0) return items;
  for (auto it = token.globalMatch(xml, from); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0) == QLatin1String("<outline>")) ++depth;
    else if (m.captured(0) == QLatin1String("</outline>")) --depth;
    else items.push_back({depth, m.captured(1).toInt(), Unescaped(m.captured(2))});
  }
  return items;
}

// The linked texts of each page, a line (one top) at a time.
QVector<LinkLine> LinkLines(const QString& xml) {
  QVector<LinkLine> lines;
  // Captures a page's number, which marks where each page's links begin.
  static const QRegularExpression page(QStringLiteral(R"re(<page number="(\d+)")re"));
  // Captures a text line's top, the page number after the '#' in its link, and the link text.
  static const QRegularExpression text(QStringLiteral(R"re(<text top="(\d+)"[^>]*><a href="[^"#]*#(\d+)">(.*?)</a></text>)re"));
  int current = 0, top = -1;
  // In the combined pattern, group 1 is the page number and groups 2 to 4 are the top, the target
  // and the text.
  static const QRegularExpression either(page.pattern() + "|" + text.pattern());
  for (auto it = either.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    // Group 1 is non-empty only for a page match.
    if (!m.captured(1).isEmpty()) {
      current = m.captured(1).toInt();
      top = -1;
      continue;
    }
    // A new line starts when the top changes, or on the first link of a page; the line keeps the
    // target of its first link, and later links at the same top only add their text.
    if (m.captured(2).toInt() != top || lines.isEmpty() || lines.back().page != current)
      lines.push_back({current, m.captured(3).toInt(), {}});
    top = m.captured(2).toInt();
    lines.back().texts << Unescaped(m.captured(4)).trimmed();
  }
  return lines;
}

}  // namespace

// Every heading is an entry of the outline, nested under its chapter, on the
// page where it stands; the guide's contents list every heading after them
// with its page number, each line a link to that page.
TEST(HelpDocuments, OutlineAndLinkedContentsLeadToEveryHeading) {
  for (const QString& pdf : {kGuide, kExtraPages}) {
    SCOPED_TRACE(pdf.toStdString());
    // -i leaves images out and -q keeps the tool quiet, so standard output holds only the XML.
    const QString xml = Tool(QStringLiteral("pdftohtml"), {"-xml", "-i", "-stdout", "-q", pdf});
    ASSERT_FALSE(xml.isEmpty()) << "pdftohtml (poppler-utils) did not run";
    const QVector<OutlineItem> outline = Outline(xml);
    ASSERT_FALSE(outline.isEmpty()) << "no outline";
    // Each outline title, with white space removed, must appear in the text of the page it points
    // to.
    for (const OutlineItem& item : outline)
      EXPECT_TRUE(PageText(pdf, item.page).contains(Squeezed(item.title))) << item.title.toStdString() << " on page " << item.page;
    // The extra pages must have exactly the four headings at top level, on pages 1 to 4; the
    // contents checks below apply only to the guide.
    if (pdf == kExtraPages) {
      const char* headings[4] = {"Menu Information", "File Extensions", "Significant Figures", "Contact Information"};
      QStringList top;
      for (const OutlineItem& item : outline)
        if (item.depth == 1) top << QString::number(item.page) + " " + item.title;
      EXPECT_EQ(top, QStringList({QStringLiteral("1 ") + headings[0], QStringLiteral("2 ") + headings[1],
                                  QStringLiteral("3 ") + headings[2], QStringLiteral("4 ") + headings[3]}));
      continue;
    }
    // The batch record layout is a section of its chapter, found from the outline.
    const auto record = std::find_if(outline.begin(), outline.end(),
                                     [](const OutlineItem& i) { return i.title == QLatin1String("Record layout"); });
    ASSERT_NE(record, outline.end());
    // The reverse iterator built from record starts at the entry just before it, so the first
    // shallower entry found going back is the chapter that holds it.
    const auto chapter = std::find_if(std::make_reverse_iterator(record), outline.rend(),
                                      [&](const OutlineItem& i) { return i.depth < record->depth; });
    ASSERT_NE(chapter, outline.rend());
    EXPECT_EQ(chapter->title, QStringLiteral("7. Batch runs"));

    QStringList listed, expected;
    for (const LinkLine& line : LinkLines(xml)) {
      // Only linked lines on pages 1 and 2 count as the contents.
      if (line.page > 2) continue;  // the contents' pages
      // Each contents line must hold exactly two linked texts, the heading and its page number,
      // and that number must equal the page the link leads to.
      ASSERT_EQ(line.texts.size(), 2) << line.texts.join('|').toStdString();
      EXPECT_EQ(line.texts[1], QString::number(line.target)) << line.texts[0].toStdString();
      listed << line.texts[1] + " " + line.texts[0];
    }
    const auto contents = std::find_if(outline.begin(), outline.end(),
                                       [](const OutlineItem& i) { return i.title == QLatin1String("Contents"); });
    ASSERT_NE(contents, outline.end());
    // Every outline entry after Contents must be listed, in the same order and as "page title".
    for (auto it = contents + 1; it != outline.end(); ++it) expected << QString::number(it->page) + " " + it->title;
    EXPECT_EQ(listed, expected);
  }
}

TEST(HelpDocuments, ExtraPagesHaveFourPagesInTheLaunchersOrder) {
  ASSERT_EQ(PageCount(kExtraPages), 4);
  const char* headings[4] = {"Menu Information", "File Extensions", "Significant Figures", "Contact Information"};
  for (int page = 1; page <= 4; ++page)
    EXPECT_TRUE(PageText(kExtraPages, page).startsWith(Squeezed(headings[page - 1]))) << "page " << page;
}

TEST(HelpDocuments, MenuPageNamesEveryMenuAndCommand) {
  const QString page = PageText(kExtraPages, 1);
  QStringList texts;
  for (int menu : {res::IDR_MAINFRAME, res::IDR_TEXTTYPE, res::IDR_GRAPHTYPE}) CollectTexts(res::Menu(menu), texts);
  // Requiring more than 40 texts keeps the check from passing on an empty menu.
  ASSERT_GT(texts.size(), 40);
  for (const QString& text : texts) EXPECT_TRUE(page.contains(text)) << text.toStdString();
}

TEST(HelpDocuments, FileExtensionPageNamesEveryFileTheProgramReadsOrWrites) {
  const QString page = PageText(kExtraPages, 2);
  // Each extension must appear somewhere on the file extensions page.
  for (const char* ext : {".inp", ".tmp", ".svd", ".dat", ".txt", ".tab", ".grf", ".lay", ".con", ".lin", ".cmt"})
    EXPECT_TRUE(page.contains(QLatin1String(ext))) << ext;
  for (const char* name : {"Air.inp", "comment.tmp", "RunModel", "MultiRun", "BloodPb", "BatchRun", "output.tmp",
                           "Version.txt", "ID,FAM,BLK,AGE,SOIL,DUST,WATER,AIR,OTHER,PBB,ABSSoilandABSDust"})
    EXPECT_TRUE(page.contains(QLatin1String(name))) << name;
}

TEST(HelpDocuments, SignificantFiguresPageStatesThePrintedPrecision) {
  const QString page = PageText(kExtraPages, 3);
  // The facts are written without spaces because the page text has every white space removed.
  for (const char* fact : {"threedecimals(\"%.3f\")", "bloodleadwithonedecimal", "predictedbloodlead(PRED)twodecimals",
                           "sixsignificantdigits"})
    EXPECT_TRUE(page.contains(QLatin1String(fact))) << fact;
}

TEST(HelpDocuments, ContactPageHasTheDisclaimersAddresses) {
  const QString page = PageText(kExtraPages, 4);
  // Each of the three address constants must appear on the contact page.
  for (const char* address : {kInfoSite, kSupportMail, kReportsSite})
    EXPECT_TRUE(page.contains(QLatin1String(address))) << address;
}

TEST(HelpDocuments, UserGuideCoversEverySubjectWithTheProgramsOwnLimits) {
  ASSERT_GT(PageCount(kGuide), 8);
  // The whole guide as a single string with no white space, for finding headings and facts.
  const QString all = Squeezed(Tool(QStringLiteral("pdftotext"), {kGuide, "-"}));
  for (const char* heading : {"1. What the model computes", "3. Inputs, medium by medium", "4. Runs and their results",
                              "5. Graphs", "6. The beginner wizard", "7. Batch runs", "Record layout",
                              "8. Site risk assessment and change comments"})
    EXPECT_TRUE(all.contains(Squeezed(heading))) << heading;
  // Limits the dialogs check, as a reader must find them.
  for (const char* fact : {"Outdoor soil lead concentration (µg/g)", "0 to 9100", "0 to 27000",
                           "GSD 1.6 1.3 to 1.8", "number of runs (2 to 7; default 7)", "(2 to 15; default 8)",
                           "Mother's blood lead concentration at childbirth (µg Pb/dL) 1.0 0 or more",
                           "4 AGE age (whole number, 1 to 84) months"})
    EXPECT_TRUE(all.contains(Squeezed(QString::fromUtf8(fact)))) << fact;
}

// The guide lists each default input file with as many numbers as the
// program reads from it, and the extra pages name the write test's file as
// the program makes it.
TEST(HelpDocuments, DocumentsNameTheProgramsFilesAsItReadsAndMakesThem) {
  const QString all = Squeezed(Tool(QStringLiteral("pdftotext"), {kGuide, "-"}));
  for (const MediumLayout* file :
       {&kAirFile, &kDietFile, &kGiBioFile, &kMaternalFile, &kOtherFile, &kSoilFile, &kWaterFile, &kMultiFile}) {
    // Builds the name followed by ".inp(" and the file's Numbers() count, so a file named X that
    // reads 5 numbers must appear as "X.inp(5)".
    const QString entry = QStringLiteral("%1.inp(%2)").arg(QLatin1String(file->name)).arg(file->Numbers());
    EXPECT_TRUE(all.contains(entry)) << entry.toStdString();
  }
  // Looks for a name of the form ".Test.tmp.<digits>-<digits>.part" on the file extensions page.
  const QRegularExpressionMatch testFile =
      QRegularExpression(QStringLiteral("\\.Test\\.tmp\\.[0-9]+-[0-9]+\\.part")).match(PageText(kExtraPages, 2));
  ASSERT_TRUE(testFile.hasMatch());
  // The name found must be one the program itself accepts as a temporary file for Test.tmp.
  EXPECT_TRUE(plat::IsTempFileNameFor(testFile.captured(0).toStdString(), "Test.tmp")) << testFile.captured(0).toStdString();
}

// The guide's tables of the probability graph options and of the soil search
// give the values those dialogs open with, and nothing the graph dialog lacks.
TEST(HelpDocuments, UserGuideGivesTheValuesTheGraphAndSearchDialogsOpenWith) {
  const QString all = Squeezed(Tool(QStringLiteral("pdftotext"), {kGuide, "-"}));
  // The section under a heading; the heading's line in the contents, whose next
  // line is the next heading, is the shorter one.
  const auto section = [&all](const char* from, const char* to) {
    // The heading can appear both in the contents and in the body, so every occurrence is tried.
    const QString heading = Squeezed(QString::fromUtf8(from)), next = Squeezed(QString::fromUtf8(to));
    QString longest;
    for (qsizetype start = all.indexOf(heading); start >= 0; start = all.indexOf(heading, start + 1)) {
      const qsizetype end = all.indexOf(next, start);
      // Each occurrence runs up to the next occurrence of the closing heading after it, and the
      // longest span is kept; the contents line spans only to the next line, so the body section
      // wins, and the result is empty if no span is found.
      if (end >= 0 && end - start > longest.size()) longest = all.mid(start, end - start);
    }
    return longest;
  };
  // Default-constructed dialogs hold the values they open with.
  const CProbDlg graph;
  const FindSoilConc search;
  const struct {
    QString text;
    double cutoff, gsd;
    std::string age;
  } tables[] = {
      {section("Cutoff, GSD and comment", "Printing graphs"), graph.m_fCutoff, graph.m_fGSD, graph.m_strAgeRange},
      {section("Find soil Pb concentration", "Renaming results"), search.m_dCutoff, search.m_dGsd, search.m_strAgeGroup},
  };
  for (const auto& t : tables) {
    ASSERT_FALSE(t.text.isEmpty());
    EXPECT_TRUE(t.text.contains(QStringLiteral("Cutoff(µg/dL)%1").arg(t.cutoff, 0, 'g', 6))) << t.text.toStdString();
    // The GSD is printed with up to six significant digits and followed by its range, so 1.6 must
    // appear as "GSD1.61.3to1.8".
    EXPECT_TRUE(t.text.contains("GSD" + QString::number(t.gsd, 'g', 6) + "1.3to1.8")) << t.text.toStdString();
    // The age text is squeezed too, to match the text with its white space removed.
    EXPECT_TRUE(t.text.contains(Squeezed(QString::fromStdString(t.age)))) << t.age;
  }
  // The guide's graph options section must not offer an option the dialog does not have.
  EXPECT_FALSE(tables[0].text.contains(QLatin1String("Scalingofthex-axis"))) << "the dialog offers no scaling";
}

int RunFindOnScreen();  // test_viewer.cpp: the viewer on a real screen, as a process of its own

int main(int argc, char** argv) {
  // Only a single --child-find argument selects the child; in that mode gtest is not initialized,
  // so its flags are not parsed.
  const bool findOnScreen = argc == 2 && std::string(argv[1]) == "--child-find";
  if (!findOnScreen) testing::InitGoogleTest(&argc, argv);
  // An overwrite flag of 0 keeps any platform already set in the environment and otherwise chooses
  // offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The application is created in both modes, before either the child or the tests run.
  QApplication app(argc, argv);
  if (findOnScreen) return RunFindOnScreen();
  return RUN_ALL_TESTS();
}
