#include "runs/batchrun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/air.h"
#include "inputs/gibio.h"
#include "inputs/other.h"
#include "inputs/runinputs.h"
#include "inputs/userinfo.h"
#include "inputs/water.h"
#include "platform/core/services.h"
#include "runs/resultcommon.h"

char g_szBatchLine[255];
int g_nBatchLineCount = 0;

namespace {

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
  OnClicked(IDC_SPREADSHEET, [this] { m_bSpreadsheetBox = IsDlgButtonChecked(IDC_SPREADSHEET); });
  OnClicked(IDC_POSTED, [this] { TakePostedMessages(); });
  OnNotify(IDC_GSD, plat::EN_CHANGE, [this] { OnChangeGsd(); });
}

CBatchRun::~CBatchRun() {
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
  OnChangeGsd();  // the first display of the values: the note, once
  return true;
}

void CBatchRun::DoDataExchange(CDataExchange* pDX) {
  float gsd = static_cast<float>(m_dGsd);
  DDX_Text(pDX, IDC_GSD, gsd);
  if (pDX->m_bSaveAndValidate) m_dGsd = gsd;
  DDX_Text(pDX, IDC_CUTOFF, m_fCutoff);
  DDX_Text(pDX, IDC_RESULTNAME, m_strResultName);
}

void CBatchRun::OnChangeGsd() {
  if (!m_bGsdNotePending) return;
  m_bGsdNotePending = 0;
  plat::MessageBox(kGsdNote, "Geometric Standard Deviation", plat::MB_OK);
}

// The box comes without hiding the dialog: hiding a modal window would end it.
void CBatchRun::ShowInfoBox(const std::string& text, const std::string& title) {
  plat::MessageBox(text, title, plat::MB_OK);
}

int CBatchRun::ValidateInputs() {
  auto fail = [this](const std::string& text, const char* title, int id) {
    ShowInfoBox(text, title);
    if (Window()) Window()->SetFocus(id);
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
  if (HasWindow()) m_bSpreadsheetBox = IsDlgButtonChecked(IDC_SPREADSHEET);
  EnableControl(IDC_START, false);
  EnableControl(IDCANCEL, false);
  EnableControl(IDC_STOP, true);
  m_posted.Clear();
  m_bEnding = false;
  Start([this] { ThreadMain(); });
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
    SetDlgItemText(IDC_PROGRESS, std::to_string(percent));
    SetDlgItemText(IDC_PERCENT, std::to_string(percent) + "%  Completed");
  }
  if (fileIndex >= 0 && fileIndex < static_cast<long>(m_arrFiles.size())) {
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%s : %ld of %zu", m_arrFiles[static_cast<size_t>(fileIndex)].c_str(),
                  fileIndex + 1, m_arrFiles.size());
    SetDlgItemText(IDC_FILE, buf);
  }
  return 1;
}

void CBatchRun::TakePostedMessages() {
  BatchMessage m;
  while (m_posted.Take(m)) {
    if (m.message == WM_BATCH_PROGRESS) {
      OnProgress(static_cast<unsigned long>(m.wParam), m.lParam);
    } else if (m.message == ID_BATCH_END) {
      m_bEnding = true;
      OnOK();
      return;
    }
  }
}

void CBatchRun::ThreadMain() { RunBatch(); }

