// The batch worker's thread and its manual-reset stop event; nothing here
// knows of windows.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CBatchRun;

// A manual-reset event: stays signalled until reset.
class CManualEvent {
public:
  void Set();
  void Reset();
  // True when signalled within ms milliseconds (0: just a test).
  bool Wait(unsigned ms);

private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  bool m_set = false;
};

class CBatchProc {
public:
  CBatchProc() = default;
  // A worker still running is waited for: it uses its owner's state.
  virtual ~CBatchProc();
  CBatchProc(const CBatchProc&) = delete;
  CBatchProc& operator=(const CBatchProc&) = delete;

  // Clears the request, resets the stop event and starts BatchThreadProc on a
  // new thread with the owner. False when a worker is already running.
  bool Start(CBatchRun* owner);
  // The worker thread: the owner's ThreadMain; then the thread ends with 0.
  static unsigned BatchThreadProc(void* owner);
  // True unless the stop event becomes signalled within ms milliseconds.
  bool IsRunning(unsigned ms);
  // Requests the stop; with wait, waits for the worker to end, at most 7000 ms.
  void Stop(int wait);
  // Whether a worker was started and has not been joined yet.
  bool HasThread() const { return m_hThread.joinable(); }

  std::atomic<int> m_bStopRequested{0};

protected:
  std::thread m_hThread;
  CManualEvent m_hStopEvent;

private:
  std::mutex m_doneMutex;
  std::condition_variable m_doneCond;
  bool m_done = false;
};
