#include "runs/runsteps.h"

#include <cstdio>

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "inputs/runinputs.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"
#include "runs/resultcommon.h"

namespace runsteps {

void ExchangeRunButtons(CDataExchange* pDX, int runId, CButton& run, int spreadsheetId, CButton& spreadsheet,
                        int& checked) {
  DDX_Control(pDX, spreadsheetId, spreadsheet);
  DDX_Control(pDX, runId, run);
  if (pDX->m_bSaveAndValidate)
    checked = spreadsheet.GetCheck() == 1;
  else
    spreadsheet.SetCheck(checked);
}

namespace {
// Set when the model's own integration step failed and showed why: the run's
// failure is then that message alone, not a folder one.
thread_local bool t_modelShowedFailure = false;
}  // namespace

std::string T(float value) { return CGenBase::FloatToText(value); }
std::string B(float value) { return CGenBase::FloatToTextPrec(value, 1); }

bool SectionOk(CGenBase& writer, const char* message) { return SectionOk(writer.m_outFile, message); }

bool SectionOk(std::ostream& out, const char* message) {
  out.flush();
  if (out.good()) return true;
  plat::MessageBox(message);
  return false;
}

bool CloseWritten(CGenBase& writer, const char* message, CRewriteSet* set) {
  writer.m_outFile.flush();
  const bool good = writer.m_outFile.good();
  if (!good) writer.m_outFile.close();  // a file that lost data replaces nothing
  const bool closed = good && writer.CloseOutputFile(set);
  if (closed) return true;
  g_strMessage.clear();  // the close's own text; the message below says it
  plat::MessageBox(message);
  return false;
}

void CloseAfterFailure(CGenBase& writer) {
  writer.m_outFile.close();  // an unfinished rewrite keeps nothing
}

WaitCursor::WaitCursor() { plat::Services().ShowBusyCursor(true); }

void WaitCursor::End() {
  if (m_active) plat::Services().ShowBusyCursor(false);
  m_active = false;
}

bool OpenResultFile(CGenBase& writer, const std::string& path, bool append, const char* cannotOpen) {
  return OpenResultFile(writer.m_outFile, path, append, cannotOpen);
}

bool OpenResultFile(plat::CTextOutFile& out, const std::string& path, bool append, const char* cannotOpen) {
  const bool opened = CGenBase::BeginRewrite(out, path, append ? CGenBase::modeAppend : CGenBase::modeWrite);
  if (opened && out.is_open()) return true;
  plat::MessageBox(cannotOpen);
  return false;
}

int CheckResultName(const std::string& name, const char* emptyMessage, bool refuseStar) {
  if (name.size() >= 129) {
    g_strMessage = "File name is too long";
    return 0;
  }
  if (name.empty()) {
    g_strMessage = emptyMessage;
    return 0;
  }
  if (refuseStar && name == "*") {
    g_strMessage = "Please enter a valid result file name instead of '*'";
    return 0;
  }
  // The name is a file name in the Output folder, never a path.
  if (NameLeavesOutputFolder(name)) {
    g_strMessage = g_szNameIsAPath;
    return 0;
  }
  return 1;
}

void ReportRunFailure(const char* unable, bool stepTextFirst) {
  if (t_modelShowedFailure) {
    t_modelShowedFailure = false;
    g_strMessage.clear();
    return;
  }
  if (stepTextFirst && !g_strMessage.empty()) plat::MessageBox(g_strMessage);
  g_strMessage.clear();  // a stream's own text is not shown twice
  // A file another user put in the way is no matter of the folder's permissions;
  // a file that failed (perhaps in another folder: a journal, a working file)
  // is named with its reason after the usual advice.
  const std::string refusal = plat::TakeRefusal();
  const std::string failure = plat::TakeFailure();
  plat::MessageBox(std::string("I/O Error:\n\n") + unable + " to folder " + AppValues().m_strOutputDir + "\n\n" +
                   (refusal.empty() ? "Please check the folder permissions, or check with your System Administrator."
                                    : refusal) +
                   (refusal.empty() && !failure.empty() ? "\n\n" + failure : std::string()));
}

int RunModelSteps(BaseComp& model, int caller, int timeStep) {
  t_modelShowedFailure = false;
  if (!LoadInputs(model, caller) || !model.ComputeUptake()) return 0;
  if (!model.RunBiokinetics(timeStep)) {
    t_modelShowedFailure = !model.m_bQuietModelErrors;
    return 0;
  }
  return model.ComputeYearlyPbB();
}

bool SelectMediumAndAgeRange(CDialog& dialog, BaseComp& model, const std::string& medium, int mediumList,
                             const std::string& ageRange, int ageList) {
  const int refused = !model.SelectMedium(medium) ? mediumList : !model.SelectAgeRange(ageRange) ? ageList : 0;
  if (refused) dialog.FocusRefusedField({refused});
  return refused == 0;
}

bool AskUserAgeRange(BaseComp& model, std::string& label) {
  CUserAge age;
  if (age.DoModal() != CDialog::IDOK) return false;
  model.m_nUserAgeStart = g_nUserAgeLow;
  model.m_nUserAgeEnd = g_nUserAgeHigh;
  char text[96];
  std::snprintf(text, sizeof text, "User Designated: Ages %d - %d months", model.m_nUserAgeStart,
                model.m_nUserAgeEnd);
  label = text;
  return true;
}

void ShowGraph(int graphType, const std::string& path) {
  if (path.size() >= sizeof g_szGraphFile) {
    plat::MessageBox("The graph file path is too long to be shown:\n\n" + path);
    return;
  }
  g_nGraphType = graphType;
  g_szGraphFile[path.copy(g_szGraphFile, sizeof g_szGraphFile - 1)] = '\0';
  AppShell().ShowGraphDocument();
}

}  // namespace runsteps