int CBatchRun::RunBatch() {
  const std::string textPath = AppValues().m_strOutputDir + m_strTextName;
  m_bResultsWritten = false;
  BeginRewrite(m_textFile, textPath, modeWrite);
  bool noticeShown = false;
  bool failed = false;    // a result that could not be written, or inputs that could not be applied
  bool reported = false;  // a header's failure, reported by its writer
  bool modelMessageShown = false;
  for (size_t i = 0; i < m_arrFiles.size() && !failed; ++i) {
    if (!IsRunning(0)) break;
    const std::string inputPath = AppValues().m_strInputDir + m_arrFiles[i];
    if (!m_inputFile.Open(inputPath)) {
      plat::MessageBox("Error: Can't open batch file:\n" + inputPath, std::string(), plat::MB_OK | plat::MB_ICONERROR);
      break;
    }
    if (m_bChanged && g_nRunMode == kRunModeSiteRisk && !AddComment("Batch Run")) break;
    m_nAirSource = m_nDustSource = m_nSoilSource = m_nWaterSource = 0;
    g_nBatchLineCount = 0;
    m_bSheetThisFile = false;
    if (!WriteTextHeader(static_cast<int>(i))) {
      reported = true;
      break;
    }
    if (m_bSpreadsheetBox) {
      if (!noticeShown) plat::MessageBox(kSpreadsheetNotice);
      noticeShown = true;
      if (!WriteSpreadsheetHeader(static_cast<int>(i))) {
        reported = true;
        break;
      }
      m_bSheetThisFile = true;
    }
    g_nBatchLineCount = m_inputFile.CountLineBreaks();
    m_posted.Post(WM_BATCH_PROGRESS, 0, static_cast<long>(i));
    Clock::time_point tick = Clock::now();
    long lastPercent = -1;

    CGiBio gibio;
    // The absorption of this file: a record that sets its own is put back after it.
    if (!gibio.m_bReadOk) failed = true;
    const float fileSoilAbs = g_fSoilAbsPercent, fileDustAbs = g_fDustAbsPercent;
    bool high = false, ended = failed;
    int counted = 0;
    std::string line;
    while (!ended && m_inputFile.ReadLine(line, sizeof(g_szBatchLine))) {
      std::memcpy(g_szBatchLine, line.c_str(), line.size() + 1);
      int fieldCounter = 1, age = -1;
      m_bGiRewritten = false;
      m_bInputsFailed = false;
      if (ParseRecord(&fieldCounter, &age, g_szBatchLine)) {
        // The row is written whole once its PRED is known.
        m_bQuietModelErrors = modelMessageShown;
        if (!LoadInputs(*this, 1) || !ComputeUptake()) {
          // Inputs that could not be read: no record can run on them.
          WritePendingRow(TextRecordErrorPred(), SheetRecordErrorPred());
          failed = ended = true;
        } else if (!RunBiokinetics(1) || !ComputeYearlyPbB()) {
          // Blood lead the model cannot compute for this record's values: the
          // record's error, and the batch goes on. The model said why, once.
          modelMessageShown = true;
          WritePendingRow(TextRecordErrorPred(), SheetRecordErrorPred());
        } else {
          const float pred = m_fMonthlyPbB[age];
          if (!std::isfinite(pred) || pred < 0) {
            // A model result that is no blood lead is not reported as one.
            WritePendingRow(TextRecordErrorPred(), SheetRecordErrorPred());
          } else {
            if (pred > 30.0f) high = true;
            const double percent = ExceedancePercent(pred, m_fCutoff, m_dGsd);
            WritePendingRow(TextPredColumns(pred, percent), SheetPredColumns(pred, percent));
          }
        }
        if (!ended && ++counted % 20 == 0 && !IsRunning(0)) ended = true;
      }
      if (m_bInputsFailed) failed = ended = true;
      if (!ended && g_nBatchLineCount > 20 &&
          Clock::now() - tick > std::chrono::milliseconds(250)) {
        long percent = static_cast<long>(static_cast<float>(counted) / static_cast<float>(g_nBatchLineCount - 2) *
                                         100.0f);
        if (percent > 100) percent = 100;
        if (percent > lastPercent) {
          m_posted.Post(WM_BATCH_PROGRESS, percent, -1);
          lastPercent = percent;
        }
        tick = Clock::now();
      }
      g_fSoilAbsPercent = fileSoilAbs;
      g_fDustAbsPercent = fileDustAbs;
      // Only a record that rewrote the GI file needs it put back; a failure
      // here would leave the record's absorption for every later record.
      if (m_bGiRewritten && !gibio.WriteTempFile()) failed = ended = true;
      if (!m_textFile.good() || (m_bSheetThisFile && !m_outFile.good())) failed = ended = true;
    }
    m_textFile << BatchTextEnd(high);
    if (m_bSheetThisFile) m_outFile << BatchSheetEnd();
    m_inputFile.Close();
    if (!m_textFile.good() || (m_bSheetThisFile && !m_outFile.good())) failed = true;
    if (ended) break;
  }
  m_inputFile.Close();
  m_bQuietModelErrors = false;
  // The results replace the earlier ones only when both are written whole.
  m_textFile.flush();
  if (m_outFile.is_open()) m_outFile.flush();
  bool written = m_textFile.is_open() && m_textFile.good() && (!m_outFile.is_open() || m_outFile.good());
  if (written && m_outFile.is_open()) written = FinishRewrite(m_outFile);
  written = written && FinishRewrite(m_textFile);
  m_textFile.close();  // discards what was not finished
  m_outFile.close();
  if (failed || (!written && !reported)) plat::MessageBox(kBatchError, std::string(), plat::MB_OK | plat::MB_ICONERROR);
  m_bResultsWritten = written;
  m_posted.Post(ID_BATCH_END, 0, 0);
  return 1;
}

