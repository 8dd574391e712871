// Runs a program of the tests in a process of its own, as the user would
// start it, and takes what it prints; strace's fault injection kills it or
// fails its calls at a chosen step.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

struct Ran {
  int status = 0;
  std::string out;
};

// Runs args (looked up on PATH) in folder (the current one when empty) and
// waits for it to end.
inline Ran RunProcess(const std::vector<std::string>& args, const std::string& folder = std::string()) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Ran ran;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) ran.out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(pid, &ran.status, 0);
  return ran;
}

inline bool StraceWorks() {
  static const bool works = RunProcess({"strace", "-qq", "-o", "/dev/null", "true"}).status == 0;
  return works;
}

// The arguments that run a program under strace (with the options given) and
// its sanitizer's leak checker off, which cannot run under a tracer.
inline std::vector<std::string> Traced(const std::vector<std::string>& options) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> args = {"env", std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                                              "detect_leaks=0",
                                   "strace", "-f", "-qq"};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// The arguments that run a program under strace with faults injected, each
// "<calls>:<fault>:when=<n>" into the calls named before its first ':'.
inline std::vector<std::string> Injecting(const std::vector<std::string>& injections) {
  std::string calls;
  for (const std::string& inject : injections) calls += (calls.empty() ? "" : ",") + inject.substr(0, inject.find(':'));
  std::vector<std::string> args = Traced({"-o", "/dev/null", "-e", "trace=" + calls});
  for (const std::string& inject : injections) args.insert(args.end(), {"-e", "inject=" + inject});
  return args;
}
