/*
 * Builds, parses and creates hidden temporary file names of the form ".<base>.<pid>-<token>.part".
 * TempFilePid and IsTempFileNameFor read back what TempFileName puts together, so a name can be
 * traced to its base and to the process that made it. CreateNewFile draws a fresh random token for
 * each attempt, creates the file exclusively without following links, and retries only while the
 * name already exists. CreateTempFile fixes the current pid into each name it tries.
 */
#include "platform/core/tempfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

#include "platform/core/cp1252.h"

namespace plat {

namespace {

constexpr size_t kBaseKept = 200;

}  // namespace

std::string TempFileName(const std::string& base, long pid, unsigned long long token) {
  return "." + base.substr(0, kBaseKept) + "." + std::to_string(pid) + "-" + std::to_string(token) + ".part";
}

namespace {

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

long TempFilePid(const std::string& name) {
  const std::string suffix = ".part";
  if (name.size() < 1 + suffix.size() || name[0] != '.' || !name.ends_with(suffix)) return -1;
  const std::string core = name.substr(1, name.size() - 1 - suffix.size());
  const size_t dot = core.find_last_of('.');
  // dot == 0 means an empty base. For ".a.12-34.part" the core is "a.12-34", dot is 1 and numbers
  // is "12-34".
  if (dot == std::string::npos || dot == 0) return -1;  // no base name before the numbers
  const std::string numbers = core.substr(dot + 1);
  const size_t dash = numbers.find('-');
  if (dash == std::string::npos) return -1;
  const std::string pid = numbers.substr(0, dash), token = numbers.substr(dash + 1);
  // Nine digits always fit a long, even a 32-bit one. Twenty digits are the most an unsigned long
  // long can print.
  if (!AllDigits(pid) || !AllDigits(token) || pid.size() > 9 || token.size() > 20) return -1;
  return std::strtol(pid.c_str(), nullptr, 10);
}

bool IsTempFileNameFor(const std::string& name, const std::string& base) {
  const std::string kept = base.substr(0, kBaseKept);
  if (TempFilePid(name) < 0 || !name.starts_with("." + kept + ".")) return false;
  const std::string numbers = name.substr(kept.size() + 2);  // "<pid>-<token>.part"
  // The first dot must be the one in ".part". Otherwise a name made for a longer base could match:
  // for base "a", the name ".a.b.1-2.part" leaves "b.1-2.part", whose first dot is at 1, not 5.
  return numbers.find('.') == numbers.size() - 5;
}

unsigned long long UnguessableToken() {
  unsigned long long token = 0;
  // A short or failed read falls back to the random device, which combines two draws.
  if (::getrandom(&token, sizeof token, 0) == static_cast<ssize_t>(sizeof token)) return token;
  std::random_device device;
  return (static_cast<unsigned long long>(device()) << 32) ^ device();
}

int CreateNewFile(const std::function<std::string(unsigned long long)>& pathFor, std::string& path, unsigned mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = pathFor(UnguessableToken());
    // Never writable by others, whatever the umask (which only takes bits away).
    const int fd = ::open(FsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & ~022u);
    // Only a name clash retries. Any other open error is returned at once with its errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // After 100 clashes in a row the caller sees EEXIST.
  errno = EEXIST;
  return -1;
}

int CreateTempFile(const std::string& folder, const std::string& base, std::string& path, unsigned mode) {
  const long pid = ::getpid();
  return CreateNewFile([&](unsigned long long token) { return folder + TempFileName(base, pid, token); }, path, mode);
}

}  // namespace plat
