/*
 * Collects a probability graph's cutoff, GSD, x-axis scale, age range and comment. The constructor
 * binds the handlers. OnInitDialog fills the age-range list, loads the values, hides the info
 * controls and the x-axis scale, and then marks the edits filled. Show Graph or Enter runs
 * DoDataExchange through UpdateData(true), then ValidateData, which refuses the first bad field
 * and flags any option that differs from the comparison values. In a nonzero run mode, changed
 * options need a comment before the dialog ends with IDOK. Edits to the GSD show its note once per
 * visit and check the GSD again.
 */
#include "views/probdlg.h"

#include <cmath>
#include <cstdio>

#include "engine/appshell.h"
#include "engine/basecomp.h"
#include "engine/graphrequest.h"
#include "engine/runmode.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

namespace {
// Limits are compared with this slack, so a typed 1.8 or 30 counts as within its limit despite
// float rounding.
constexpr float kTolerance = 1e-5f;
// What the cutoff and the age range are compared with. The dialog opens with
// other values (5.0, "12 to 72 months"), so its options always count as
// changed and site risk assessment always asks for a comment.
constexpr float kComparisonCutoff = 10.0f;
// Compared with the index ValidateData finds in g_szAgeRangeLabels, not with a position in
// kAgeRangeItems.
constexpr int kComparisonAgeRange = 10;

// Shown by OnGsdChange, once for each visit to the GSD edit.
const char kGsdNote[] =
    "The GSD reflects the variability in behavior and biokinetics\namong individuals. In this model, the GSD is "
    "intended to reflect\nonly individual PbB variability, not variability in blood Pb \nconcentrations where "
    "different individuals are exposed to\nsubstantially different media Pb concentrations.\n\nThe VARDO Model "
    "default (1.6) is based on data from specific sites.\nUnless there are great differences among sites, the GSD "
    "should be\nsimilar at all sites, and a site-specific GSD should not be necessary.\nThe determination of GSD and "
    "its use in risk estimation are discussed\nin detail in the User Guide Manual for the VARDO Model (February, "
    "1994).\nThe GSD is used in the equations which draw the bell-shaped distribution\ncurve and the S-shaped "
    "distribution curve.\n";
// Used both by the refusal on saving and by the warning while typing.
const char kCommentTooLong[] = "A comment 30 characters or less is required.\n";

// Example: 1.8f gives the text followed by "1.800".
std::string WithLimit(const char* text, float limit) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s%.3f", text, static_cast<double>(limit));
  return buf;
}
}  // namespace

// These are only the list's items. ValidateData stores the chosen string's position in
// g_szAgeRangeLabels.
const char* const CProbDlg::kAgeRangeItems[19] = {
    "0 to 84 months",  "0 to 12 months",  "0 to 24 months",  "0 to 36 months",  "0 to 48 months",
    "0 to 60 months",  "0 to 72 months",  "6 to 12 months",  "6 to 84 months",  "12 to 24 months",
    "24 to 36 months", "36 to 48 months", "48 to 60 months", "60 to 72 months", "72 to 84 months",
    "12 to 36 months", "12 to 72 months", "12 to 84 months", "User Designated"};

CProbDlg::CProbDlg(CWnd* parent) : CDialog(IDD, parent) {
  OnClicked(IDC_SHOW_GRAPH, [this] { OnShowGraph(); });
  OnNotify(IDC_GSD, plat::EN_CHANGE, [this] { OnGsdChange(); });
  OnNotify(IDC_COMMENT, plat::EN_CHANGE, [this] { OnCommentChange(); });
  // Leaving the GSD for another option lets its note show again.
  OnNotify(IDC_CUTOFF, plat::EN_SETFOCUS, [this] { m_bGsdNoteShown = 0; });
  // Moving to the age-range list resets the note, just as moving to the cutoff does.
  OnNotify(IDC_AGE_RANGE, plat::CBN_SETFOCUS, [this] { m_bGsdNoteShown = 0; });
}

void CProbDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_CUTOFF, m_fCutoff);
  DDX_Text(pDX, IDC_GSD, m_fGSD);
  DDX_Text(pDX, IDC_XSCALE, m_fXAxisScale);
  DDX_CBString(pDX, IDC_AGE_RANGE, m_strAgeRange);
  if (pDX->m_bSaveAndValidate) {
    std::string comment;
    DDX_FileText(pDX, IDC_COMMENT, comment, "The comment");
    // When saving, a comment longer than kGraphCommentMax is refused with the comment edit named,
    // and the exchange is failed.
    if (comment.size() > static_cast<size_t>(kGraphCommentMax)) {
      ShowRefusal(kCommentTooLong, "Comment", {IDC_COMMENT});
      pDX->Fail();
    }
    m_strComment = comment;
  } else {
    // When loading, the comment goes straight to its edit.
    SetDlgItemText(IDC_COMMENT, m_strComment);
  }
}

