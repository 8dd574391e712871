// The Parameter Input commands of these media and "Reset All Parameters".
#include <QEventLoop>

#include "app/inputcommands.h"
#include "app/vardowinapp.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "resources/ids.h"
#include "tests/mediadialogs_b/dialog_fixture.h"

namespace {

using namespace res;

// WhenModal is set up before the command runs, because the command blocks in the dialog's modal
// loop until the callback rejects it.
TEST(InputCommands, MenuItemsAndToolbarButtonsOpenTheirDialogs) {
  struct Case {
    int id;
    const char* caption;
  };
  const Case cases[] = {{ID_SOIL_DATA, "Site Specific Soil Dust Data"}, {ID_TB_SOIL, "Site Specific Soil Dust Data"},
                        {ID_MATERNAL_DATA, "Maternal Data"},            {ID_TB_MATERNAL, "Maternal Data"},
                        {ID_OTHER_DATA, "Alternate Source Data"},       {ID_TB_OTHER, "Alternate Source Data"}};
  for (const Case& c : cases) {
    // A fresh folder per case, so each command finds the shipped files.
    DialogFolder f;
    bool shown = false;
    WhenModal(c.caption, [&](Window& w) {
      shown = true;
      w.reject();
    });
    EXPECT_TRUE(HasInputCommand(c.id));
    EXPECT_TRUE(RunInputCommand(c.id));
    EXPECT_TRUE(shown) << c.id;
  }
}

// The recorded calls are copied at the moment the dialog is up. Exactly one entry, the notice,
// shows that it came before the dialog and that nothing else came before it.
TEST(InputCommands, AlternateSourceNoticeComesBeforeItsDialog) {
  DialogFolder f;
  std::vector<plat::ScriptedServices::Record> before;
  WhenModal("Alternate Source Data", [&](Window& w) {
    before = f.Services().Calls();
    w.reject();
  });
  RunInputCommand(ID_OTHER_DATA);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].title, "Alternate Source Intake");
  EXPECT_EQ(before[0].text,
            "If you change the alternate source intake,\nremember to change the Alternate Source Absorption\n"
            "Percent on the GI/Bioavailability data entry screen.\n\nIts default value is 0.0% which must be "
            "changed\nif intakes are not 0.0.");
  EXPECT_EQ(before[0].flags, plat::MB_OK);
}

// Every medium's working file, the comment file and VARDOwin.tmp are given non-default content,
// and the dust average is set to 7. The reset must then restore each medium from its shipped
// default, delete the other two files, set the average back to 150 and give one message.
TEST(ResetAllParameters, PurgesAndRewritesEveryWorkingFileFromItsDefault) {
  DialogFolder f;
  CVARDOwinApp app;  // its purge
  for (const char* m : kMediumNames) f.Write(std::string(m) + ".tmp", "\r\n\r\n-1\r\n");
  f.Write("comment.tmp", "\r\n# Air Data\r\nwhy");
  f.Write("VARDOwin.tmp", "x");
  g_fMsaAverageDust = 7;
  EXPECT_TRUE(app.OnCommand(ID_TB_RESET));
  for (const char* m : kMediumNames) EXPECT_EQ(f.Read(std::string(m) + ".tmp"), ShippedDefault(m)) << m;
  EXPECT_FALSE(f.Exists("comment.tmp"));
  EXPECT_FALSE(f.Exists("VARDOwin.tmp"));
  EXPECT_FLOAT_EQ(g_fMsaAverageDust, 150.0f);
  EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{"Parameters have been reset to default values!"});
}

// A default file that cannot be read: that medium is not reset and keeps its
// working file as it was, the message names it, and nothing claims success.
// The other media are reset and nothing put aside is left behind.
TEST(ResetAllParameters, AMediumWhoseDefaultsCannotBeReadIsNamedAndKeepsItsValues) {
  // Run twice, so the failing medium is checked both when it has a working file and when it has
  // none.
  for (const bool working : {true, false}) {
    SCOPED_TRACE(working ? "with a working file" : "without one");
    DialogFolder f;
    CVARDOwinApp app;
    // The first word of the diet default file is not a whole number, so reading the diet defaults
    // fails.
    f.Write("Input/Diet.inp", "unreadable text");
    const std::string diet = Lines(3, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "9.99", "1.96", "2.13", "2.04",
                                       "1.95", "2.05", "2.22"});
    if (working) f.Write("Diet.tmp", diet);
    f.Write("Maternal.tmp", Lines(2, {"7"}));
    g_fMsaAverageDust = 7;
    EXPECT_TRUE(app.OnCommand(ID_RESET_PARAMETERS));
    // Two messages in order: the I/O error with the file's path and the parse failure, then the
    // summary that lists the medium by its dialog's name.
    EXPECT_EQ(f.Services().MessageTexts(),
              (std::vector<std::string>{"I/O Error: \n\tUnable Read from Diet Input File!\n\n" +
                                            f.Path("Input/Diet.inp") +
                                            "\nNumber 1 of the file must be a whole number: \"unreadable\".",
                                        "These inputs were not reset, because their default values could not be "
                                        "read:\n\n\tDietary Data\n\nThey keep the values they had. All other inputs "
                                        "have been reset to default values."}));
    // The reset neither creates nor removes Diet.tmp: it exists afterwards only if it existed
    // before.
    EXPECT_EQ(f.Exists("Diet.tmp"), working);
    if (working) {
      EXPECT_EQ(f.Read("Diet.tmp"), diet);
    }
    for (const char* m : kMediumNames) {
      if (std::string(m) == "Diet") continue;
      EXPECT_EQ(f.Read(std::string(m) + ".tmp"), ShippedDefault(m)) << m;
    }
    EXPECT_FLOAT_EQ(g_fMsaAverageDust, 150.0f);
    // Any entry in the program folder whose name starts with a dot counts as left behind.
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(f.Path("")))
      if (e.path().filename().string().front() == '.') entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{}) << "left behind";
  }
}

TEST(ResetAllParameters, AWorkingFileThatCannotBeWrittenEndsTheProgramWithCodeMinus2) {
  DialogFolder f;
  CVARDOwinApp app;
  // A folder in the place of "Water.tmp": neither removed nor written, even as root.
  std::filesystem::create_directories(f.Path("Water.tmp/kept"));
  // The command runs inside the event loop, because this failure ends the program through the
  // application's exit code, which exec() returns as -2.
  QTimer::singleShot(0, [&app] { app.OnCommand(ID_RESET_PARAMETERS); });
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // never hang
  EXPECT_EQ(QCoreApplication::exec(), -2);
  const auto [title, text] = f.LastMessage();
  EXPECT_EQ(text, "I/O Error: Unable to Reset Data from Input File!");
  bool errorIcon = false;
  // The message with that text must carry the error icon; only the icon bits of its flags are
  // compared.
  for (const auto& c : f.Services().Calls())
    if (c.text == text) errorIcon = (c.flags & plat::MB_ICONMASK) == plat::MB_ICONERROR;
  EXPECT_TRUE(errorIcon);
  // The media before and after the failed one were still written.
  EXPECT_EQ(f.Read("Air.tmp"), ShippedDefault("Air"));
  EXPECT_EQ(f.Read("Multi.tmp"), ShippedDefault("Multi"));
}

}  // namespace
