/*
 * Runs the batch worker on its own thread and coordinates stopping it. Start launches
 * BatchThreadProc, which runs the owner's ThreadMain and then sets the done flag. Stop sets the
 * stop flag and the manual-reset stop event, then may wait up to 7 s for done before joining.
 * IsRunning reports true while the event stays unset through its wait. The destructor signals the
 * worker and joins it.
 */
#include "runs/batchproc.h"

#include "runs/batchrun.h"

#include <chrono>

void CManualEvent::Set() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_set = true;
  m_cond.notify_all();
}

void CManualEvent::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_set = false;
}

bool CManualEvent::Wait(unsigned ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Returns true as soon as the event is set, or false once ms pass with it still unset.
  return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_set; });
}

CBatchProc::~CBatchProc() {
  if (m_hThread.joinable()) {
    m_bStopRequested = 1;
    m_hStopEvent.Set();
    m_hThread.join();
  }
}

bool CBatchProc::Start(CBatchRun* owner) {
  // A second Start while a thread is still joinable is refused.
  if (m_hThread.joinable()) return false;
  m_bStopRequested = 0;
  m_hStopEvent.Reset();
  {
    std::lock_guard<std::mutex> lock(m_doneMutex);
    m_done = false;
  }
  m_hThread = std::thread(BatchThreadProc, static_cast<void*>(owner));
  return true;
}

unsigned CBatchProc::BatchThreadProc(void* owner) {
  CBatchRun* run = static_cast<CBatchRun*>(owner);
  run->ThreadMain();
  // The owner, seen as its CBatchProc, holds the done state that Stop waits on.
  CBatchProc& proc = *run;
  std::lock_guard<std::mutex> lock(proc.m_doneMutex);
  proc.m_done = true;
  proc.m_doneCond.notify_all();
  return 0;
}

bool CBatchProc::IsRunning(unsigned ms) { return !m_hStopEvent.Wait(ms); }

void CBatchProc::Stop(int wait) {
  m_bStopRequested = 1;
  if (!m_hThread.joinable()) return;
  m_hStopEvent.Set();
  if (!wait) return;
  bool done;
  {
    std::unique_lock<std::mutex> lock(m_doneMutex);
    done = m_doneCond.wait_for(lock, std::chrono::milliseconds(7000), [this] { return m_done; });
  }
  // A worker not done yet is joined by the destructor, never abandoned.
  if (done) m_hThread.join();
}
