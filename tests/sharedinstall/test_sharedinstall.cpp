// A shared install, as its other users could attack it: the program folder,
// Input/ and Output/ writable by a group or by everyone. Where the machine
// allows (root, setpriv) the program runs as a real user (41001) and the files
// are planted by another (41002), both in group 41000; elsewhere such a test
// says why it is skipped.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "platform/core/installfolders.h"
#include "runs/batchfile.h"
#include "tests/support/process.h"
#include "tests/support/programfolder.h"
#include "tests/support/realusers.h"
#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using realusers::kGroup;
using realusers::kOther;
using realusers::kUser;

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(mode));
  return text;
}

bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs args through a shell that merges the error stream into the output.
Ran RunMerged(std::vector<std::string> args, const std::string& folder = {}) {
  args.insert(args.begin(), {"sh", "-c", "exec \"$@\" 2>&1", "sh"});
  return RunProcess(args, folder);
}

// A folder the two users can reach: the test's own folder is made
// searchable, the program folder inside it has the mode given.
class SharedRoot : public TempFolder {
public:
  SharedRoot() : TempFolder("vardo-shared") { ::chmod(Root().c_str(), 0755); }
};

// ---------------------------------------------------------------------------
// Qt's plugins and qt.conf: never from the program folder.

// The programs copied into a folder of their own (a link would lead Qt back
// to the build's folder), with a second folder for what another user plants.
class PluginFolder : public SharedRoot {
public:
  explicit PluginFolder(mode_t mode = 0755) {
    fs::create_directories(Path("prog"));
    fs::create_directories(Path("theirs/platforms"));
    for (const char* program : {"VARDOwin", "VARDOhelp"})
      fs::copy_file(fs::path(VARDO_PROGRAM_DIR) / program, Path(std::string("prog/") + program));
    fs::copy_file(VARDO_PROBE_PLUGIN, Path("theirs/platforms/libprobe.so"));
    ::chmod(Path("prog").c_str(), mode);
    ::chmod(Path("theirs").c_str(), 0755);
  }
  std::string Mark() const { return Path("mark"); }
  // Starts program on the probe's platform: Qt either finds the probe, and
  // loads it, or ends at once saying no such platform is there.
  Ran Start(const std::string& program, const std::vector<std::string>& runAs = {},
            const std::vector<std::string>& env = {}) const {
    std::vector<std::string> args = runAs;
    args.insert(args.end(), {"env", "QT_QPA_PLATFORM=vardoprobe", "VARDO_PROBE_MARK=" + Mark()});
    args.insert(args.end(), env.begin(), env.end());
    args.push_back(Path("prog/" + program));
    return RunMerged(args, Path(""));
  }
};

// What another user can put in the program folder: the probe in a plugin
// folder of Qt's, or a qt.conf naming a plugin folder of theirs.
struct Plant {
  const char* what;
  std::function<void(const PluginFolder&)> place;
};

std::vector<Plant> Plants() {
  const auto conf = [](const char* name) {
    return [name](const PluginFolder& f) {
      WriteFile(f.Path(std::string("prog/") + name), "[Paths]\nPlugins=" + f.Path("theirs") + "\nPrefix=" + f.Path("theirs") + "\n");
    };
  };
  return {
      {"a platform plugin in the program folder",
       [](const PluginFolder& f) {
         fs::create_directories(f.Path("prog/platforms"));
         fs::copy_file(VARDO_PROBE_PLUGIN, f.Path("prog/platforms/libprobe.so"));
       }},
      {"qt.conf naming another folder", conf("qt.conf")},
      {"qt6.conf naming another folder", conf("qt6.conf")},
  };
}

