// A process that replaces a run's result files as the program does, so a test
// can kill it at any rename of the set move, and the start-up step that mends
// what such a crash left.
//   setmove_driver move <program folder> <name>... [-- <name>...]...
//                                                    new files for Output/<name>...;
//                                                    "-<name>" retires Output/<name> with the set;
//                                                    "--" starts a later run's set (its files say
//                                                    "new <name> <n>"); prints "moved" or "failed" for each
//   setmove_driver save <program folder> <name>       saves the input set as Input/<name>
//   setmove_driver load <program folder> <set> <mode> [read]
//                                                    loads the set as the command does; mode "research",
//                                                    "site" (site risk assessment, the comment given) or
//                                                    "site-cancel" (the comment cancelled); prints each box
//                                                    and "loaded" or "failed"; with "read", then reads the
//                                                    inputs as a run does and prints its boxes and "inputs
//                                                    read" or "inputs not read"
//   setmove_driver change <program folder> <name>... [read]
//                                                    in site risk assessment, a change that rewrites the
//                                                    working files named ("changed <name>") and whose
//                                                    comment is cancelled; prints each box, then as above
//   setmove_driver import <program folder> <path>     imports the batch file at path into Input/
//   setmove_driver start <program folder> [-- <name>...]...
//                                                    prints what the start tells, then moves the sets
//                                                    named, as runs of the session that follows
//   setmove_driver rename <program folder> <old> <new> [-- <old> <new>]...
//                                                    renames each result as the rename dialog does,
//                                                    answering Yes to every question, names as
//                                                    typed (relative to the current folder); prints
//                                                    each box's text followed by a line "--"
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/inputset.h"
#include "inputs/runinputs.h"
#include "platform/core/cp1252.h"
#include "tests/support/fakewindow.h"
#include "tests/support/scriptedservices.h"
#include "runs/batchfile.h"
#include "runs/batchrename.h"

namespace {

struct Saver : CGenBase {};
struct Model : BaseComp {};

// The sets named from argv[first] on, one run's after another, in this process.
int MoveSets(int argc, char** argv, int first) {
  int failed = 0;
  for (int i = first, run = 1; i <= argc; ++run) {
    CRewriteSet set;
    const std::string suffix = run > 1 ? " " + std::to_string(run) : std::string();
    bool written = true;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
      if (argv[i][0] == '-') {
        set.Retire(AppValues().m_strOutputDir + plat::Utf8ToCp1252(argv[i] + 1));
        continue;
      }
      plat::CTextOutFile out;
      if (!CGenBase::BeginRewrite(out, AppValues().m_strOutputDir + plat::Utf8ToCp1252(argv[i]), CGenBase::modeWrite)) {
        written = false;
        continue;
      }
      out << "new " << plat::Utf8ToCp1252(argv[i]) << suffix << "\n";
      written = set.Keep(out) && written;
    }
    ++i;  // past "--", or the end
    const bool moved = written && set.Commit();
    std::puts(moved ? "moved" : "failed");
    std::fflush(stdout);
    failed += !moved;
  }
  return failed ? 1 : 0;
}

// The renames named from argv[first] on, one after another, in this process.
int Renames(int argc, char** argv, int first) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows(factory);
  for (int i = first; i + 1 < argc; i += 3) {
    for (int question = 0; question < 4; ++question) services.QueueMessageBoxAnswer(plat::IDYES);
    const std::string newName = plat::Utf8ToCp1252(argv[i + 1]);
    factory.QueueScript(CBatchRename::IDD, [&](plat::FakeDialogWindow& w) {
      w.SetText(CBatchRename::IDC_NEWNAME, newName);
      w.Click(1);
    });
    CBatchRename dialog;
    dialog.m_strOldName = plat::Utf8ToCp1252(argv[i]);
    const size_t shown = services.MessageTexts().size();
    dialog.DoModal();
    const std::vector<std::string> texts = services.MessageTexts();
    for (size_t t = shown; t < texts.size(); ++t) std::printf("%s\n--\n", plat::Cp1252ToUtf8(texts[t]).c_str());
    std::fflush(stdout);
  }
  return 0;
}

