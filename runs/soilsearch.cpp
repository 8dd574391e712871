#include "runs/soilsearch.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Candidates a worker takes at a time.
constexpr long kBlock = 4;

class SearchModel : public BaseComp {};

class Search {
public:
  explicit Search(const SoilSearchRequest& r)
      : m_r(r), m_last(static_cast<long>(std::min(r.maxConc, 2e9))), m_latest(r.baseline) {}

  // Takes blocks until the candidates run out, an earlier concentration has
  // ended the search, or it is stopped.
  void Work() {
    SearchModel model;
    // A failure is shown once, by the caller, on its own thread.
    model.m_bQuietModelErrors = true;
    model.m_nMedium = 0;
    model.m_nAgeRange = m_r.ageRange;
    model.m_nUserAgeStart = m_r.userAgeStart;
    model.m_nUserAgeEnd = m_r.userAgeEnd;
    model.m_fAgeRangePbB = m_r.startMean;
    while (!m_stop.load(std::memory_order_relaxed)) {
      const long begin = m_next.fetch_add(kBlock);
      if (begin > m_last || begin > m_first.load()) break;
      for (long q = begin; q < begin + kBlock; ++q) {
        if (q > m_last || q > m_first.load() || m_stop.load(std::memory_order_relaxed)) break;
        model.SetInputs(m_r.inputs->At(static_cast<float>(q)));
        const BOOL ok = model.ComputeUptake() && model.RunBiokinetics(1) && model.ComputeYearlyPbB() &&
                        model.AverageOverAgeRange();
        m_tried.fetch_add(1, std::memory_order_relaxed);
        m_latest.store(model.m_fAgeRangePbB, std::memory_order_relaxed);
        if (!ok) {
          Record(q, SoilSearchOutcome::kFailed, 0);
          break;
        }
        if (static_cast<double>(model.m_fAgeRangePbB) > m_r.target) {
          Record(q, SoilSearchOutcome::kFound, model.m_fAgeRangePbB);
          break;
        }
      }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_done.notify_all();
  }

  SoilSearchOutcome Run(const SoilSearchProgress& progress) {
    const int wanted =
        m_r.threads > 0 ? m_r.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_running = wanted;
    }
    for (int i = 0; i < wanted; ++i) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running -= wanted - i;
        break;
      }
    }
    if (workers.empty()) {  // no thread to be had: count here, without progress
      m_running = 1;
      Work();
    } else {
      bool more = !progress || progress(0, m_r.baseline);
      std::unique_lock<std::mutex> lock(m_mutex);
      for (;;) {
        if (!more) m_stop = true;
        if (m_done.wait_for(lock, m_r.progressInterval, [this] { return m_running == 0; })) break;
        if (!progress || m_stop) continue;
        lock.unlock();
        more = progress(m_tried.load(), m_latest.load());
        lock.lock();
      }
    }
    for (std::thread& t : workers) t.join();

    SoilSearchOutcome out;
    out.tried = m_tried.load();
    if (m_stop) {
      out.kind = SoilSearchOutcome::kCancelled;
    } else if (m_first.load() != LONG_MAX) {
      out.kind = m_firstKind;
      out.conc = static_cast<double>(m_first.load());
      out.mean = m_firstMean;
    }
    return out;
  }

private:
  // The lowest concentration that ended the search, with what ended it.
  void Record(long q, SoilSearchOutcome::Kind kind, float mean) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (q >= m_first.load()) return;
    m_first.store(q);
    m_firstKind = kind;
    m_firstMean = mean;
  }

  const SoilSearchRequest& m_r;
  const long m_last;
  std::atomic<long> m_next{1};
  std::atomic<long> m_first{LONG_MAX};
  std::atomic<long> m_tried{0};
  std::atomic<float> m_latest;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_done;
  int m_running = 0;
  SoilSearchOutcome::Kind m_firstKind = SoilSearchOutcome::kNotFound;
  float m_firstMean = 0;
};

}  // namespace

SoilSearchOutcome SearchSoilConc(const SoilSearchRequest& request, const SoilSearchProgress& progress) {
  Search search(request);
  return search.Run(progress);
}
