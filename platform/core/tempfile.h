// Files the program makes for itself in folders others may write to too: each
// is created new, never through a link nor over a file someone placed there,
// under a name no one can guess, and written through the descriptor that
// created it.
#pragma once

#include <functional>
#include <string>

namespace plat {

// ".<base>.<pid>-<token>.part": the hidden temporary name for a file named
// base (of which the first 200 bytes are kept, so that the name fits).
std::string TempFileName(const std::string& base, long pid, unsigned long long token);
// The process id in a name of that pattern; -1 for any other name.
long TempFilePid(const std::string& name);
// Whether name is a temporary name for a file named base.
bool IsTempFileNameFor(const std::string& name, const std::string& base);

// A number no one else can guess, for a file's name.
unsigned long long UnguessableToken();

// Creates pathFor(token) anew for writing (O_EXCL, O_NOFOLLOW), with a fresh
// token while a name is taken; the descriptor, or -1 with errno set. The name
// made goes to path. The mode is the file's from its creation on (the umask
// may only narrow it): by default readable by all, writable by the user alone.
int CreateNewFile(const std::function<std::string(unsigned long long token)>& pathFor, std::string& path,
                  unsigned mode = 0644);
// The same for folder + TempFileName(base, this process, token); folder ends with "/" or is empty.
int CreateTempFile(const std::string& folder, const std::string& base, std::string& path, unsigned mode = 0644);

}  // namespace plat