// Each box the services showed, then what reading the inputs as a run does gives, when asked.
void PrintBoxes(plat::ScriptedServices& services) {
  for (const std::string& text : services.MessageTexts()) std::printf("box: %s\n", plat::Cp1252ToUtf8(text).c_str());
  services.Clear();
}

void ReadInputsIfAsked(plat::ScriptedServices& services, bool asked) {
  if (!asked) return;
  g_strMessage.clear();
  Model model;
  const bool read = LoadInputs(model, 0) != 0;
  PrintBoxes(services);
  std::puts(read ? "inputs read" : "inputs not read");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Arguments are the system's UTF-8; the core keeps code page 1252 text, as the program's boundary gives it.
  std::string dir = plat::Utf8ToCp1252(argv[2]);
  if (dir.back() != '/') dir += '/';
  AppValues().SetProgramDir(dir);
  plat::SetMoveJournalFolder(dir);
  if (std::strcmp(argv[1], "move") == 0) return MoveSets(argc, argv, 3);
  if (std::strcmp(argv[1], "rename") == 0) return Renames(argc, argv, 3);
  if (std::strcmp(argv[1], "save") == 0 && argc == 4) {
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    services.QueueFileDialogAnswer(AppValues().m_strInputDir + plat::Utf8ToCp1252(argv[3]));
    Saver saver;
    return SaveInputSet(saver) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "load") == 0 && (argc == 5 || argc == 6)) {
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    const std::string mode = argv[4];
    g_nRunMode = mode == "research" ? kRunModeResearch : kRunModeSiteRisk;
    services.QueueFileDialogAnswer(plat::Utf8ToCp1252(argv[3]));
    if (mode == "site") services.QueueCommentAnswer(std::string("the site's own"));
    if (mode == "site-cancel") services.QueueCommentAnswer(std::nullopt);
    Saver loader;
    const bool loaded = LoadInputSet(loader) != 0;
    PrintBoxes(services);
    std::puts(loaded ? "loaded" : "failed");
    ReadInputsIfAsked(services, argc == 6 && std::strcmp(argv[5], "read") == 0);
    return 0;
  }
  if (std::strcmp(argv[1], "change") == 0) {
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    g_nRunMode = kRunModeSiteRisk;
    services.QueueCommentAnswer(std::nullopt);
    const bool read = std::strcmp(argv[argc - 1], "read") == 0;
    Saver medium;
    medium.m_bChanged = 1;
    const bool stands = steps::WriteWithComment(medium, "Soil/Dust Data", [&] {
      for (int i = 3; i < argc - (read ? 1 : 0); ++i) {
        plat::CTextOutFile out;
        if (!CGenBase::BeginRewrite(out, dir + argv[i], CGenBase::modeWrite)) return false;
        out << "changed " << argv[i] << "\n";
        if (!CGenBase::FinishRewrite(out)) return false;
      }
      return true;
    });
    PrintBoxes(services);
    std::puts(stands ? "stands" : "undone");
    ReadInputsIfAsked(services, read);
    return 0;
  }
  if (std::strcmp(argv[1], "import") == 0 && argc == 4) {
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    plat::FakeWindowFactory factory;
    plat::ScopedWindowFactory windows(factory);
    services.QueueFileDialogAnswer(plat::Utf8ToCp1252(argv[3]));
    // "more..." is chosen, then the dialog closes.
    factory.QueueScript(CBatchFile::IDD, [](plat::FakeDialogWindow& w) {
      w.Select(CBatchFile::IDC_AVAILABLE, static_cast<int>(w.At(CBatchFile::IDC_AVAILABLE).items.size()) - 1);
    });
    CBatchFile dialog;
    dialog.DoModal();
    return services.MessageTexts().empty() ? 0 : 1;
  }
  if (std::strcmp(argv[1], "start") == 0) {
    std::vector<std::string> named;
    std::fputs(plat::Cp1252ToUtf8(CGenBase::FinishInterruptedMoves(dir, &named)).c_str(), stdout);
    CGenBase::RemoveStartLeftovers(named);
    // Runs of the session that follows.
    if (argc > 3 && std::strcmp(argv[3], "--") == 0) {
      std::puts("");
      return MoveSets(argc, argv, 4);
    }
    return 0;
  }
  return 2;
}
