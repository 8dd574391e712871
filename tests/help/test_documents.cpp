#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startupdialogs.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "runs/findsoilconc.h"
#include "views/probdlg.h"

namespace {

const QString kExtraPages = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOWinHelpExtraPages.pdf");
const QString kGuide = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOwinHelp.pdf");

QString Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Line breaks fall anywhere in running text; compare without any white space.
QString Squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s+"))); }

QString PageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return Squeezed(Tool(QStringLiteral("pdftotext"), {"-f", n, "-l", n, pdf, "-"}));
}

// A menu text as the user reads it: no mnemonic marks, no accelerator.
QString Shown(const std::string& text) {
  QString s = QString::fromLatin1(text.c_str()).section('\t', 0, 0);
  return Squeezed(s.remove('&'));
}

void CollectTexts(const std::vector<res::MenuItem>& items, QStringList& out) {
  for (const res::MenuItem& item : items) {
    if (item.text.empty()) continue;  // separator
    out << Shown(item.text);
    CollectTexts(item.items, out);
  }
}

int PageCount(const QString& pdf) {
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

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
  ASSERT_GT(texts.size(), 40);
  for (const QString& text : texts) EXPECT_TRUE(page.contains(text)) << text.toStdString();
}

TEST(HelpDocuments, FileExtensionPageNamesEveryFileTheProgramReadsOrWrites) {
  const QString page = PageText(kExtraPages, 2);
  for (const char* ext : {".inp", ".tmp", ".svd", ".dat", ".txt", ".tab", ".grf", ".lay", ".con", ".lin", ".cmt"})
    EXPECT_TRUE(page.contains(QLatin1String(ext))) << ext;
  for (const char* name : {"Air.inp", "comment.tmp", "RunModel", "MultiRun", "BloodPb", "BatchRun", "output.tmp",
                           "Version.txt", "ID,FAM,BLK,AGE,SOIL,DUST,WATER,AIR,OTHER,PBB,ABSSoilandABSDust"})
    EXPECT_TRUE(page.contains(QLatin1String(name))) << name;
}

TEST(HelpDocuments, SignificantFiguresPageStatesThePrintedPrecision) {
  const QString page = PageText(kExtraPages, 3);
  for (const char* fact : {"threedecimals(\"%.3f\")", "bloodleadwithonedecimal", "predictedbloodlead(PRED)twodecimals",
                           "sixsignificantdigits"})
    EXPECT_TRUE(page.contains(QLatin1String(fact))) << fact;
}

TEST(HelpDocuments, ContactPageHasTheDisclaimersAddresses) {
  const QString page = PageText(kExtraPages, 4);
  for (const char* address : {kInfoSite, kSupportMail, kReportsSite})
    EXPECT_TRUE(page.contains(QLatin1String(address))) << address;
}

TEST(HelpDocuments, UserGuideCoversEverySubjectWithTheProgramsOwnLimits) {
  ASSERT_GT(PageCount(kGuide), 8);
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

// The guide's tables of the probability graph options and of the soil search
// give the values those dialogs open with, and nothing the graph dialog lacks.
TEST(HelpDocuments, UserGuideGivesTheValuesTheGraphAndSearchDialogsOpenWith) {
  const QString all = Squeezed(Tool(QStringLiteral("pdftotext"), {kGuide, "-"}));
  const auto section = [&all](const char* from, const char* to) {
    const qsizetype start = all.indexOf(Squeezed(QString::fromUtf8(from)));
    const qsizetype end = all.indexOf(Squeezed(QString::fromUtf8(to)), start);
    return start < 0 || end < 0 ? QString() : all.mid(start, end - start);
  };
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
    EXPECT_TRUE(t.text.contains("GSD" + QString::number(t.gsd, 'g', 6) + "1.3to1.8")) << t.text.toStdString();
    EXPECT_TRUE(t.text.contains(Squeezed(QString::fromStdString(t.age)))) << t.age;
  }
  EXPECT_FALSE(tables[0].text.contains(QLatin1String("Scalingofthex-axis"))) << "the dialog offers no scaling";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
