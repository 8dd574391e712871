#include "runs/batchrun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/gibio.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"
#include "runs/resultcommon.h"

int g_nBatchLineCount = 0;
char g_szBatchLine[kBatchLineSize] = {};

namespace {

// A record's absorption always reached the model as the GI working file's
// text (six significant digits); it still does, so results stay as they were
// for values written with more digits.
float AsGiFileText(float percent) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof(text), percent, std::chars_format::general, 6);
  float value = percent;
  std::from_chars(text, written.ptr, value);
  return value;
}

const char kGsdNote[] =
    "The Geometric Standard Deviation (GSD) is a measure of the relative bioavailability in blood lead (PbB)\n"
    "concentration of a child of a specified age, or children from a hypothetical population whose lead (Pb)\n"
    "exposures are known. The GSD reflects the variability in behavior and biokinetics among individuals.\n"
    "In this model, the GSD is intended to reflect only individual PbB variability, not variability in PbB\n"
    "concentrations where different individuals are exposed to substantially different media Pb concentrations.\n"
    "The determination of GSD and its use in risk estimation are discussed in detail in the User Guide \n"
    "for the VARDO Model (February, 1994). The current default (1.6) is based on data from specific sites. \n"
    "Unless there are great differences among sites, the GSD should be similar at all sites, and site-specific\n"
    "GSD should not be necessary.";

const char kSpreadsheetNotice[] =
    "You have chosen to write batch output to spreadsheet        \nformat. A spreadsheet file '*.tab' will appear in "
    "the\n'Output' folder. Please consult the VARDO Model User\nGuide on opening a spreadsheet file using a\n"
    "Spreadsheet Application.";

const char kBatchError[] = "Error: \n\tUnable to Run Batch Mode!";

std::string FolderError() {
  return "I/O Error:\n\nUnable to write batch run results to folder " + AppValues().m_strOutputDir +
         "\n\nPlease check the folder permissions, or check with your System Administrator.";
}

BatchHeaderValues HeaderValues(const CBatchRun& run, const std::string& file) {
  BatchHeaderValues v;
  if (const CUserInfo* user = AppValues().m_pUserInfo) {
    v.userName = user->m_strUserName;
    v.date = user->m_strDate;
    v.siteName = user->m_strSiteName;
    v.operableUnit = user->m_strOperableUnit;
  }
  v.siteRisk = g_nRunMode != kRunModeResearch;
  v.gsd = run.m_dGsd;
  v.cutoff = run.m_fCutoff;
  v.inputFile = file;
  return v;
}

using Clock = std::chrono::steady_clock;

}  // namespace

CBatchRun::CBatchRun(CWnd* parent) : CDialog(IDD, parent) {
  m_bChanged = 0;
  g_strMessage.clear();
  OnClicked(IDC_START, [this] { OnStart(); });
  OnClicked(IDC_STOP, [this] { OnStop(); });
  OnClicked(IDC_SPREADSHEET, [this] { m_bSpreadsheetBox = m_btnSpreadsheet.GetCheck(); });
  OnNotify(IDC_GSD, plat::EN_CHANGE, [this] { OnChangeGsd(); });
}

CBatchRun::~CBatchRun() {
  m_posts.Close();  // what the worker posted and the UI thread has not run stays unrun
  // The worker uses this object: it must be gone before the members are.
  if (HasThread()) Stop(1);
  if (HasThread()) {
    m_bStopRequested = 1;
    m_hStopEvent.Set();
    m_hThread.join();
  }
}

bool CBatchRun::OnInitDialog() {
  EnableControl(IDC_STOP, false);
  CenterWindow();
  return true;
}

void CBatchRun::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_PERCENT, m_stcPercent);
  DDX_Control(pDX, IDC_FILE, m_stcFile);
  DDX_Control(pDX, IDC_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_SPREADSHEET, m_btnSpreadsheet);
  DDX_Text(pDX, IDC_GSD, m_dGsd);
  DDX_Text(pDX, IDC_CUTOFF, m_fCutoff);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
}

