#include "runs/soilsearch.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/services.h"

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
        ReportWhenDue();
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
    Ended(1);
  }

  SoilSearchOutcome Run(const SoilSearchProgress& progress) {
    const int wanted =
        m_r.threads > 0 ? m_r.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    // Set before the workers start, read by them.
    m_progress = &progress;
    m_waiting = true;
    m_due = std::chrono::steady_clock::now() + m_r.progressInterval;
    m_running = wanted;
    for (int i = 0; i < wanted; ++i) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        Ended(wanted - i);
        break;
      }
    }
    if (workers.empty()) {  // no thread to be had: count here, without progress
      m_waiting = false;
      m_running = 1;
      Work();
    } else {
      // The workers' reports and their end come to the calling (UI) thread,
      // which runs what they post until the last one is done.
      if (progress && !progress(0, m_r.baseline)) m_stop = true;
      plat::Services().WaitOnUiThread([this] { return m_finished; });
    }
    m_posts.Close();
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
  // Every progress interval one worker posts the progress; the UI thread
  // reads the counts as it shows them, and a false answer stops the search.
  void ReportWhenDue() {
    if (!m_waiting || !*m_progress) return;
    const auto now = std::chrono::steady_clock::now();
    auto due = m_due.load(std::memory_order_relaxed);
    if (now < due || !m_due.compare_exchange_strong(due, now + m_r.progressInterval)) return;
    m_posts.Post([this] {
      if (!m_stop && !(*m_progress)(m_tried.load(), m_latest.load())) m_stop = true;
    });
  }

  // count workers have ended (or never started); the last one's word comes
  // after every report of the others.
  void Ended(int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running -= count;
    if (m_running == 0 && m_waiting) m_posts.Post([this] { m_finished = true; });
  }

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
  int m_running = 0;
  // Set before the workers start: whether they post to the calling thread,
  // and what shows their progress there.
  bool m_waiting = false;
  const SoilSearchProgress* m_progress = nullptr;
  std::atomic<std::chrono::steady_clock::time_point> m_due;
  plat::CPostBox m_posts;
  bool m_finished = false;  // the calling thread's alone
  SoilSearchOutcome::Kind m_firstKind = SoilSearchOutcome::kNotFound;
  float m_firstMean = 0;
};

}  // namespace

SoilSearchOutcome SearchSoilConc(const SoilSearchRequest& request, const SoilSearchProgress& progress) {
  Search search(request);
  return search.Run(progress);
}