// The probe does run where Qt is really told to look: the user's own choice of
// a plugin folder is still followed, so a probe never loaded below was never
// looked for.
TEST(QtPlugins, TheProbeRunsWhereTheUserPointsQt) {
  for (const char* program : {"VARDOwin", "VARDOhelp"}) {
    SCOPED_TRACE(program);
    PluginFolder f;
    f.Start(program, {}, {"QT_QPA_PLATFORM_PLUGIN_PATH=" + f.Path("theirs/platforms")});
    EXPECT_EQ(ReadFile(f.Mark()), "loaded\n");
  }
}

TEST(QtPlugins, NeitherProgramTakesPluginsOrQtConfFromItsFolder) {
  for (const Plant& plant : Plants())
    for (const char* program : {"VARDOwin", "VARDOhelp"}) {
      SCOPED_TRACE(std::string(program) + ": " + plant.what);
      PluginFolder f;
      plant.place(f);
      const Ran ran = f.Start(program);
      EXPECT_FALSE(Exists(f.Mark())) << ran.out;
      EXPECT_NE(ran.out.find("vardoprobe"), std::string::npos) << "the start did not get as far as the plugins:\n"
                                                                << ran.out;
    }
}

// The same with real users: the other user plants them in a folder of mode
// 1777 or 2775, the user starts the program.
TEST(QtPlugins, AnotherUsersPluginsNeverRunAsTheUser) {
  if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  for (const mode_t mode : {01777, 02775})
    for (const Plant& plant : Plants())
      for (const char* program : {"VARDOwin", "VARDOhelp"}) {
        SCOPED_TRACE(std::string(program) + ": " + plant.what + (mode == 01777 ? " (1777)" : " (2775)"));
        PluginFolder f;
        ASSERT_TRUE(realusers::OwnedFolder(f.Path(""), 0, 01777));
        ASSERT_TRUE(realusers::OwnedFolder(f.Path("prog"), 0, mode));
        plant.place(f);
        for (const char* theirs : {"prog/platforms", "prog/platforms/libprobe.so", "prog/qt.conf", "prog/qt6.conf",
                                   "theirs", "theirs/platforms", "theirs/platforms/libprobe.so"})
          if (Exists(f.Path(theirs))) {
            ASSERT_TRUE(realusers::Give(f.Path(theirs), kOther, 0755)) << theirs;
          }
        const Ran ran = f.Start(program, realusers::As(kUser, {}));
        EXPECT_FALSE(Exists(f.Mark())) << ran.out;
        EXPECT_NE(ran.out.find("vardoprobe"), std::string::npos) << ran.out;
      }
}

// ---------------------------------------------------------------------------
// The program folder, Input/ and Output/.

std::string NotStickyText(const std::string& folder, const std::string& writers) {
  return "The folder\n '" + folder + "'\ncan be written by other users (" + writers +
         ") and lacks the sticky bit, so any of them could replace or remove the program's files in it.\n\nThe "
         "program does not start. Ask the folder's owner to set the sticky bit (chmod +t '" +
         (folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder) +
         "'), or to let only the owner write to it.";
}

std::string LinkText(const std::string& folder) {
  return "The folder\n '" + folder +
         "'\nis a link, not a folder: the program keeps its files only in a real folder beside it.\n\nThe program "
         "does not start. Put a folder of that name in its place.";
}

std::string AnotherUsersText(const std::string& folder, const std::string& whose, const std::string& owner) {
  return "The folder\n '" + folder + "'\nbelongs to another user (" + whose +
         "), neither to you nor to the program folder's owner (" + owner +
         ").\n\nThe program does not start. Ask the program folder's owner to put a folder of theirs or yours in "
         "its place.";
}

std::string MissingText(const std::string& folder) {
  return "The folder\n '" + folder +
         "'\nis missing, in a program folder other users can write to: any of them could make it theirs.\n\nThe "
         "program does not start. Make the folder (yours, or the program folder's owner's), with the sticky bit if "
         "others are to write to it.";
}

