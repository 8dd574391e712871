// Runs a program as a process of its own and takes what it prints, so a test
// can kill it part-way or make its system calls fail (strace's fault
// injection) and look at what it left.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

struct Ran {
  int status = 0;
  std::string out;
};

inline Ran RunProcess(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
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
