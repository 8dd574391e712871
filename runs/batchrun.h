// The batch run: for every record of the chosen batch input files, the blood
// lead predicted at the child's age and the chance that it exceeds a cutoff.
// The records are computed on a worker thread; the dialog shows the progress
// and offers Stop. Results: <name>.txt and, when ticked, <name>.tab.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/basecomp.h"
#include "inputs/runinputs.h"
#include "platform/core/dialog.h"
#include "platform/core/textfile.h"
#include "runs/batchproc.h"
#include "runs/batchresult.h"

// The record lines of the current input file; the worker alone uses it.
extern int g_nBatchLineCount;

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
    // A hidden control the window clicks on a timer: the dialog then takes the
    // messages the worker posted.
    IDC_POSTED = 1999,
  };
  enum { WM_BATCH_PROGRESS = 0x0400 + 77, ID_BATCH_END = 32894 };

  explicit CBatchRun(CWnd* parent = nullptr);
  ~CBatchRun() override;

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnChangeGsd();
  void ShowInfoBox(const std::string& text, const std::string& title);
  int ValidateInputs();
  void OnStart();
  void OnStop();
  // The end command the worker posts; any other OK is ignored.
  void OnOK() override;
  // Cancel only while idle.
  void OnCancel() override;
  int OnProgress(unsigned long percent, long fileIndex);
  // Takes the messages the worker posted, in order.
  void TakePostedMessages();

  // The worker.
  int RunBatch();
  void ThreadMain();
  // Reads a record line into a job: its columns, and for a record to run, its
  // model inputs. The media are read at the first record that needs them.
  void PrepareRecord(const std::string& line, bool tooLong, BatchJob& job);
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
  // Threads the records are computed on; 0: one per core. The results are
  // the same on any number.
  int m_nWorkers = 0;

  // Whether the last run's results replaced the earlier ones (none is opened otherwise).
  bool m_bResultsWritten = false;

  BatchLineReader m_inputFile;
  plat::CTextOutFile m_textFile;
  CBatchMessageQueue m_posted;

private:
  bool m_bEnding = false;
  bool m_bSheetThisFile = false;
  // The media as this input file's records take them.
  BatchInputs m_media;
};