// Judged as the user running the tests: modes, links and, where root may give
// folders away, owners and groups. The user's own private group (root's, here)
// is the user's alone; a group the system cannot list may have anyone in it.
TEST(InstallFolders, AFolderOthersCanWriteNeedsTheStickyBitAndSubfoldersMustBeRealAndTrusted) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::function<bool(const TempFolder&)> make;  // false: the case needs root
    std::function<std::string(const std::string& dir)> refusal;
  };
  const auto mode = [](const TempFolder& f, const char* name, mode_t m) { return ::chmod(f.Path(name).c_str(), m) == 0; };
  const auto give = [root](const TempFolder& f, const char* name, uid_t uid, gid_t gid) {
    return root && ::lchown(f.Path(name).c_str(), uid, gid) == 0;
  };
  const auto none = [](const std::string&) { return std::string(); };
  const Case cases[] = {
      {"a folder of one user's", [&](const TempFolder& f) { return mode(f, "", 0755); }, none},
      {"everyone writes, no sticky bit", [&](const TempFolder& f) { return mode(f, "", 0777); },
       [](const std::string& dir) { return NotStickyText(dir, "everyone"); }},
      {"everyone writes, sticky", [&](const TempFolder& f) { return mode(f, "", 01777); }, none},
      {"the user's private group writes",
       [&](const TempFolder& f) { return give(f, "", 0, 0) && mode(f, "", 0775); }, none},
      {"a shared group writes, set-group-id only",
       [&](const TempFolder& f) { return give(f, "", 0, kGroup) && mode(f, "", 02775); },
       [](const std::string& dir) { return NotStickyText(dir, "the group " + std::to_string(kGroup)); }},
      {"a shared group writes, sticky",
       [&](const TempFolder& f) { return give(f, "", 0, kGroup) && mode(f, "", 03775); }, none},
      {"Output writable by everyone, no sticky bit",
       [&](const TempFolder& f) { return mode(f, "", 01777) && mode(f, "Output", 0777); },
       [](const std::string& dir) { return NotStickyText(dir + "Output/", "everyone"); }},
      {"Output a link to a folder elsewhere",
       [&](const TempFolder& f) {
         fs::remove(f.Path("Output"));
         fs::create_directories(f.Path("elsewhere"));
         fs::create_symlink(f.Path("elsewhere"), f.Path("Output"));
         return true;
       },
       [](const std::string& dir) { return LinkText(dir + "Output/"); }},
      {"Input a link, in a folder of one user's",
       [&](const TempFolder& f) {
         fs::rename(f.Path("Input"), f.Path("realinput"));
         fs::create_symlink("realinput", f.Path("Input"));
         return mode(f, "", 0755);
       },
       [](const std::string& dir) { return LinkText(dir + "Input/"); }},
      {"Input another user's", [&](const TempFolder& f) { return give(f, "Input", kOther, kGroup); },
       [](const std::string& dir) {
         return AnotherUsersText(dir + "Input/", "user " + std::to_string(kOther), "root");
       }},
      {"Output the program folder owner's",
       [&](const TempFolder& f) { return give(f, "", kOther, kGroup) && give(f, "Output", kOther, kGroup); }, none},
      {"Output missing from a folder of one user's",
       [&](const TempFolder& f) { return mode(f, "", 0755) && fs::remove(f.Path("Output")); }, none},
      {"Output missing from a sticky folder everyone writes",
       [&](const TempFolder& f) { return mode(f, "", 01777) && fs::remove(f.Path("Output")); },
       [](const std::string& dir) { return MissingText(dir + "Output/"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder f;
    ::chmod(f.Path("").c_str(), 0755);
    if (!c.make(f)) {
      EXPECT_FALSE(root) << "the case could not be made";
      std::printf("[ SKIPPED  ] %s: needs root to give a folder to another user or group\n", c.what);
      continue;
    }
    const std::string dir = AppValues().m_strProgramDir;
    EXPECT_EQ(plat::InstallFolderRefusal(dir), c.refusal(dir));
  }
}

// A program folder for the program's own start as a real user: the start's
// driver (the program's start, its boxes printed and answered), the default
// inputs, Output/, and a home of the user's.
class InstallCopy : public SharedRoot {
public:
  // The program folder and its subfolders owned by root, with the modes given.
  InstallCopy(mode_t dirMode, mode_t subMode) {
    const fs::path program = VARDO_PROGRAM_DIR;
    fs::create_directories(Dir());
    fs::copy(program / "Input", Dir() / "Input");
    fs::create_directories(Dir() / "Output");
    fs::copy_file(VARDO_COPY_DRIVER, Dir() / "VARDOwin");
    realusers::OwnedFolder(Path("home"), kUser, 0700);
    realusers::OwnedFolder(Dir().string(), 0, dirMode);
    realusers::OwnedFolder((Dir() / "Input").string(), 0, subMode);
    realusers::OwnedFolder((Dir() / "Output").string(), 0, subMode);
  }
  fs::path Dir() const { return Root() / "prog"; }
  std::string In(const std::string& name) const { return (Dir() / name).string(); }

  // The start as the user, until it ends or goes on past its checks (a window
  // other than the main frame, the splash, shows): what its boxes said.
  struct Start {
    bool ended = false, wentOn = false;
    int exitCode = 0;
    std::string said;
  };
  Start StartAsUser() const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(Path("home")));
    env.remove("XDG_CONFIG_HOME");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Dir().string()));
    process.setProgram("setpriv");
    process.setArguments({"--reuid=" + QString::number(kUser), "--regid=" + QString::number(kGroup),
                          "--clear-groups", "--", QString::fromStdString(In("VARDOwin"))});
    process.start();
    Start s;
    if (!process.waitForStarted()) return s;
    std::string shown;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      process.waitForReadyRead(50);
      shown += process.readAllStandardError().toStdString();
      for (size_t at = shown.find("window shown: "); at != std::string::npos; at = shown.find("window shown: ", at + 1))
        s.wentOn = s.wentOn || shown.compare(at, 24, "window shown: CMainFrame") != 0;
      if (s.wentOn || process.state() != QProcess::Running) break;
    }
    s.said = process.readAllStandardOutput().toStdString();
    if (process.state() == QProcess::Running) {
      process.kill();
      process.waitForFinished();
    } else {
      s.ended = true;
      s.exitCode = process.exitCode();
    }
    return s;
  }
};

