// The batch run: for every record of the chosen batch input files, the blood
// lead predicted at the child's age and the chance that it exceeds a cutoff.
// The records are computed on a worker thread; the dialog shows the progress
// and offers Stop. Results: <name>.txt and, when ticked, <name>.tab.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/basecomp.h"
#include "platform/core/dialog.h"
#include "platform/core/textfile.h"
#include "runs/batchproc.h"
#include "runs/batchresult.h"

// The record being parsed and the record lines of the current input file; the
// worker alone uses them.
extern char g_szBatchLine[255];
extern int g_nBatchLineCount;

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
  int ParseRecord(int* fieldCounter, int* age, char* line);
  int WriteTextHeader(int fileIndex);
  int WriteSpreadsheetHeader(int fileIndex);
  // Writes the record's columns up to PBB, kept by ParseRecord, and its PRED columns.
  void WritePendingRow(const std::string& textPred, const std::string& sheetPred);

  double m_dGsd = 1.6;
  float m_fCutoff = 5.0f;
  std::string m_strResultName = "BatchRun";  // as typed; the results add ".txt" and ".tab"
  std::string m_strTabName;
  std::string m_strTextName;
  int m_bGsdNotePending = 1;
  std::vector<std::string> m_arrFiles;
  // The spreadsheet check box as the worker reads it (set on the UI thread).
  std::atomic<int> m_bSpreadsheetBox{0};

  // Whether the last run's results replaced the earlier ones (none is opened otherwise).
  bool m_bResultsWritten = false;

  BatchLineReader m_inputFile;
  plat::CTextOutFile m_textFile;
  CBatchMessageQueue m_posted;

private:
  bool m_bEnding = false;
  bool m_bSheetThisFile = false;
  // The record being run: its columns, whether it rewrote the GI working file,
  // and whether inputs it needed could not be read or applied.
  std::string m_strRowText, m_strRowSheet;
  bool m_bGiRewritten = false;
  bool m_bInputsFailed = false;
  std::string m_strSheetPath;
};
