#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "appicon/appicon.h"
#include "engine/appshell.h"
#include "engine/genbase.h"
#include "helpviewer/helpviewer.h"

namespace {

const QString kExtraPages = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOWinHelpExtraPages.pdf");

}  // namespace

// The launchers look for the viewer and the documents in the program folder by
// these names; the build must put them there.
TEST(HelpViewer, ProgramFolderHoldsWhatTheLaunchersStart) {
  const QDir folder(QStringLiteral(VARDO_PROGRAM_DIR));
  const QFileInfo viewer(folder.filePath(QString::fromLatin1(help::kViewer)));
  EXPECT_TRUE(viewer.isFile() && viewer.isExecutable()) << help::kViewer;
  for (const char* document : {help::kMainDocument, help::kExtraPages})
    EXPECT_TRUE(folder.exists(QString::fromLatin1(document))) << document;
}

// Start-up makes the whole text of the version file the main window's title and
// the About box's version text: one line, naming the model's version and build.
TEST(HelpViewer, ProgramFolderHoldsTheVersionText) {
  std::ifstream in(VARDO_PROGRAM_DIR "/Version.txt", std::ios::binary);
  ASSERT_TRUE(in) << "Version.txt";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "VARDO Lead Model Version " + g_strVersion + " " + g_strBuild);
}

TEST(HelpViewer, CommandLineIsAnOptionalPageThenTheFile) {
  struct Case {
    QStringList args;
    int page;
    QString file;
    bool error;
  };
  const Case cases[] = {
      {{"VARDOwinHelp.pdf"}, 1, "VARDOwinHelp.pdf", false},
      {{"-page", "3", "VARDOWinHelpExtraPages.pdf"}, 3, "VARDOWinHelpExtraPages.pdf", false},
      {{"-page", "2", "My Help.pdf"}, 2, "My Help.pdf", false},
      {{"-page", "x", "a.pdf"}, 1, "", true},
      {{"-page", "0", "a.pdf"}, 0, "", true},
      {{"-page", "2"}, 2, "", true},
      {{"-page"}, 1, "", true},
      {{}, 1, "", true},
  };
  for (const Case& c : cases) {
    const helpview::Arguments a = helpview::ParseArguments(c.args);
    EXPECT_EQ(a.error.isEmpty(), !c.error) << c.args.join(' ').toStdString();
    if (!c.error) {
      EXPECT_EQ(a.page, c.page);
      EXPECT_EQ(a.file, c.file);
    }
  }
}

TEST(HelpViewer, OpensAtTheGivenPageAndPages) {
  helpview::ViewerWindow w;
  QString error;
  ASSERT_TRUE(w.Open(kExtraPages, 2, &error)) << error.toStdString();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.PageCount(), 4);
  EXPECT_EQ(w.CurrentPage(), 2);
  EXPECT_TRUE(w.Document()->getAllText(w.CurrentPage() - 1).text().startsWith("File Extensions"));
  EXPECT_TRUE(w.windowTitle().contains("VARDOWinHelpExtraPages.pdf"));

  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.CurrentPage(), 3);
  QTest::keyClick(&w, Qt::Key_End);
  EXPECT_EQ(w.CurrentPage(), 4);
  QTest::keyClick(&w, Qt::Key_PageDown);  // stays on the last page
  EXPECT_EQ(w.CurrentPage(), 4);
  QTest::keyClick(&w, Qt::Key_Home);
  EXPECT_EQ(w.CurrentPage(), 1);

  w.SetZoom(1.0);
  QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w.Zoom(), 1.25);
  QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(w.Zoom(), 0.8, 1e-9);
}

TEST(HelpViewer, PageBeyondTheDocumentShowsTheLastPage) {
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(kExtraPages, 9, nullptr));
  EXPECT_EQ(w.CurrentPage(), 4);
}

TEST(HelpViewer, MissingOrUnreadableDocumentIsRefusedWithItsReason) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("VARDOwinHelp.pdf");
  const QString notPdf = dir.filePath("notes.pdf");
  std::ofstream(notPdf.toStdString()) << "not a PDF at all";
  struct Case {
    QString path;
    const char* reason;
  };
  for (const Case& c : {Case{missing, "cannot be found"}, Case{notPdf, "cannot be read"}, Case{dir.path(), "cannot be read"}}) {
    helpview::ViewerWindow w;
    QString error;
    EXPECT_FALSE(w.Open(c.path, 1, &error));
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
    EXPECT_EQ(w.PageCount(), 0);
    EXPECT_EQ(w.CurrentPage(), 0);
  }
}

TEST(HelpViewer, ProgramReportsAMissingFileAndEnds) {
  QString shown;
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  EXPECT_EQ(helpview::Run({"-page", "4", "/nonexistent/VARDOWinHelpExtraPages.pdf"}), 1);
  EXPECT_TRUE(shown.contains("cannot be found")) << shown.toStdString();
}

TEST(HelpViewer, ProgramShowsTheDocumentAndEndsCleanlyWhenClosed) {
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<helpview::ViewerWindow*>(w)) {
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->CurrentPage(), 3);
        // The program's own icon, not the toolkit's default.
        EXPECT_EQ(viewer->windowIcon().pixmap(32, 32).toImage(), ApplicationIcon().pixmap(32, 32).toImage());
        viewer->close();
      }
  });
  EXPECT_EQ(helpview::Run({"-page", "3", kExtraPages}), 0);
}