// Kernel guards as the machine has them, or off where the machine lets the
// test set them (put back after).
class WithKernelGuards : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (GetParam())
      if (const std::string why = m_guards.Off(); !why.empty()) GTEST_SKIP() << why;
  }
  realusers::KernelProtections m_guards;
};

INSTANTIATE_TEST_SUITE_P(Guards, WithKernelGuards, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Off" : "AsTheMachineHasThem"); });

// The user's start on a shared install: it goes on in a sticky folder, stops
// with the folder named in one the group or everyone may write without it, and
// stops at a link or another user's folder put in Output's or Input's place
// (then nothing is removed through the link).
TEST_P(WithKernelGuards, TheStartStopsOnAFolderOthersCouldChange) {
  struct Case {
    const char* what;
    mode_t dirMode, subMode;
    std::function<void(const InstallCopy&)> attack;
    std::function<std::string(const InstallCopy&)> said;  // empty: the start goes on
  };
  const std::string prog = "/prog/";
  const Case cases[] = {
      {"1777", 01777, 01777, nullptr, nullptr},
      {"3775", 03775, 03775, nullptr, nullptr},
      {"2775", 02775, 02775, nullptr,
       [](const InstallCopy& c) { return NotStickyText(c.In(""), "the group " + std::to_string(kGroup)); }},
      {"777", 0777, 01777, nullptr, [](const InstallCopy& c) { return NotStickyText(c.In(""), "everyone"); }},
      {"3775, Input and Output 2775", 03775, 02775, nullptr,
       [](const InstallCopy& c) { return NotStickyText(c.In("Input/"), "the group " + std::to_string(kGroup)); }},
      {"3775, Output replaced by the other user's link to the user's private folder", 03775, 03775,
       [](const InstallCopy& c) {
         realusers::OwnedFolder(c.Path("home/private"), kUser, 0700);
         WriteFile(c.Path("home/private/.RunModel.txt.1-1.part"), "the user's");
         realusers::Give(c.Path("home/private/.RunModel.txt.1-1.part"), kUser, 0600);
         fs::remove_all(c.In("Output"));
         ASSERT_EQ(RunProcess(realusers::As(kOther, {"ln", "-s", c.Path("home/private"), c.In("Output")})).status, 0);
       },
       [](const InstallCopy& c) { return LinkText(c.In("Output/")); }},
      {"1777, Input replaced by the other user's folder", 01777, 01777,
       [](const InstallCopy& c) {
         fs::remove_all(c.In("Input"));
         ASSERT_TRUE(realusers::OwnedFolder(c.In("Input"), kOther, 0755));
         WriteFile(c.In("Input/Air.inp"), "theirs");
       },
       [](const InstallCopy& c) {
         return AnotherUsersText(c.In("Input/"), "user " + std::to_string(kOther), "root");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", kernel guards " + m_guards.Describe());
    InstallCopy copy(c.dirMode, c.subMode);
    if (c.attack) c.attack(copy);
    const InstallCopy::Start s = copy.StartAsUser();
    if (!c.said) {
      EXPECT_TRUE(s.wentOn) << s.said;
      continue;
    }
    EXPECT_TRUE(s.ended);
    EXPECT_NE(s.exitCode, 0);
    EXPECT_FALSE(s.wentOn);
    EXPECT_EQ(s.said, c.said(copy) + "\n");
    EXPECT_FALSE(Exists(copy.In(".VARDOwin.lock"))) << "the start went on to the lock";
    if (Exists(copy.Path("home/private"))) {
      EXPECT_EQ(ReadFile(copy.Path("home/private/.RunModel.txt.1-1.part")), "the user's");
    }
  }
}

// The working files and the comment file keep their fixed names for all the
// users of a folder: another user's file at such a name is named and left.
TEST_P(WithKernelGuards, AnotherUsersWorkingFileIsNamedAndLeft) {
  for (const mode_t mode : {01777, 03775}) {
    SCOPED_TRACE(ModeText(mode) + ", kernel guards " + m_guards.Describe());
    InstallCopy copy(mode, mode);
    for (const char* name : {"Air.tmp", "comment.tmp"}) {
      WriteFile(copy.In(name), "theirs");
      ASSERT_TRUE(realusers::Give(copy.In(name), kOther, 0666));
    }
    const InstallCopy::Start s = copy.StartAsUser();
    EXPECT_TRUE(s.wentOn) << s.said;
    // The purge names both; the air input then refuses the file, by name.
    EXPECT_TRUE(s.said.starts_with("These working files of an earlier session could not be removed:\n\n\t" +
                                   copy.In("Air.tmp") + " (it belongs to another user)\n\t" + copy.In("comment.tmp") +
                                   " (it belongs to another user)\n\nTheir inputs cannot be read or written until "
                                   "they are removed.\n"))
        << s.said;
    EXPECT_NE(s.said.find("The file\n '" + copy.In("Air.tmp") + "'\nbelongs to another user (user " +
                          std::to_string(kOther) + "), in a folder others can write to."),
              std::string::npos)
        << s.said;
    for (const char* name : {"Air.tmp", "comment.tmp"}) EXPECT_EQ(ReadFile(copy.In(name)), "theirs") << name;
  }
}

// ---------------------------------------------------------------------------
// The help viewer and its documents.

// A program folder with a viewer that leaves a mark and says what it was given.
class HelpFolder : public SharedRoot {
public:
  explicit HelpFolder(mode_t mode) {
    fs::create_directories(Dir());
    ::chmod(Dir().c_str(), mode);
    PlaceViewer(0, 0755);
    for (const char* doc : {help::kMainDocument, help::kExtraPages}) {
      WriteFile(In(doc), "%PDF-");
      ::chmod(In(doc).c_str(), 0644);
    }
  }
  std::string Dir() const { return Path("prog"); }
  std::string In(const std::string& name) const { return Path("prog/" + name); }
  // In the program folder, where the user may write.
  std::string Mark() const { return In("mark"); }
  // A viewer of uid's with the mode given; it writes who started it and with what.
  void PlaceViewer(uid_t uid, mode_t mode) const {
    fs::remove(In(help::kViewer));
    WriteFile(In(help::kViewer), "#!/bin/sh\necho \"$(id -u) $*\" >> '" + Mark() + "'\n");
    if (::geteuid() == 0) ::lchown(In(help::kViewer).c_str(), uid, kGroup);
    ::chmod(In(help::kViewer).c_str(), mode);
  }
  // The launcher as the user: F1's page, or the guide.
  Ran Launch(const std::string& which) const {
    std::vector<std::string> args = {VARDO_SHARED_DRIVER, "help", Dir() + "/"};
    if (which == "guide")
      args.push_back("guide");
    else
      args.insert(args.end(), {"page", which});
    return RunProcess(realusers::As(kUser, args));
  }
};

std::string RefusedFileText(const std::string& path, const std::string& why) {
  return "box: The file\n '" + path + "'\n" + why + "\n\nThe program neither starts nor opens it as its own.\n";
}

// The viewer and the documents are used only when they are the user's or the
// program folder owner's and no one else can write them; the viewer is
// started as a program, and a missing viewer shows nothing. In a 2775 folder
// too, which the start refuses: the launcher holds on its own.
TEST_P(WithKernelGuards, HelpStartsOnlyTheViewerAndDocumentsTheUserTrusts) {
  const std::string other = "user " + std::to_string(kOther);
  struct Case {
    const char* what;
    std::function<void(const HelpFolder&)> attack;
    std::string viewerOrDocument;  // refused, and why; empty: the viewer runs
    std::string why;
  };
  const Case cases[] = {
      {"the administrator's viewer", nullptr, "", ""},
      {"the user's own viewer", [](const HelpFolder& f) { f.PlaceViewer(kUser, 0755); }, "", ""},
      {"another user's script in the viewer's place", [](const HelpFolder& f) { f.PlaceViewer(kOther, 0755); },
       help::kViewer, "belongs to another user (" + other + "), neither to you nor to the program folder's owner (root)."},
      {"a viewer the group may write", [](const HelpFolder& f) { f.PlaceViewer(0, 0775); }, help::kViewer,
       "can be written by other users (the group " + std::to_string(kGroup) + ")."},
      {"another user's document in the guide's place",
       [](const HelpFolder& f) { realusers::Give(f.In(help::kMainDocument), kOther, 0644); }, help::kMainDocument,
       "belongs to another user (" + other + "), neither to you nor to the program folder's owner (root)."},
      {"a link in the guide's place",
       [](const HelpFolder& f) {
         fs::rename(f.In(help::kMainDocument), f.Path("elsewhere.pdf"));
         fs::create_symlink(f.Path("elsewhere.pdf"), f.In(help::kMainDocument));
         realusers::Give(f.In(help::kMainDocument), kOther, 0);
       },
       help::kMainDocument, "is a link, where the program's own file should be."},
  };
  for (const mode_t mode : {01777, 03775, 02775})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " (" + ModeText(mode) + ")" + ", kernel guards " +
                   m_guards.Describe());
      HelpFolder f(mode);
      realusers::OwnedFolder(f.Dir(), 0, mode);
      if (c.attack) c.attack(f);
      const Ran ran = f.Launch("guide");
      if (c.viewerOrDocument.empty()) {
        EXPECT_EQ(ran.out, "started: " + f.In(help::kViewer) + "\n");
        EXPECT_EQ(ReadFile(f.Mark()), std::to_string(kUser) + " " + help::kMainDocument + "\n");
      } else {
        EXPECT_EQ(ran.out, RefusedFileText(f.In(c.viewerOrDocument), c.why));
        EXPECT_FALSE(Exists(f.Mark())) << ReadFile(f.Mark());
      }
    }
}