void CBatchRun::OnChangeGsd() {
  // The dialog's first display of its values changes the text: the note comes
  // once, as the dialog opens and before it shows.
  if (!m_bGsdNotePending) return;
  m_bGsdNotePending = 0;
  plat::MessageBox(kGsdNote, "Geometric Standard Deviation", plat::MB_OK);
}

// The box comes without hiding the dialog (hiding a modal window would end
// it); the keyboard then goes to the field the box names.
void CBatchRun::ShowInfoBox(const std::string& text, const std::string& title, int field) {
  ShowRefusal(text, title, {field}, plat::MB_OK);
}

int CBatchRun::ValidateInputs() {
  auto fail = [this](const std::string& text, const char* title, int id) {
    ShowInfoBox(text, title, id);
    return 0;
  };
  char buf[128];
  if (m_dGsd < 0) return fail("Not valid GSD value", "Geometric Standard Deviation", IDC_GSD);
  if (m_dGsd - static_cast<double>(1.8f) > static_cast<double>(1e-5f)) {
    std::snprintf(buf, sizeof(buf), "The GSD value entered is larger than upper limit %f", static_cast<double>(1.8f));
    return fail(buf, "Geometric Standard Deviation", IDC_GSD);
  }
  if (static_cast<double>(1.3f) - m_dGsd > static_cast<double>(1e-5f)) {
    std::snprintf(buf, sizeof(buf), "The GSD value entered is less than low limit %f", static_cast<double>(1.3f));
    return fail(buf, "Geometric Standard Deviation", IDC_GSD);
  }
  if (m_fCutoff < 0) return fail("Not valid CUTOFF value", "Cutoff", IDC_CUTOFF);
  if (std::fabs(m_dGsd - 1.6) > 1e-5 || std::fabs(m_fCutoff - 5.0f) > 1e-5f) m_bChanged = 1;
  if (m_strResultName.size() >= 129) return fail("File name is too long", "File Name", IDC_RESULTNAME);
  if (m_strResultName.empty()) return fail("Please enter the result File name", "File Name", IDC_RESULTNAME);
  if (NameLeavesOutputFolder(m_strResultName))
    return fail(g_szNameIsAPath, "File Name", IDC_RESULTNAME);
  m_strTabName = m_strResultName + ".tab";
  m_strTextName = m_strResultName + ".txt";
  return CheckAllInputs();
}

void CBatchRun::OnStart() {
  if (HasThread()) return;
  if (!UpdateData(true)) return;
  if (!ValidateInputs()) {
    if (!g_strMessage.empty())
      plat::MessageBox(g_strMessage, "Data Entry Error for Batch Run", plat::MB_OK | plat::MB_ICONERROR);
    g_strMessage.clear();
    return;
  }
  if (HasWindow()) m_bSpreadsheetBox = m_btnSpreadsheet.GetCheck();
  m_btnStart.EnableWindow(false);
  EnableControl(IDCANCEL, false);
  EnableControl(IDC_STOP, true);
  m_bEnding = false;
  Start(this);
}

void CBatchRun::OnStop() { Stop(0); }

void CBatchRun::OnOK() {
  if (!m_bEnding) return;
  m_bEnding = false;
  if (m_bStopRequested) plat::MessageBox("Calculation Stopped!");
  Stop(1);
  UpdateData(true);
  EndDialog(IDOK);
}

void CBatchRun::OnCancel() {
  if (HasThread()) return;
  EndDialog(IDCANCEL);
}

int CBatchRun::OnProgress(unsigned long percent, long fileIndex) {
  if (percent <= 199) {
    m_progress.SetPos(static_cast<int>(percent));
    m_stcPercent.SetWindowText(std::to_string(percent) + "%  Completed");
  }
  if (fileIndex >= 0 && fileIndex < static_cast<long>(m_arrFiles.size())) {
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%s : %ld of %zu", m_arrFiles[static_cast<size_t>(fileIndex)].c_str(),
                  fileIndex + 1, m_arrFiles.size());
    m_stcFile.SetWindowText(buf);
  }
  return 1;
}

