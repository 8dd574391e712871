// The program's help launcher and batch-file recovery, for tests run as a real
// user of a shared install. Every box is printed ("box: <text>"), every
// question answered Yes, and a program the launcher starts is run for real
// (and waited for), as the program's own services would start it.
//   sharedinstall_driver help <program folder> <guide|page N>
//   sharedinstall_driver recover <program folder>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "platform/core/cp1252.h"
#include "tests/support/scriptedservices.h"
#include "runs/batchfile.h"

namespace {

class Services : public plat::ScriptedServices {
public:
  int MessageBox(const std::string& text, const std::string& title, unsigned flags) override {
    std::printf("box: %s\n", plat::Cp1252ToUtf8(text).c_str());
    std::fflush(stdout);
    ScriptedServices::MessageBox(text, title, flags);
    return plat::IDYES;
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    const std::string& workDir) override {
    std::printf("started: %s\n", plat::Cp1252ToUtf8(program).c_str());
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<std::string> all = {plat::FsPath(program)};
      for (const std::string& a : args) all.push_back(plat::FsPath(a));
      std::vector<char*> argv;
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (::chdir(plat::FsPath(workDir).c_str()) != 0) ::_exit(126);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Services services;
  plat::ScopedServices scope(services);
  AppValues().SetProgramDir(plat::CorePath(argv[2]));
  if (std::strcmp(argv[1], "help") == 0 && argc > 3) {
    if (std::strcmp(argv[3], "guide") == 0)
      help::ViewHelp();
    else if (argc > 4)
      help::ShowExtraPage(std::atoi(argv[4]));
    return 0;
  }
  if (std::strcmp(argv[1], "recover") == 0) {
    CBatchFile dialog;
    dialog.RecoverInputsFromOutputFolder("*.dat");
    return 0;
  }
  return 2;
}