// As the user running the tests: the viewer is started with the page and the
// document as its arguments (no desktop handler), and a missing viewer shows
// nothing at all.
TEST(Help, TheViewerIsStartedAsAProgramAndAMissingOneShowsNothing) {
  HelpFolder f(0755);
  Ran ran = RunProcess({VARDO_SHARED_DRIVER, "help", f.Dir() + "/", "page", "3"});
  EXPECT_EQ(ran.out, "started: " + f.In(help::kViewer) + "\n");
  EXPECT_EQ(ReadFile(f.Mark()), std::to_string(::geteuid()) + " -page 3 " + help::kExtraPages + "\n");
  fs::remove(f.Mark());
  fs::remove(f.In(help::kViewer));
  ran = RunProcess({VARDO_SHARED_DRIVER, "help", f.Dir() + "/", "guide"});
  EXPECT_EQ(ran.out.find("box:"), std::string::npos) << ran.out;
  EXPECT_FALSE(Exists(f.Mark()));
  fs::remove(f.In(help::kMainDocument));
  // A missing document is the viewer's to report.
  f.PlaceViewer(::geteuid(), 0755);
  ran = RunProcess({VARDO_SHARED_DRIVER, "help", f.Dir() + "/", "guide"});
  EXPECT_EQ(ran.out, "started: " + f.In(help::kViewer) + "\n");
}

