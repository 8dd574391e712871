// For tests run as root: while alive, the calling thread is held to file
// permissions as any user is (it gives up the capabilities that let root read
// and search what its mode forbids), so a file of mode 000 cannot be opened;
// with ownership too, it is held to a file's owner as any user is (so in a
// folder with the sticky bit it cannot rename another user's file).
// Does nothing for other users, to whom the permissions apply anyway.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ScopedPermissionChecks {
public:
  explicit ScopedPermissionChecks(bool ownership = false) {
    if (::geteuid() != 0) return;
    if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (ownership ? 1u << CAP_FOWNER : 0u));
    m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
  }
  ~ScopedPermissionChecks() {
    if (m_lowered) ::syscall(SYS_capset, &m_header, m_saved);
  }
  ScopedPermissionChecks(const ScopedPermissionChecks&) = delete;
  ScopedPermissionChecks& operator=(const ScopedPermissionChecks&) = delete;

  // False only for root when the capabilities could not be given up.
  bool Apply() const { return ::geteuid() != 0 || m_lowered; }

private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2]{};
  bool m_lowered = false;
};