void CBatchRun::PostMessage(int message, long wParam, long lParam) {
  m_posts.Post([this, message, wParam, lParam] { OnPostedMessage(message, wParam, lParam); });
}

void CBatchRun::OnPostedMessage(int message, long wParam, long lParam) {
  if (message == WM_BATCH_PROGRESS) {
    OnProgress(static_cast<unsigned long>(wParam), lParam);
  } else if (message == ID_BATCH_END) {
    m_bEnding = true;
    OnOK();
  }
}

void CBatchRun::ThreadMain() { RunBatch(); }

void ComputeBatchJob(BaseComp& model, BatchJob& job) {
  model.SetInputs(job.inputs);
  if (!model.ComputeUptake()) {
    job.outcome = BatchJob::kUptakeFailed;
  } else if (!model.RunBiokinetics(1) || !model.ComputeYearlyPbB()) {
    job.outcome = BatchJob::kModelFailed;
  } else {
    job.outcome = BatchJob::kDone;
    job.pred = model.m_fMonthlyPbB[job.age];
  }
}

namespace {

// A model state of a worker's own; it shows no message (the batch shows the
// first model error itself, once).
class RecordModel final : public BaseComp {
public:
  RecordModel() { m_bQuietModelErrors = true; }
};

// Records handed to the workers together, and when they are computed.
struct BatchChunk {
  std::vector<BatchJob> jobs;
  std::mutex mutex;
  std::condition_variable cond;
  bool done = false;
  std::atomic<bool> dropped{false};  // no longer wanted: a stopped or failed file

  void Compute(BaseComp& model) {
    for (BatchJob& job : jobs) {
      if (dropped) return;
      if (job.run) ComputeBatchJob(model, job);
    }
  }
  void MarkDone() {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    cond.notify_all();
  }
  void WaitDone() {
    std::unique_lock<std::mutex> lock(mutex);
    cond.wait(lock, [this] { return done; });
  }
};

// Threads that compute chunks of records, each on a model state of its own,
// in the order the chunks come (the results are written in record order by
// whoever waits on each chunk).
class BatchWorkers {
public:
  explicit BatchWorkers(int count) {
    for (int i = 0; i < count; ++i) m_threads.emplace_back([this] { Loop(); });
  }
  ~BatchWorkers() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_quit = true;
    }
    m_cond.notify_all();
    for (std::thread& t : m_threads) t.join();
  }
  void Submit(std::shared_ptr<BatchChunk> chunk) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_queue.push_back(std::move(chunk));
    }
    m_cond.notify_one();
  }
  // The chunks no worker has taken yet are not computed.
  void DropWaiting() {
    std::deque<std::shared_ptr<BatchChunk>> dropped;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      dropped.swap(m_queue);
    }
    for (auto& c : dropped) c->MarkDone();
  }

private:
  void Loop() {
    RecordModel model;
    for (;;) {
      std::shared_ptr<BatchChunk> chunk;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait(lock, [this] { return m_quit || !m_queue.empty(); });
        if (m_queue.empty()) return;
        chunk = std::move(m_queue.front());
        m_queue.pop_front();
      }
      chunk->Compute(model);
      chunk->MarkDone();
    }
  }

  std::vector<std::thread> m_threads;
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::deque<std::shared_ptr<BatchChunk>> m_queue;
  bool m_quit = false;
};

constexpr size_t kChunkRecords = 16;

}  // namespace

