// Turns a wait on a named pipe into a test failure instead of a hung test:
// after a few seconds a watchdog opens the pipe at both ends, which lets an
// open waiting for a writer or a reader return, and keeps doing so until the
// guard goes. Fired() tells whether it had to.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class PipeHangGuard {
public:
  explicit PipeHangGuard(std::string pipe, std::chrono::seconds after = std::chrono::seconds(5))
      : m_pipe(std::move(pipe)), m_thread([this, after] { Watch(after); }) {}
  ~PipeHangGuard() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (m_reader >= 0) ::close(m_reader);
  }
  PipeHangGuard(const PipeHangGuard&) = delete;
  PipeHangGuard& operator=(const PipeHangGuard&) = delete;

  bool Fired() const { return m_fired; }

private:
  void Watch(std::chrono::seconds after) {
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, after, [this] { return m_stop; })) return;
    m_fired = true;
    // A reader kept open (and never read) lets a waiting writer through; a
    // writer opened and closed again lets a waiting reader see the end.
    m_reader = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
      const int writer = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
  }

  std::string m_pipe;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_fired{false};
  int m_reader = -1;
  std::thread m_thread;
};
