/*
 * The single run as the beginner wizard's last step: the same checks, run and files as the single
 * run, with its dialogs placed over the wizard. The wizard's description is replaced by guidance
 * on the results, and the wizard is ended and the main window restored before a result is shown.
 * Earlier documents are closed before a later text result opens.
 */
#include "runs/runmodelbeginner.h"

#include "engine/appshell.h"
#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/wizard.h"
#include "platform/core/services.h"

// Set once this run has opened a text result; from then on each later text result first closes all
// open documents.
CDocument* g_pBeginnerTextDoc = nullptr;

namespace {

const char kGuidance[] =
    "\r\n\r\n"
    "\r\nThis screen provides the three alternatives for risk calculation."
    "\r\n"
    "\r\nThe text file output details the medial exposure inputs and annual blood lead concentrations for the "
    "exposed population."
    "\r\n"
    "\r\nThe graphing options display the geometric mean PbB for the population and percent of the population "
    "exceeding the user specified cutoff."
    "\r\n"
    "\r\nUsers have the option to display as a distribution curve or density curve."
    "\r\n"
    "\r\nThe y-axis of the \x91" "Distribution Curve\x92 provides the probability of exceeding the blood lead "
    "concentration that is specified on the x-axis; the selected \x91" "Cutoff\x92 value is indicated by a vertical "
    "line on the graph.  On the \x91" "Density Curve\x92, the probability of exceeding the selected \x91" "Cutoff\x92 "
    "value is represented by the area under the curve to the right of the vertical line that is located at the "
    "cutoff value."
    "\r\n"
    "\r\nAfter obtaining your results, close the window and restart the beginner wizard by clicking on Start from "
    "the VARDO menu bar, and choosing start beginner wizard."
    "\r\n"
    "\r\nConsult the VARDO Model User Guide for more detailed information.";

}  // namespace

// Run is routed again so a click reaches this class's OnRun, which places the chooser and sets the
// guidance.
CRunModelBeginner::CRunModelBeginner(int left, int top, int right, int bottom)
    : CRunModel(nullptr), m_rcWizard{left, top, right, bottom} {
  OnClicked(IDC_RUN, [this] { OnRun(); });
}

// The base's centring comes first; the dialog is then centred over the wizard rather than the
// screen, and raised by 10.
bool CRunModelBeginner::OnInitDialog() {
  CRunModel::OnInitDialog();
  if (Window()) {
    const plat::Rect own = Window()->GetWindowRect();
    Window()->MoveWindow(m_rcWizard.left + (m_rcWizard.Width() - own.Width()) / 2,
                         m_rcWizard.top + (m_rcWizard.Height() - own.Height()) / 2 - 10);
  }
  return true;
}

void CRunModelBeginner::OnRun() {
  if (!CheckAndRun()) return;
  UpdateData(true);
  EndDialog(IDOK);
  CResult result;
  result.SetCenterRect(m_rcWizard.left, m_rcWizard.top, m_rcWizard.right, m_rcWizard.bottom);
  // The guidance goes into the wizard before the chooser opens, while the wizard is still shown.
  if (m_pSheet) m_pSheet->SetDlgItemText(CNewWizDialog::IDC_DESCRIPTION, kGuidance);
  if (result.DoModal() == IDOK) ShowResult(result.m_nShowAs);
}

// The main frame's bars come back, the frame is minimised and restored, and the wizard is
// cancelled before the base shows the chosen result.
int CRunModelBeginner::ShowResult(int choice) {
  if (m_pMainFrame) {
    m_pMainFrame->ShowControlBars(true);
    m_pMainFrame->ShowMinimized();
    m_pMainFrame->Restore();
  }
  if (m_pSheet) m_pSheet->OnCancel();  // End Wizard
  return CRunModel::ShowResult(choice);
}

BOOL CRunModelBeginner::ShowTextResult() {
  if (!WriteTextResult()) {
    ReportTextRewriteFailure();
    return 0;
  }
  if (g_pBeginnerTextDoc) AppShell().CloseAllDocuments();
  g_pBeginnerTextDoc = AppShell().OpenDocumentFile(AppValues().m_strOutputDir + m_strResultName + ".txt");
  return 1;
}