void CBatchRun::WritePendingRow(const std::string& textPred, const std::string& sheetPred) {
  m_textFile << "\n" << m_strRowText << textPred;
  if (m_bSheetThisFile) m_outFile << "\n" << m_strRowSheet << sheetPred;
}

int CBatchRun::ParseRecord(int* fieldCounter, int* age, char* line) {
  const size_t len = std::strcspn(line, "\r\n");
  line[len] = '\0';
  const BatchFields f = SplitBatchRecord(line);
  *fieldCounter = 13;
  *age = f.ageMissing ? -1 : f.age;
  const int year = BatchAgeYear(f.ageMissing ? 0 : f.age);

  // Values the inputs fill in must have been read, or the row would claim them.
  bool readOk = true;
  BatchDefaults d;
  if (f.missing[kWater]) {
    CWater water;
    readOk = readOk && water.m_bReadOk;
    d.water = g_fWaterConc;
  }
  if (f.missing[kAir]) {
    CAir air;
    readOk = readOk && air.m_bReadOk;
    std::memcpy(m_fAirConcByYear, g_fOutdoorAirConc, sizeof(m_fAirConcByYear));
    d.air = m_fAirConcByYear[year];
  } else {
    for (float& v : m_fAirConcByYear) v = f.value[kAir];
  }
  if (f.missing[kOther]) {
    COther other;
    readOk = readOk && other.m_bReadOk;
    std::memcpy(m_fAltSourceIntake, g_fAltSourceIntake, sizeof(m_fAltSourceIntake));
    d.other = m_fAltSourceIntake[year];
  } else {
    for (float& v : m_fAltSourceIntake) v = f.value[kOther];
  }
  if (f.missing[kAbsSoil] || f.missing[kAbsDust]) {
    CGiBio gibio;
    readOk = readOk && gibio.m_bReadOk;
    d.absSoil = g_fSoilAbsPercent;
    d.absDust = g_fDustAbsPercent;
  }

  const BatchColumns c = FormatBatchColumns(f, d);
  m_strRowText = c.text;
  m_strRowSheet = c.sheet;
  bool runnable = c.runnable && readOk;
  if (runnable && (!f.missing[kAbsSoil] || !f.missing[kAbsDust])) {
    // The model reads the absorption from the GI working file: a record whose
    // values did not reach it must not run on the old ones.
    CGiBio gibio;
    if (!f.missing[kAbsSoil]) g_fSoilAbsPercent = f.value[kAbsSoil];
    if (!f.missing[kAbsDust]) g_fDustAbsPercent = f.value[kAbsDust];
    if (!gibio.m_bReadOk || !gibio.WriteTempFile())
      runnable = false;  // the file keeps its old values: nothing to put back
    else
      m_bGiRewritten = true;
  }
  if (!runnable) {
    if (!readOk || c.runnable) m_bInputsFailed = true;
    WritePendingRow(TextRecordErrorPred(), SheetRecordErrorPred());
    return 0;
  }
  m_fSoilConc = c.soil;
  m_fDustConc = c.dust;
  m_fWaterConc = f.missing[kWater] ? d.water : f.value[kWater];
  return 1;
}

int CBatchRun::WriteTextHeader(int fileIndex) {
  if (!m_inputFile.IsOpen() || !m_textFile.is_open()) {
    plat::MessageBox(FolderError());
    return 0;
  }
  std::string skipped;
  for (int k = 0; k < 3; ++k) m_inputFile.ReadLine(skipped, 163);
  m_textFile << BatchTextHeader(HeaderValues(*this, m_arrFiles[static_cast<size_t>(fileIndex)]));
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
      plat::MessageBox(buf, std::string(), plat::MB_OK | plat::MB_ICONERROR);
      return 0;
    }
  }
  m_outFile << BatchSheetHeader(HeaderValues(*this, m_arrFiles[static_cast<size_t>(fileIndex)]));
  return 1;
}