int CBatchRun::RunBatch() {
  const std::string textPath = AppValues().m_strOutputDir + m_strTextName;
  m_bResultsWritten = false;
  BeginRewrite(*m_pTextFile, textPath, modeWrite);
  std::string refusal = plat::TakeRefusal();  // the text's, before another write clears it
  bool noticeShown = false;
  bool failed = false;    // a result that could not be written, or inputs that could not be read
  bool reported = false;  // a header's failure, reported by its writer
  bool anyBlock = false;  // a file's block was begun: there is a result to write
  bool modelMessageShown = false;
  const int workerCount =
      m_nWorkers > 0 ? m_nWorkers : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // One thread computes the records itself; more hand them to workers.
  std::unique_ptr<BatchWorkers> workers;
  if (workerCount > 1) workers = std::make_unique<BatchWorkers>(workerCount);
  RecordModel ownModel;
  const size_t maxInFlight = workers ? 3 * static_cast<size_t>(workerCount) : 1;

  for (size_t i = 0; i < m_arrFiles.size() && !failed; ++i) {
    if (!IsRunning(0)) break;
    const std::string inputPath = AppValues().m_strInputDir + m_arrFiles[i];
    if (!m_pInputFile->Open(inputPath)) {
      plat::MessageBox("Error: Can't open batch file:\n" + inputPath, std::string(), plat::MB_OK | plat::MB_ICONERROR);
      break;
    }
    if (m_bChanged && g_nRunMode == kRunModeSiteRisk && !AddComment("Batch Run")) break;
    m_nAirSource = m_nDustSource = m_nSoilSource = m_nWaterSource = 0;
    g_nBatchLineCount = 0;
    m_bSheetThisFile = false;
    m_media = BatchInputs();  // each file reads the media anew, at its first record that needs them
    if (!WriteTextHeader(static_cast<int>(i))) {
      reported = true;
      break;
    }
    anyBlock = true;
    if (m_bSpreadsheetBox) {
      if (!noticeShown) plat::MessageBox(kSpreadsheetNotice);
      noticeShown = true;
      if (!WriteSpreadsheetHeader(static_cast<int>(i))) {
        reported = true;
        break;
      }
      m_bSheetThisFile = true;
    }
    g_nBatchLineCount = m_pInputFile->CountLineBreaks();
    PostMessage(WM_BATCH_PROGRESS, 0, static_cast<long>(i));
    Clock::time_point tick = Clock::now();
    long lastPercent = -1;

    {
      CGiBio gibio;  // the absorption of this file's records must be readable
      if (!gibio.m_bReadOk) failed = true;
    }
    bool high = false, ended = failed, inputEnd = false;
    int counted = 0;
    std::deque<std::shared_ptr<BatchChunk>> inFlight;
    std::string line;
    int fieldCounter = 0;
    while (!ended) {
      // Keep the workers busy: read and prepare records ahead of the writing.
      while (!inputEnd && inFlight.size() < maxInFlight) {
        auto chunk = std::make_shared<BatchChunk>();
        bool tooLong = false;
        while (chunk->jobs.size() < kChunkRecords) {
          if (!m_pInputFile->ReadLine(line, kBatchLineLimit, &tooLong)) {
            inputEnd = true;
            break;
          }
          // The record ends at a NUL, as a C string does.
          const size_t length = std::min({line.find('\0'), line.size(), kBatchLineLimit});
          std::memcpy(g_szBatchLine, line.data(), length);
          g_szBatchLine[length] = '\0';
          BatchJob& job = chunk->jobs.emplace_back();
          fieldCounter = 1;
          job.age = -1;
          ParseRecord(&fieldCounter, &job.age, g_szBatchLine, job, tooLong);
          if (chunk->jobs.back().inputsFailed) {  // no record can run after it
            inputEnd = true;
            break;
          }
        }
        if (chunk->jobs.empty()) break;
        if (workers) {
          workers->Submit(chunk);
        } else {
          chunk->Compute(ownModel);
          chunk->done = true;
        }
        inFlight.push_back(std::move(chunk));
      }
      if (inFlight.empty()) break;
      const std::shared_ptr<BatchChunk> chunk = std::move(inFlight.front());
      inFlight.pop_front();
      chunk->WaitDone();
      for (BatchJob& job : chunk->jobs) {
        const std::string textError = TextRecordErrorPred(), sheetError = SheetRecordErrorPred();
        if (job.inputsFailed) {
          // Inputs that could not be read: no record can run on them.
          WriteRow(job, textError, sheetError);
          failed = ended = true;
        } else if (!job.run) {
          WriteRow(job, textError, sheetError);
        } else {
          if (job.outcome == BatchJob::kUptakeFailed) {
            WriteRow(job, textError, sheetError);
            failed = ended = true;
          } else if (job.outcome == BatchJob::kModelFailed) {
            // Blood lead the model cannot compute for this record's values: the
            // record's error, and the batch goes on. The model says why, once.
            if (!modelMessageShown) {
              m_bQuietModelErrors = false;
              ComputeBatchJob(*this, job);
            }
            modelMessageShown = true;
            WriteRow(job, textError, sheetError);
          } else if (!std::isfinite(job.pred) || job.pred < 0) {
            // A model result that is no blood lead is not reported as one.
            WriteRow(job, textError, sheetError);
          } else {
            if (job.pred > 30.0f) high = true;
            const double percent = ExceedancePercent(job.pred, m_fCutoff, m_dGsd);
            WriteRow(job, TextPredColumns(job.pred, percent), SheetPredColumns(job.pred, percent));
          }
        }
        // Every record counts, computed or not: a file of record errors is
        // stopped and its progress shown like any other.
        if (!ended && ++counted % 20 == 0 && !IsRunning(0)) ended = true;
        if (!ended && g_nBatchLineCount > 20 && Clock::now() - tick > std::chrono::milliseconds(250)) {
          long percent = static_cast<long>(static_cast<float>(counted) /
                                           static_cast<float>(g_nBatchLineCount - 2) * 100.0f);
          if (percent > 100) percent = 100;
          if (percent > lastPercent) {
            PostMessage(WM_BATCH_PROGRESS, percent, -1);
            lastPercent = percent;
          }
          tick = Clock::now();
        }
        if (!m_pTextFile->good() || (m_bSheetThisFile && !m_outFile.good())) failed = ended = true;
        if (ended) break;
      }
    }
    if (workers) {
      for (auto& c : inFlight) c->dropped = true;  // the workers leave them at the next record
      workers->DropWaiting();
    }
    if (m_pInputFile->Failed()) failed = true;  // the rest of the file could not be read
    *m_pTextFile << BatchTextEnd(high);
    if (m_bSheetThisFile) m_outFile << BatchSheetEnd();
    m_pInputFile->Close();
    if (!m_pTextFile->good() || (m_bSheetThisFile && !m_outFile.good())) failed = true;
    if (ended) break;
  }
  workers.reset();
  m_pInputFile->Close();
  m_bQuietModelErrors = false;
  // The results replace the earlier ones together, and only when every one
  // is written whole; a batch that wrote nothing leaves them as they were.
  m_pTextFile->flush();
  if (m_outFile.is_open()) m_outFile.flush();
  bool written = anyBlock && !reported && m_pTextFile->is_open() && m_pTextFile->good() && (!m_outFile.is_open() || m_outFile.good());
  if (written) {
    CRewriteSet set;
    if (!m_outFile.is_open()) set.Retire(AppValues().m_strOutputDir + m_strTabName);
    written = set.Keep(*m_pTextFile) && (!m_outFile.is_open() || set.Keep(m_outFile)) && set.Commit();
  }
  m_pTextFile->close();  // discards what was not finished
  m_outFile.close();
  if (refusal.empty()) refusal = plat::TakeRefusal();
  if (failed || (anyBlock && !written && !reported))
    plat::MessageBox(refusal.empty() ? std::string(kBatchError) : kBatchError + ("\n\n" + refusal), std::string(),
                     plat::MB_OK | plat::MB_ICONERROR);
  m_bResultsWritten = written;
  PostMessage(ID_BATCH_END, 0, 0);
  return 1;
}