// ---------------------------------------------------------------------------
// The batch files left in Output.

// Only the user's own regular files are offered and moved into Input: another
// user's file, and a link of anyone's, stay where they are, unasked (in a 2775
// folder too, which the start refuses).
TEST_P(WithKernelGuards, TheBatchRecoveryMovesOnlyTheUsersOwnFiles) {
  for (const mode_t mode : {01777, 03775, 02775}) {
    SCOPED_TRACE(ModeText(mode) + ", kernel guards " + m_guards.Describe());
    InstallCopy copy(mode, mode);
    realusers::OwnedFolder(copy.Path("home/private"), kUser, 0700);
    WriteFile(copy.Path("home/private/secret.dat"), "the user's");
    realusers::Give(copy.Path("home/private/secret.dat"), kUser, 0600);
    WriteFile(copy.In("Output/theirs.dat"), "1 2 3");
    realusers::Give(copy.In("Output/theirs.dat"), kOther, 0644);
    ASSERT_EQ(RunProcess(realusers::As(kOther, {"ln", "-s", copy.Path("home/private/secret.dat"),
                                                copy.In("Output/link.dat")}))
                  .status,
              0);
    WriteFile(copy.In("Output/mine.dat"), "4 5 6");
    realusers::Give(copy.In("Output/mine.dat"), kUser, 0644);
    const Ran ran = RunProcess(realusers::As(kUser, {VARDO_SHARED_DRIVER, "recover", copy.In("")}));
    EXPECT_EQ(ran.out,
              "box: \nInput file  'mine.dat'  exists in the 'Output' folder.      \nWould you like to move this file "
              "to the 'Input' folder?          \n\n");
    EXPECT_EQ(ReadFile(copy.In("Input/mine.dat")), "4 5 6");
    EXPECT_EQ(ReadFile(copy.In("Output/theirs.dat")), "1 2 3");
    EXPECT_TRUE(fs::is_symlink(copy.In("Output/link.dat")));
    EXPECT_FALSE(Exists(copy.In("Input/theirs.dat")));
    EXPECT_FALSE(Exists(copy.In("Input/link.dat")));
  }
}

}  // namespace
