// What the soil/dust, multiple source, maternal and alternate-source dialogs
// share: OK writes the working file, the first failing rule keeps the dialog
// open, Reset deletes the working file, the comment prompt in Site Risk
// Assessment; and the multiple source dialog's own handlers.
#include <QPixmap>
#include <QPushButton>

#include <cstdlib>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/mediadialogs_b/dialog_fixture.h"
#include "tests/support/qttestmain.h"

namespace {

// Pairs the caption that WhenModal waits for with a function that runs the dialog and returns
// DoModal's result.
struct Opener {
  const char* caption;
  std::function<int()> open;
};

// Each opener builds a temporary dialog, so every call starts from what is on disk.
const Opener kMaternal{"Maternal Data", [] { return CMaternal().DoModal(); }};
const Opener kOther{"Alternate Source Data", [] { return COther().DoModal(); }};
const Opener kSoil{"Site Specific Soil Dust Data", [] { return CSoil2().DoModal(); }};
// The analysis takes the soil values in memory, which the soil medium reads.
const Opener kMulti{"Multiple Source Analysis", [] {
                      // Kept alive until CMulti's DoModal returns.
                      CSoil2 soil;
                      return CMulti().DoModal();
                    }};

// n bare line ends, the leading lines of the expected files; Blank(2) gives "\r\n\r\n".
std::string Blank(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

// Each value followed by CRLF; {"2.5"} gives "2.5\r\n".
std::string Values(std::initializer_list<const char*> values) {
  std::string s;
  for (const char* v : values) (s += v) += "\r\n";
  return s;
}

// The 24 values that follow the weighting in Soil.tmp when they are left as shipped: seven 150s,
// seven 200s, seven fractions, then 150, 200, 150.
const std::string kSoilTail = Values({"150", "150", "150", "150", "150", "150", "150", "200", "200", "200", "200",
                                      "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09",
                                      "0.085", "150", "200", "150"});

TEST(MediaDialogs, OkWritesTheTypedValueIntoTheWorkingFile) {
  struct Case {
    Opener opener;
    int edit;
    const char* text;
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      {kMaternal, CMaternal::IDC_MATERNAL_PBB, "2.5", "Maternal.tmp", Blank(2) + Values({"2.5"})},
      {kOther, COther::IDC_INTAKE_FIRST + 2, "3.5", "Other.tmp",
       Blank(2) + Values({"0", "0", "3.5", "0", "0", "0", "0"})},
      {kSoil, CSoil2::IDC_WEIGHTING, "50", "Soil.tmp", Blank(3) + Values({"0", "0", "50"}) + kSoilTail},
      // Household dust 0.5 x 200 (soil) + 100 x 0.1 (air) = 110.
      {kMulti, CMulti::IDC_SOIL_CONTRIBUTION, "0.5", "Multi.tmp",
       Blank(2) + Values({"0", "0.5", "100", "110", "1", "1200", "0", "200", "0", "200", "0", "200", "0", "1200",
                          "0"})},
  };
  // A fresh folder per case, so the expected file is compared whole against what this one OK
  // wrote.
  for (const Case& c : cases) {
    DialogFolder f;
    WhenModal(c.opener.caption, [&](Window& w) {
      Type(w, c.edit, c.text);
      // Button 1 accepts, and DoModal then returns IDOK.
      Click(w, 1);
    });
    EXPECT_EQ(c.opener.open(), CDialog::IDOK) << c.file;
    EXPECT_EQ(f.Read(c.file), c.expected) << c.file;
  }
}

// Once the message is answered the refused field has the keyboard with its text
// selected, wherever the focus was when OK was pressed.
TEST(MediaDialogs, FirstFailingRuleIsShownUnderTheMediumsTitleAndTheDialogStaysOpen) {
  struct Case {
    Opener opener;
    int edit;
    const char* text;
    const char* title;
    const char* message;
    const char* file;
  };
  // Each case puts one value just outside its range, so the message must be that rule's message
  // and no earlier rule may fire.
  const Case cases[] = {
      {kMaternal, CMaternal::IDC_MATERNAL_PBB, "-0.1", "Maternal Data Entry Error",
       "The maternal concentration may not be less than 0.000", "Maternal.tmp"},
      {kOther, COther::IDC_INTAKE_FIRST + 3, "-1", "Alternate Data Entry Error",
       "Alternate intake may not be less than 0.0\nfor age range 3 to 4 year(s)", "Other.tmp"},
      {kSoil, CSoil2::IDC_WEIGHTING, "100.5", "Soil/Dust Data Entry Error",
       "The soil/dust weight factor may not be\ngreater than 100.0 or less than 0", "Soil.tmp"},
      {kMulti, CMulti::IDC_SOIL_CONTRIBUTION, "1.5", "MSA Data Entry Error",
       "The contribution of soil lead may not be\ngreater than 1.000 or less than 0.000\n", "Multi.tmp"},
      {kSoil, CSoil2::IDC_INGESTION_FIRST + 5, "1.2", "Soil/Dust Data Entry Error",
       "Soil concentration may not be\ngreater than 1.000 \xB5g/g or less than 0.0\nfor age range 5 to 6 year(s)",
       "Soil.tmp"},
      {{"Air Data", [] { return CAir().DoModal(); }}, CAir::kLungIds[2], "101", "Air Data Entry Error",
       "The lung absorption (%) for age range\n\t2 to 3 year(s)\nmay not exceed 100.000 or be less than 0.000",
       "Air.tmp"},
      {{"Drinking Water Data", [] { return CWater().DoModal(); }}, CWater::IDC_CONCENTRATION, "-3",
       "Water Data Entry Error", "The lead concentration in drinking water\nmay not be less than 0.000", "Water.tmp"},
      {{"Dietary Data", [] { return CDiet().DoModal(); }}, CDiet::kIntakeIds[1], "-1", "Dietary Data Entry Error",
       "Negative dietary intake for age range\n\t1 to 2 year(s)", "Diet.tmp"},
  };
  for (const Case& c : cases) {
    DialogFolder f;
    bool open = false;
    WhenModal(c.opener.caption, [&](Window& w) {
      Type(w, c.edit, c.text);
      // Focus is put on button 1 first, so the check after the click shows that the dialog itself
      // moves the keyboard back to the refused edit.
      w.Control(1)->setFocus();
      Click(w, 1);
      // The click runs the handler at once and the message box only goes to the folder's services,
      // so visibility right after the click tells whether OK closed the dialog.
      open = w.isVisible();
      EXPECT_EQ(f.LastMessage(), std::make_pair(std::string(c.title), std::string(c.message)));
      EXPECT_EQ(w.focusWidget(), EditOf(w, c.edit)) << c.message;
      EXPECT_EQ(EditOf(w, c.edit)->selectedText().toStdString(), c.text) << c.message;
      w.reject();
    });
    // The dialog ends only through the test's reject, so the result is IDCANCEL and the refused
    // value was never written.
    EXPECT_EQ(c.opener.open(), CDialog::IDCANCEL);
    EXPECT_TRUE(open) << c.title;
    EXPECT_FALSE(f.Exists(c.file)) << c.title;
  }
}

TEST(MediaDialogs, TextThatIsNoNumberIsRefusedAndNothingIsWritten) {
  struct Case {
    Opener opener;
    int edit;
    const char* file;
  };
  // The ingestion rates and the shares are kept as texts: they are refused too.
  const Case cases[] = {{kMaternal, CMaternal::IDC_MATERNAL_PBB, "Maternal.tmp"},
                        {kOther, COther::IDC_INTAKE_FIRST + 6, "Other.tmp"},
                        {kSoil, CSoil2::IDC_INGESTION_FIRST + 1, "Soil.tmp"},
                        {kMulti, CMulti::IDC_HOUSEHOLD_PERCENT + 1, "Multi.tmp"}};
  for (const Case& c : cases) {
    DialogFolder f;
    bool open = false;
    WhenModal(c.opener.caption, [&](Window& w) {
      // Enabled by hand, so the typing reaches the edit even if the dialog opened it disabled.
      EditOf(w, c.edit)->setEnabled(true);
      Type(w, c.edit, "1O");
      Click(w, 1);
      open = w.isVisible();
      EXPECT_EQ(f.LastMessage().second, "Please enter a number.");
      w.reject();
    });
    // The result is not checked; the reject above ends the dialog.
    c.opener.open();
    EXPECT_TRUE(open) << c.file;
    EXPECT_FALSE(f.Exists(c.file)) << c.file;
  }
}

TEST(MediaDialogs, ResetDeletesTheWorkingFilesAndTheNextOpeningShowsTheDefaults) {
  struct Case {
    Opener opener;
    std::vector<std::pair<const char*, std::string>> files;
    int edit;
    const char* before;
    const char* after;
  };
  // Each case starts from working files holding a non-default value (before) and expects the
  // shipped value (after) on the next opening. The soil case also writes Multi.tmp and expects the
  // reset to delete it.
  const Case cases[] = {
      {kMaternal, {{"Maternal.tmp", Blank(2) + Values({"7"})}}, CMaternal::IDC_MATERNAL_PBB, "7", "1"},
      {kOther, {{"Other.tmp", Blank(2) + Values({"5", "5", "5", "5", "5", "5", "5"})}}, COther::IDC_INTAKE_FIRST,
       "5", "0"},
      {kSoil,
       {{"Soil.tmp", Blank(3) + Values({"0", "0", "60"}) + kSoilTail}, {"Multi.tmp", ShippedDefault("Multi")}},
       CSoil2::IDC_WEIGHTING,
       "60",
       "45"},
  };
  for (const Case& c : cases) {
    DialogFolder f;
    for (const auto& [name, bytes] : c.files) f.Write(name, bytes);
    WhenModal(c.opener.caption, [&](Window& w) {
      EXPECT_EQ(TextOf(w, c.edit), c.before);
      // Button 3 is the reset, and DoModal returns 3 for it.
      Click(w, 3);
    });
    EXPECT_EQ(c.opener.open(), 3);
    for (const auto& file : c.files) EXPECT_FALSE(f.Exists(file.first)) << file.first;
    // A second opening with the files gone, so the edit must show the shipped default.
    WhenModal(c.opener.caption, [&](Window& w) {
      EXPECT_EQ(TextOf(w, c.edit), c.after);
      w.reject();
    });
    c.opener.open();
  }
}

TEST(MediaDialogs, SiteRiskAssessmentAsksForACommentAndACancelKeepsTheDialogOpen) {
  struct Case {
    Opener opener;
    int edit;
    const char* text;
    const char* file;
    const char* title;
  };
  // The multiple source case types "-3" and still expects IDOK with no error message before the
  // prompt.
  const Case cases[] = {
      {kMaternal, CMaternal::IDC_MATERNAL_PBB, "1.1", "Maternal.tmp", "Maternal Data"},
      {kOther, COther::IDC_INTAKE_FIRST, "0.5", "Other.tmp", "Alternate Source Data"},
      {kSoil, CSoil2::IDC_WEIGHTING, "40", "Soil.tmp", "Soil/Dust Data"},
      {kMulti, CMulti::IDC_AIR_CONTRIBUTION, "-3", "Multi.tmp", "Multiple Source Analysis Data"},
  };
  for (const Case& c : cases) {
    DialogFolder f;
    g_nRunMode = kRunModeSiteRisk;
    // Answers are used in order: the first prompt is cancelled and the second gets "site value".
    f.Services().QueueCommentAnswer(std::nullopt);
    f.Services().QueueCommentAnswer(std::string("site value"));
    bool openAfterCancel = false, keptAfterCancel = true;
    WhenModal(c.opener.caption, [&](Window& w) {
      Type(w, c.edit, c.text);
      Click(w, 1);
      openAfterCancel = w.isVisible();
      // A change without its comment does not stand: no working file yet,
      // and only the title in the comment file.
      keptAfterCancel = f.Exists(c.file) || f.Read("comment.tmp") != std::string("\r\n# ") + c.title;
      Click(w, 1);  // validates again, sets the flag again, asks again
    });
    EXPECT_EQ(c.opener.open(), CDialog::IDOK) << c.title;
    EXPECT_TRUE(openAfterCancel) << c.title;
    EXPECT_FALSE(keptAfterCancel) << c.title;
    EXPECT_TRUE(f.Exists(c.file)) << c.title;
    EXPECT_EQ(f.Prompts(), 2) << c.title;
    // The heading from the cancelled attempt stays, so it appears twice before the answer.
    EXPECT_EQ(f.Read("comment.tmp"), std::string("\r\n# ") + c.title + "\r\n# " + c.title + "\r\nsite value")
        << c.title;
  }
  // DialogFolder's constructor sets Research mode, so this loop has no prompt.
  for (const Case& c : cases) {  // Research mode never asks
    DialogFolder f;
    WhenModal(c.opener.caption, [&](Window& w) {
      Type(w, c.edit, c.text);
      Click(w, 1);
    });
    EXPECT_EQ(c.opener.open(), CDialog::IDOK) << c.title;
    EXPECT_EQ(f.Prompts(), 0) << c.title;
  }
}

TEST(MediaDialogs, UnchangedValuesAskForNoCommentEvenInSiteRiskAssessment) {
  for (const Opener& o : {kMaternal, kOther, kMulti}) {
    DialogFolder f;
    g_nRunMode = kRunModeSiteRisk;
    WhenModal(o.caption, [](Window& w) {
      Click(w, 1);
      // Closes the dialog only if OK left it open; OK is still expected to have returned IDOK.
      if (w.isVisible()) w.reject();
    });
    EXPECT_EQ(o.open(), CDialog::IDOK) << o.caption;
    EXPECT_EQ(f.Prompts(), 0) << o.caption;
  }
  // The soil/dust dialog as shipped asks: its dust of 150 is off the comparison
  // value 200, and no built-in value has been remembered.
  DialogFolder f;
  // Clears what was remembered for soil, so the shipped dust of 150 counts as changed.
  ForgetRememberedSoilDefaults();
  g_nRunMode = kRunModeSiteRisk;
  // One answer queued for the single prompt expected.
  f.Services().QueueCommentAnswer(std::string("shipped dust"));
  WhenModal(kSoil.caption, [](Window& w) { Click(w, 1); });
  EXPECT_EQ(kSoil.open(), CDialog::IDOK);
  EXPECT_EQ(f.Prompts(), 1);
}

TEST(MediaDialogs, HelpButtonsOpenTheHelpViewer) {
  struct Case {
    Opener opener;
    int help;
  };
  for (const Case& c : {Case{kMaternal, 1382}, Case{kOther, 1384}, Case{kSoil, 1354}, Case{kMulti, 1377}}) {
    DialogFolder f;
    int launches = 0;
    WhenModal(c.opener.caption, [&](Window& w) {
      Click(w, c.help);
      // Counts the program launches recorded by the services; each help click must start exactly
      // one.
      for (const auto& call : f.Services().Calls())
        launches += call.kind == "StartProgram";
      w.reject();
    });
    c.opener.open();
    EXPECT_EQ(launches, 1) << c.opener.caption;
  }
}

TEST(MediaDialogs, GiBioButtonsShowTheGiDialog) {
  for (const Opener& o : {kOther, kSoil}) {
    DialogFolder f;
    bool giShown = false;
    WhenModal(o.caption, [&](Window& w) {
      // The GI dialog may show its information note first; close whatever comes.
      std::function<void(int)> closeUntilGi = [&](int tries) {
        QTimer::singleShot(5, [&, tries] {
          auto* m = dynamic_cast<Window*>(QApplication::activeModalWidget());
          if (m && m != &w && m->isVisible()) {
            if (m->windowTitle() == "GI Values/Bioavailability Information") giShown = true;
            m->reject();
          }
          if (!giShown && tries > 0) closeUntilGi(tries - 1);
        });
      };
      // Started before the click, because the click opens a nested modal and blocks until it
      // closes; the polling timers fire inside that nested loop.
      closeUntilGi(300);
      Click(w, 1055);
      w.reject();
    });
    o.open();
    EXPECT_TRUE(giShown) << o.caption;
  }
}

TEST(MultipleSourceDialog, OtherSourcesFollowTheChoiceAndTheSharesGiveTheHouseholdPercent) {
  DialogFolder f;
  WhenModal("Multiple Source Analysis", [&](Window& w) {
    // The twelve other-source controls, which the Yes/No choice turns on and off together.
    const std::vector<int> sources = {1124, 1125, 1126, 1127, 1128, 1129, 1131, 1132, 1133, 1134, 1135, 1136};
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(w.Control(CMulti::IDC_SOURCES_NO))->isChecked());
    EXPECT_FALSE(EnabledOf(w, 1132));
    Click(w, CMulti::IDC_SOURCES_YES);
    for (int id : sources) EXPECT_TRUE(EnabledOf(w, id)) << id;
    // With no shares entered the household percent is the whole, 100.000.
    EXPECT_EQ(TextOf(w, 1131), "100.000");

    Type(w, 1132, "10");
    // 100 - 10 = 90.000.
    EXPECT_EQ(TextOf(w, 1131), "90.000");
    // Over 100% together: a warning, and the household percent stays as the
    // "9" typed first left it.
    Type(w, 1136, "95");
    EXPECT_EQ(f.LastMessage(), std::make_pair(std::string("Multiple Source Analysis"),
                                              std::string("The total percent of fractions \nmay not be greater than 100%")));
    EXPECT_EQ(TextOf(w, 1131), "81.000");
    Type(w, 1136, "0");
    // 100 - 10 - 0 = 90.000 again.
    EXPECT_EQ(TextOf(w, 1131), "90.000");

    Click(w, CMulti::IDC_SOURCES_NO);
    for (int id : sources) EXPECT_FALSE(EnabledOf(w, id)) << id;
    Click(w, CMulti::IDC_SOURCES_YES);
    Click(w, 1);
  });
  CSoil2 soil;
  CMulti multi;
  EXPECT_EQ(multi.DoModal(), CDialog::IDOK);
  // With 10% occupational dust at 1200: 150 x 0.9 + 120 = 255 for every year.
  EXPECT_FLOAT_EQ(g_fMsaAverageDust, 255.0f);
  // The 90% and 10% shares are written as the fractions 0.9 and 0.1.
  EXPECT_EQ(f.Read("Multi.tmp"), Blank(2) + Values({"1", "0.7", "100", "150", "0.9", "1200", "0.1", "200", "0",
                                                    "200", "0", "200", "0", "1200", "0"}));
}

TEST(MultipleSourceDialog, AdviceNotesComeOnceAndNotWhileTheDialogFillsItsEdits) {
  DialogFolder f;
  WhenModal("Multiple Source Analysis", [&](Window& w) {
    // Filling the edits when the dialog opens raised no message.
    EXPECT_TRUE(f.Services().MessageTexts().empty());
    Type(w, CMulti::IDC_SOIL_CONTRIBUTION, "0.6");
    Click(w, CMulti::IDC_SOURCES_YES);
    Type(w, CMulti::IDC_OCCUPATIONAL_CONC, "1000");
    Type(w, CMulti::IDC_PAINT_CONC, "900");
    std::vector<std::string> titles;
    for (const auto& c : f.Services().Calls())
      if (c.kind == "MessageBox") titles.push_back(c.title);
    // Typing "0.6" takes three keystrokes but gives one note; the two concentrations add one note
    // each, with empty titles. That is three message boxes in all.
    EXPECT_EQ(titles, (std::vector<std::string>{"Contribution of Soil Lead", "", ""}));
    w.reject();
  });
  CSoil2 soil;
  CMulti().DoModal();
}

TEST(MaternalAndAlternateDialogs, HiddenInformationButtonsShowTheirTexts) {
  // No user reaches them (hidden and disabled); their handlers still answer.
  DialogFolder f;
  // The handlers are called directly without DoModal; only the title of the last message is
  // checked.
  CMaternal().OnInfoBloodLead();
  EXPECT_EQ(f.LastMessage().first, "Mother's Blood Lead Concentration");
  COther().OnInfoIntake();
  EXPECT_EQ(f.LastMessage().first, "Alternate Lead Intake");
}

}  // namespace