bool CProbDlg::OnInitDialog() {
  if (plat::IDialogWindow* w = Window()) {
    // Emptied first, so initialising again does not add the items twice. The list is filled before
    // UpdateData(false) so the stored age range has items to match.
    w->ResetContent(IDC_AGE_RANGE);
    for (const char* item : kAgeRangeItems) w->AddString(IDC_AGE_RANGE, item);
  }
  UpdateData(false);
  // The explanations and the x-axis scaling are not offered.
  for (int id : {IDC_CUTOFF_INFO, IDC_GSD_INFO, IDC_XSCALE_INFO, IDC_COMMENT_INFO, IDC_XSCALE}) {
    ShowControl(id, false);
    EnableControl(id, false);
  }
  CenterWindow();
  // Set last, so change notifications caused by filling the edits are ignored by OnGsdChange.
  m_bFilled = true;
  return true;
}

// Enter goes through the same checks as the button instead of closing the dialog.
void CProbDlg::OnOK() { OnShowGraph(); }

void CProbDlg::OnHelpInfo(int id) {
  help::ShowContextHelp(id);
}

// Accepts 1.3 to 1.8 within the tolerance. Zero or negative is tested first, so -1 reports
// "Negative/Zero GSD value" and not the lower limit. Example: 1.85 fails with "...upper limit
// 1.800".
int CProbDlg::CheckGsd(float gsd) {
  if (gsd <= 0.0f) {
    g_strMessage = "Negative/Zero GSD value";
    return 0;
  }
  if (gsd - 1.8f > kTolerance) {
    g_strMessage = WithLimit("The GSD value entered is larger than upper limit ", 1.8f);
    return 0;
  }
  if (1.3f - gsd > kTolerance) {
    g_strMessage = WithLimit("The GSD value entered is less than lower limit ", 1.3f);
    return 0;
  }
  return 1;
}

int CProbDlg::ValidateData() {
  // The checks run in order: GSD, cutoff, x-axis scale, age range. Only the first failure is
  // reported. m_bChanged is only ever set here, never cleared, so once an option differs it stays
  // flagged.
  if (!CheckGsd(m_fGSD)) return Refuse(*this, IDC_GSD, g_strMessage);
  if (std::fabs(m_fGSD - 1.6f) > kTolerance) m_bChanged = 1;
  // A cutoff of 0 is accepted. The allowed range is 0 to 30.
  if (m_fCutoff < 0.0f) return Refuse(*this, IDC_CUTOFF, "Negative Cutoff value");
  if (m_fCutoff - 30.0f > kTolerance)
    return Refuse(*this, IDC_CUTOFF,
                  WithLimit("The cutoff may not exceed maximum blood\nconcentration ", 30.0f) + " \xB5g/L");
  if (std::fabs(m_fCutoff - kComparisonCutoff) > kTolerance) m_bChanged = 1;
  if (m_fXAxisScale <= 0.0f) return Refuse(*this, IDC_XSCALE, "Negative/zero x-axis scale value");
  if (std::fabs(m_fXAxisScale - 1.0f) > kTolerance) m_bChanged = 1;
  // Reset so that an unmatched string is caught. If labels repeat, the loop keeps the last match.
  m_nAgeRange = -1;
  for (int i = 0; i < kAgeRangeCount; ++i)
    if (m_strAgeRange == g_szAgeRangeLabels[i]) m_nAgeRange = i;
  if (m_nAgeRange < 0) return Refuse(*this, IDC_AGE_RANGE, "No/Wrong age range has been selectd!");
  if (m_nAgeRange != kComparisonAgeRange) m_bChanged = 1;
  return 1;
}

void CProbDlg::OnShowGraph() {
  // Pulls the edits into the members. If the exchange fails, the dialog stays open.
  if (!UpdateData(true)) return;
  if (!ValidateData()) {
    // The reason left by ValidateData is reported under the dialog's title.
    steps::ReportRefusal(*this, *this, kTitle);
    return;
  }
  // A comment is asked for only when an option changed and g_nRunMode is nonzero. If AddComment
  // returns false, the dialog stays open.
  if (m_bChanged && g_nRunMode != 0 && !AddComment(kTitle)) return;
  EndDialog(IDOK);
}

void CProbDlg::OnGsdChange() {
  // The window filling its edits as it opens is not the user changing the GSD.
  if (!m_bFilled) return;
  // The note shows once, until focus on the cutoff or the age range clears the flag.
  if (!m_bGsdNoteShown) {
    m_bGsdNoteShown = 1;
    // The note would take the keys still being typed for the GSD: it waits for a pause.
    plat::Services().WaitForTypingPause();
    plat::MessageBox(kGsdNote, "Change GSD", plat::MB_OK);
  }
  // Checks m_fGSD as last exchanged, without reading the edit. Its result is not used, and only
  // g_strMessage changes.
  CheckGsd(m_fGSD);
}

void CProbDlg::OnCommentChange() {
  // A warning while typing that shows at every change over the limit. The refusal that blocks the
  // dialog is in DoDataExchange.
  if (GetDlgItemText(IDC_COMMENT).size() > static_cast<size_t>(kGraphCommentMax))
    plat::MessageBox(kCommentTooLong, "Comment", plat::MB_OK);
}
