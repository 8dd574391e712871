// The batch run: for every record of the chosen batch input files, the blood
// lead predicted at the child's age and the chance that it exceeds a cutoff.
// The records are computed on a worker thread; the dialog shows the progress
// and offers Stop. Results: <name>.txt and, when ticked, <name>.tab.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/basecomp.h"
#include "inputs/runinputs.h"
#include "platform/core/dialog.h"
#include "platform/core/dlgcontrols.h"
#include "platform/core/services.h"
#include "platform/core/textfile.h"
#include "runs/batchproc.h"
#include "runs/batchresult.h"

// The record lines of the current input file, and the record being parsed;
// the worker alone uses them.
extern int g_nBatchLineCount;
constexpr size_t kBatchLineSize = kBatchLineLimit + 1;
extern char g_szBatchLine[kBatchLineSize];

// One record on its way through the batch: its columns up to PBB, whether it
// runs, and what the model made of it.
struct BatchJob {
  std::string rowText, rowSheet;
  bool run = false;
  bool inputsFailed = false;  // an input it needed could not be read: the batch stops
  int age = 0;
  ModelInputs inputs;
  enum Outcome { kNotRun, kDone, kUptakeFailed, kModelFailed } outcome = kNotRun;
  float pred = 0;
};

// Computes a record's blood lead on a model state: uptake, integration, yearly means.
void ComputeBatchJob(BaseComp& model, BatchJob& job);

class CBatchRun : public CDialog, public BaseComp, public CBatchProc {
public:
  enum {
    IDD = 145,
    IDC_PROGRESS = 1444,
    IDC_STOP = 1450,
    IDC_PERCENT = 1452,
    IDC_FILE = 1464,
    IDC_CUTOFF = 1157,
    IDC_RESULTNAME = 1167,
    IDC_SPREADSHEET = 1183,
    IDC_GSD = 1308,
    IDC_START = 1314,
  };
  enum { WM_BATCH_PROGRESS = 0x0400 + 77, ID_BATCH_END = 32894 };

  explicit CBatchRun(CWnd* parent = nullptr);
  ~CBatchRun() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnChangeGsd();
  // A box of the input check, then the keyboard in the field it names.
  void ShowInfoBox(const std::string& text, const std::string& title, int field);
  int ValidateInputs();
  void OnStart();
  void OnStop();
  // The end command the worker posts; any other OK is ignored.
  void OnOK() override;
  // Cancel only while idle.
  void OnCancel() override;
  int OnProgress(unsigned long percent, long fileIndex);
  // A message the worker posted, on the UI thread in posting order: the
  // progress or the end.
  void OnPostedMessage(int message, long wParam, long lParam);

  // The worker.
  int RunBatch();
  void ThreadMain();
  // Parses one record line into a job: its columns, and for a record to run,
  // its model inputs (the media are read at the first record that needs them).
  // age is set to the record's AGE (-1 when missing), the month whose blood
  // lead is the record's PRED: the batch passes the job's own. fieldCounter
  // advances by the fields read; the split needs no count from outside, so
  // nothing reads it after. A line too long to be a record is a record error.
  // 1 for a record to run, 0 for a record error.
  int ParseRecord(int* fieldCounter, int* age, char* line, BatchJob& job, bool tooLong = false);
  int WriteTextHeader(int fileIndex);
  int WriteSpreadsheetHeader(int fileIndex);
  // Writes the record's columns up to PBB and its PRED columns.
  void WriteRow(const BatchJob& job, const std::string& textPred, const std::string& sheetPred);

  double m_dGsd = 1.6;
  float m_fCutoff = 5.0f;
  std::string m_strResultName = "BatchRun";  // as typed; the results add ".txt" and ".tab"
  std::string m_strTabName;
  std::string m_strTextName;
  int m_bGsdNotePending = 1;
  std::vector<std::string> m_arrFiles;
  // The spreadsheet check box as the worker reads it (set on the UI thread).
  std::atomic<int> m_bSpreadsheetBox{0};
  CButton m_btnStart;
  CButton m_btnSpreadsheet;
  CProgressCtrl m_progress;
  CStatic m_stcPercent;  // the percentage of the current file
  CStatic m_stcFile;     // the current file and its place in the list
  // Threads the records are computed on; 0: one per core. The results are
  // the same on any number.
  int m_nWorkers = 0;

  // Whether the last run's results replaced the earlier ones (none is opened otherwise).
  bool m_bResultsWritten = false;

  // The batch input file being read and the text result.
  std::unique_ptr<BatchLineReader> m_pInputFile = std::make_unique<BatchLineReader>();
  std::unique_ptr<plat::CTextOutFile> m_pTextFile = std::make_unique<plat::CTextOutFile>();

private:
  // The worker's way to the dialog: the message reaches OnPostedMessage.
  void PostMessage(int message, long wParam, long lParam);

  // Closed before the members the posted calls use are gone.
  plat::CPostBox m_posts;
  bool m_bEnding = false;
  bool m_bSheetThisFile = false;
  // The media as this input file's records take them.
  BatchInputs m_media;
};
