// A process that replaces a run's result files as the program does, so a test
// can kill it at any rename of the set move, and the start-up step that mends
// what such a crash left.
//   setmove_driver move <program folder> <name>...   new files for Output/<name>...;
//                                                    "-<name>" retires Output/<name> with the set
//   setmove_driver start <program folder>             prints what the start tells
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/cp1252.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Arguments are the system's UTF-8; the core keeps code page 1252 text, as the program's boundary gives it.
  std::string dir = plat::Utf8ToCp1252(argv[2]);
  if (dir.back() != '/') dir += '/';
  AppValues().SetProgramDir(dir);
  plat::SetMoveJournalFolder(dir);
  if (std::strcmp(argv[1], "move") == 0) {
    CRewriteSet set;
    for (int i = 3; i < argc; ++i) {
      if (argv[i][0] == '-') {
        set.Retire(AppValues().m_strOutputDir + plat::Utf8ToCp1252(argv[i] + 1));
        continue;
      }
      plat::CTextOutFile out;
      if (!CGenBase::BeginRewrite(out, AppValues().m_strOutputDir + plat::Utf8ToCp1252(argv[i]), CGenBase::modeWrite)) return 1;
      out << "new " << plat::Utf8ToCp1252(argv[i]) << "\n";
      if (!set.Keep(out)) return 1;
    }
    return set.Commit() ? 0 : 1;
  }
  if (std::strcmp(argv[1], "start") == 0) {
    std::vector<std::string> named;
    std::fputs(plat::Cp1252ToUtf8(CGenBase::FinishInterruptedMoves(dir, &named)).c_str(), stdout);
    CGenBase::RemoveLeftoverRewrites(dir, named);
    CGenBase::RemoveLeftoverRewrites(AppValues().m_strOutputDir, named);
    return 0;
  }
  return 2;
}