void CBatchRun::WriteRow(const BatchJob& job, const std::string& textPred, const std::string& sheetPred) {
  *m_pTextFile << "\n" << job.rowText << textPred;
  if (m_bSheetThisFile) m_outFile << "\n" << job.rowSheet << sheetPred;
}

int CBatchRun::ParseRecord(int* fieldCounter, int* age, char* line, BatchJob& job, bool tooLong) {
  const BatchFields f = SplitBatchRecord(line);
  *fieldCounter += f.fieldCount;
  *age = f.ageMissing ? -1 : f.age;
  const int year = BatchAgeYear(f.ageMissing ? 0 : f.age);

  // Values the inputs fill in must have been read, or the row would claim them.
  bool readOk = true;
  const bool needsMedia = f.missing[kWater] || f.missing[kAir] || f.missing[kAbsSoil] || f.missing[kAbsDust];
  if (needsMedia && !m_media.HasRead()) readOk = m_media.Read(*this);
  if (readOk && f.missing[kOther] && !m_media.HasReadOther()) readOk = m_media.ReadOther();
  BatchDefaults d;
  if (readOk) {
    d.water = m_media.m_fDefaultWater;
    d.air = m_media.m_fDefaultAir[year];
    d.other = m_media.m_fDefaultOther[year];
    d.absSoil = m_media.m_fDefaultAbsSoil;
    d.absDust = m_media.m_fDefaultAbsDust;
  }
  BatchColumns c = FormatBatchColumns(f, d);
  job.rowText = std::move(c.text);
  job.rowSheet = std::move(c.sheet);
  // A line too long to be a record is an error, whatever its start reads.
  if (tooLong) c.runnable = false;
  if (readOk && c.runnable && !m_media.HasRead()) readOk = m_media.Read(*this);
  if (!readOk) {
    job.inputsFailed = true;
    return 0;
  }
  if (!c.runnable) return 0;
  BatchRecordValues v;
  v.soil = c.soil;
  v.dust = c.dust;
  v.water = f.missing[kWater] ? d.water : f.value[kWater];
  for (int k = 0; k < kYears; ++k) {
    v.air[k] = f.missing[kAir] ? m_media.m_fDefaultAir[k] : f.value[kAir];
    v.other[k] = f.missing[kOther] ? m_media.m_fDefaultOther[k] : f.value[kOther];
  }
  v.absSoilPercent = AsGiFileText(f.missing[kAbsSoil] ? d.absSoil : f.value[kAbsSoil]);
  v.absDustPercent = AsGiFileText(f.missing[kAbsDust] ? d.absDust : f.value[kAbsDust]);
  job.inputs = m_media.At(v);
  job.run = true;
  return 1;
}

