// Steps the run dialogs share: the value texts of the results, ending a
// section or a result file, the busy cursor, the result-name checks, the
// model steps of one run, the user's age range and pointing the graph window
// at a result.
#pragma once

#include <string>

#include "engine/basecomp.h"
#include "platform/core/dlgcontrols.h"

namespace runsteps {

// The run dialogs' Run and spreadsheet buttons, bound to their members; the
// spreadsheet's check goes to or from checked as the exchange runs.
void ExchangeRunButtons(CDataExchange* pDX, int runId, CButton& run, int spreadsheetId, CButton& spreadsheet,
                        int& checked);

// A value as results print it, and a blood lead (one decimal).
std::string T(float value);
std::string B(float value);

// Ends a section: false (after its message) when the stream lost data.
bool SectionOk(CGenBase& writer, const char* message);
bool SectionOk(std::ostream& out, const char* message);
// Closes the output stream, into set when given (the run's files replaced
// together); false (after the message) when anything written was lost.
bool CloseWritten(CGenBase& writer, const char* message, CRewriteSet* set = nullptr);
// Closes after a failed section, keeping nothing of the file and that
// section's text rather than the close's.
void CloseAfterFailure(CGenBase& writer);

// The busy cursor for a scope (the platform services show it), ended on every
// way out; End() finishes it early.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor() { End(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void End();

private:
  bool m_active = true;
};

// Opens a result file for writing, new or appended to; false (after the
// message cannotOpen) when it did not open.
bool OpenResultFile(CGenBase& writer, const std::string& path, bool append, const char* cannotOpen);
bool OpenResultFile(plat::CTextOutFile& out, const std::string& path, bool append, const char* cannotOpen);

// The result-name checks: not too long, not empty (emptyMessage), not "*"
// when refuseStar, not a path. 0 with the failure's text in g_strMessage.
int CheckResultName(const std::string& name, const char* emptyMessage, bool refuseStar);

// A run that failed after its checks: first the step's own text when asked
// (and there is one), then "I/O Error: <unable ...> to folder <Output>".
// After a RunModelSteps whose integration failed with the model's own message
// ("Model Error"), nothing more: that message says why, and nothing was written.
void ReportRunFailure(const char* unable, bool stepTextFirst);

// One model run on model's own state: the inputs for caller, the uptake, the
// integration at timeStep and the yearly means. 0 at the first failing step;
// a failed integration is remembered for the ReportRunFailure that follows.
int RunModelSteps(BaseComp& model, int caller, int timeStep);

// The medium and the age range the dialog's lists hold, taken by the model:
// false when the model knows either not (it has said so), the keyboard then in
// that list.
bool SelectMediumAndAgeRange(CDialog& dialog, BaseComp& model, const std::string& medium, int mediumList,
                             const std::string& ageRange, int ageList);

// The user-designated age range: asks for it and names it in label. False
// when the user cancelled.
bool AskUserAgeRange(BaseComp& model, std::string& label);

// Points the graph window at path and opens it. A cut path would name another
// file: such a path is refused with a message.
void ShowGraph(int graphType, const std::string& path);

}  // namespace runsteps