namespace {

}  // namespace

// Pictures for a person to look at (scripts/pictures.sh); nothing is checked.
void SaveMediaPicturesB(const QString& dir) {
  // One picture: the opener, the file name, and the edits to make before the grab.
  struct Shot {
    Opener opener;
    const char* file;
    std::function<void(Window&)> fill;
  };
  const Shot shots[] = {
      {kMaternal, "maternal.png", [](Window& w) { Type(w, CMaternal::IDC_MATERNAL_PBB, "1.5"); }},
      {kOther, "other.png", [](Window& w) { Type(w, COther::IDC_INTAKE_FIRST + 1, "2.25"); }},
      {kSoil, "soil.png",
       [](Window& w) {
         Click(w, CSoil2::IDC_SOIL_PER_YEAR);
         Click(w, CSoil2::IDC_DUST_MULTIPLE);
         Type(w, CSoil2::IDC_SOIL_FIRST + 2, "450");
       }},
      {kMulti, "multi.png",
       [](Window& w) {
         Click(w, CMulti::IDC_SOURCES_YES);
         Type(w, CMulti::IDC_HOUSEHOLD_PERCENT + 5, "12.5");
       }},
  };
  for (const Shot& s : shots) {
    DialogFolder f;
    WhenModal(s.opener.caption, [&](Window& w) {
      s.fill(w);
      // Grabs the window as it looks after fill ran.
      w.grab().save(dir + "/" + s.file);
      // Rejected, so nothing the picture typed is saved.
      w.reject();
    });
    s.opener.open();
  }
}

// Static initialization runs RegisterPictureMaker at program start; the bool only gives that call
// somewhere to run.
static const bool kPicturesMade = RegisterPictureMaker(&SaveMediaPicturesB);