int CBatchRun::WriteTextHeader(int fileIndex) {
  if (!m_pInputFile->IsOpen() || !m_pTextFile->is_open()) {
    plat::MessageBox(FolderError());
    return 0;
  }
  std::string skipped;
  for (int k = 0; k < 3; ++k) m_pInputFile->ReadLine(skipped, 162);
  *m_pTextFile << BatchTextHeader(HeaderValues(*this, m_arrFiles[static_cast<size_t>(fileIndex)]));
  return 1;
}

int CBatchRun::WriteSpreadsheetHeader(int fileIndex) {
  if (!m_outFile.is_open()) {
    const std::string path = AppValues().m_strOutputDir + m_strTabName;
    if (!CreateOutputFile(path)) {
      char buf[700];
      std::snprintf(buf, sizeof(buf),
                    "\nFile: %s     \ncould not be opened for writing data in Spreadsheet Format.\nIf it is open by "
                    "another applications close it and try again.     \n\n",
                    path.c_str());
      // Another user's file in its place is named as what it is.
      const std::string refusal = plat::TakeRefusal();
      plat::MessageBox(refusal.empty() ? std::string(buf) : refusal, std::string(), plat::MB_OK | plat::MB_ICONERROR);
      return 0;
    }
  }
  m_outFile << BatchSheetHeader(HeaderValues(*this, m_arrFiles[static_cast<size_t>(fileIndex)]));
  return 1;
}
