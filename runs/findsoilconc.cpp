/*
 * Finds a soil lead concentration for the dialog. The checked cutoff, GSD and percentage give a
 * target geometric mean through the inverse normal distribution, and a counting search looks for
 * where the model's age-range mean crosses that target. OnFind reads and checks the inputs and
 * asks for user ages when needed. Search then reads the media once, runs a baseline at soil 0 and
 * a run at pure lead, and hands the rest to SearchSoilConc with an optional progress window.
 * m_bAnswered ties the result field to its inputs: every edit clears it, and only a finished
 * search sets it.
 */
#include "runs/findsoilconc.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/appshell.h"
#include "inputs/dialogsteps.h"
#include "inputs/mediumfile.h"
#include "inputs/runinputs.h"
#include "inputs/userage.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "runs/runsteps.h"
#include "runs/soilsearch.h"

namespace {

const char kCheckTitle[] = "GSD, Cutoff and Age Type";
const char kTargetTitle[] = "Error in Target Geometric Mean";
constexpr int kHelpContext = 133;
constexpr int kUserDesignated = 17;

const char kGsdNote[] =
    "The GSD reflects the variability in behavior and biokinetics\namong individuals. In this model, the GSD is "
    "intended to reflect\nonly individual PbB variability, not variability in blood Pb \nconcentrations where "
    "different individuals are exposed to\nsubstantially different media Pb concentrations.\n\nThe VARDO Model "
    "default (1.6) is based on data from specific sites.\nUnless there are great differences among sites, the GSD "
    "should be\nsimilar at all sites, and a site-specific GSD should not be necessary.\nThe determination of GSD and "
    "its use in risk estimation are discussed\nin detail in the User Guide for the VARDO Model (February, 1994).\n"
    "The GSD is used in the equations which draw the bell-shaped distribution\ncurve and the S-shaped distribution "
    "curve.\n";

// A function-local static, so the maker installed by SetFindSoilProgress lasts for the whole
// program. While it is empty, Search shows no progress and offers no Cancel.
FindSoilProgressMaker& ProgressMaker() {
  static FindSoilProgressMaker maker;
  return maker;
}

using WaitCursor = runsteps::WaitCursor;

// snprintf cuts text longer than the 160-byte buffer. Each format passed here holds a single %.3f.
std::string WithNumber(const char* format, double value) {
  char buf[160];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

// Between kLow and kHigh it uses a ratio of polynomials in q = p - 0.5 and r = q*q. Below kLow it
// uses a tail ratio in sqrt(-2 ln p); above kHigh it uses the same ratio on 1 - p with the sign
// flipped. Example: p = 0.5 gives q = 0 and returns 0.
double InverseNormalCdf(double p) {
  static constexpr double a[6] = {-39.69683028665376, 220.9460984245205,  -275.9285104469687,
                                  138.357751867269,   -30.66479806614716, 2.506628277459239};
  static constexpr double b[5] = {-54.47609879822406, 161.5858368580409, -155.6989798598866, 66.80131188771972,
                                  -13.28068155288572};
  static constexpr double c[6] = {-0.007784894002430293, -0.3223964580411365, -2.400758277161838,
                                  -2.549732539343734,    4.374664141464968,   2.938163982698783};
  static constexpr double d[4] = {0.007784695709041462, 0.3224671290700398, 2.445134137142996, 3.754408661907416};
  constexpr double kLow = 0.02425;
  constexpr double kHigh = 1 - kLow;

  // errno is cleared first so a caller can tell a normal result from the EDOM and ERANGE cases.
  // NaN fails every comparison, so it is tested on its own.
  errno = 0;
  if (p < 0 || p > 1 || std::isnan(p)) {
    errno = EDOM;
    return 0;
  }
  if (p == 0) {
    errno = ERANGE;
    return -std::numeric_limits<double>::infinity();
  }
  if (p == 1) {
    errno = ERANGE;
    return std::numeric_limits<double>::infinity();
  }
  auto tail = [&](double q) {
    return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
           ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  };
  if (p < kLow) return tail(std::sqrt(-2 * std::log(p)));
  // Mirrors the lower tail, so p = 0.99 returns the negative of the p = 0.01 result.
  if (p > kHigh) return -tail(std::sqrt(-2 * std::log(1 - p)));
  const double q = p - 0.5;
  const double r = q * q;
  return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
         (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

void SetFindSoilProgress(FindSoilProgressMaker make) { ProgressMaker() = std::move(make); }

const char* const FindSoilConc::kAgeGroupItems[kAgeGroupCount] = {
    "0 to 84 months",  "0 to 12 months",  "0 to 24 months",  "0 to 36 months",  "0 to 48 months",
    "0 to 60 months",  "0 to 72 months",  "6 to 12 months",  "6 to 84 months",  "12 to 24 months",
    "24 to 36 months", "36 to 48 months", "48 to 60 months", "60 to 72 months", "72 to 84 months",
    "12 to 36 months", "12 to 72 months", "12 to 84 months", "User Designated"};

FindSoilConc::FindSoilConc(CWnd* parent) : CDialog(IDD, parent) {
  OnNotify(IDC_GSD, plat::EN_CHANGE, [this] { OnChangeGsd(); });
  // The result on view answers the inputs of its search only.
  OnNotify(IDC_CUTOFF, plat::EN_CHANGE, [this] { ForgetResult(); });
  OnNotify(IDC_PERCENT, plat::EN_CHANGE, [this] { ForgetResult(); });
  OnNotify(IDC_AGE_GROUP, plat::CBN_SELCHANGE, [this] { ForgetResult(); });
  OnClicked(IDC_HELP, [] { help::ShowHelpPage(nullptr, "", 0, kHelpContext); });
}

bool FindSoilConc::OnInitDialog() { return true; }

void FindSoilConc::DoDataExchange(CDataExchange* pDX) {
  const bool answered = m_bAnswered;  // showing the inputs again reports them as changed
  DDX_Text(pDX, IDC_CUTOFF, m_dCutoff);
  DDX_Text(pDX, IDC_GSD, m_dGsd);
  DDX_Text(pDX, IDC_PERCENT, m_dPercent);
  DDX_CBString(pDX, IDC_AGE_GROUP, m_strAgeGroup);
  // The result is only shown, never read back.
  if (pDX->m_bSaveAndValidate) return;
  // Writing the edits above fires their EN_CHANGE handlers, which call ForgetResult and clear
  // m_bAnswered. Restoring the saved flag lets a result just found by OnFind still be shown.
  m_bAnswered = answered;
  if (answered) {
    DDX_Text(pDX, IDC_RESULT, m_dResult);
  } else {
    SetDlgItemText(IDC_RESULT, std::string());
  }
}

void FindSoilConc::ForgetResult() {
  m_bAnswered = false;
  SetDlgItemText(IDC_RESULT, std::string());
}

void FindSoilConc::OnChangeGsd() {
  ForgetResult();
  // Once in the dialog's life: its own first display of the GSD as it opens
  // changes the text, so the note comes before the user types.
  if (m_bGsdNoteShown) return;
  m_bGsdNoteShown = 1;
  plat::MessageBox(kGsdNote, "Change GSD", plat::MB_OK);
}

// Checks run in the order percentage, GSD, cutoff, then age group. It returns 1 after setting
// m_nAgeRange, or Refuse's value for the first check that fails.
int FindSoilConc::ValidateInput() {
  // The limits and the tolerance are single-precision values compared in double.
  const double tolerance = static_cast<double>(1e-5f);
  const double gsdHigh = static_cast<double>(1.8f);
  const double gsdLow = static_cast<double>(1.3f);
  const double cutoffHigh = static_cast<double>(30.0f);
  if (m_dPercent <= 0 || m_dPercent > 100) return Refuse(*this, IDC_PERCENT, "PC entered must be between 1 and 100");
  if (m_dGsd <= 0) return Refuse(*this, IDC_GSD, "Negative/Zero GSD value");
  // The tolerance lets a value typed at a limit pass: 1.8 as a double lies about 4.8e-8 above
  // 1.8f, far under 1e-5.
  if (m_dGsd - gsdHigh > tolerance)
    return Refuse(*this, IDC_GSD, WithNumber("The GSD value entered is larger than upper limit %.3f", gsdHigh));
  if (gsdLow - m_dGsd > tolerance)
    return Refuse(*this, IDC_GSD, WithNumber("The GSD value entered is less than lower limit %.3f", gsdLow));
  if (m_dCutoff < 0) return Refuse(*this, IDC_CUTOFF, "Negative Cutoff value");
  if (m_dCutoff - cutoffHigh > tolerance)
    return Refuse(*this, IDC_CUTOFF,
                  WithNumber("The cutoff may not exceed maximum blood\nconcentration %.3f \xB5g/L", cutoffHigh));
  // m_nAgeRange becomes the label's position in g_szAgeRangeLabels, and OnFind compares that
  // position with kUserDesignated.
  for (int i = 0; i < kAgeRangeCount; ++i) {
    if (m_strAgeGroup == g_szAgeRangeLabels[i]) {
      m_nAgeRange = i;
      return 1;
    }
  }
  return Refuse(*this, IDC_AGE_GROUP, "No/Wrong age range has been selectd!");
}

double FindSoilConc::TargetGeometricMean(double cutoff, double gsd, double percent) {
  // Example: cutoff 5, GSD 1.6 and percent 5 give z = InverseNormalCdf(0.95) ≈ 1.645. The target
  // is then 5 / 1.6^1.645 ≈ 5 / 2.17 ≈ 2.31.
  const double z = InverseNormalCdf(1 - percent / 100);
  return std::exp(std::log(cutoff) - std::log(gsd) * z);
}

void FindSoilConc::OnFind() {
  // Whatever this search comes to, the answer on view may be for other inputs
  // (the user ages are asked anew).
  ForgetResult();
  if (!UpdateData(true)) return;
  if (!ValidateInput()) {
    steps::ReportRefusal(*this, *this, kCheckTitle);
    return;
  }
  // A user-designated range opens CUserAge. Its accepted bounds arrive through g_nUserAgeLow and
  // g_nUserAgeHigh, and anything but IDOK stops the search.
  if (m_nAgeRange == kUserDesignated) {
    CUserAge age(this);
    if (age.DoModal() != IDOK) return;
    m_nUserAgeStart = g_nUserAgeLow;
    m_nUserAgeEnd = g_nUserAgeHigh;
  }
  WaitCursor wait;
  if (!Search()) return;
  // Set before UpdateData(false): rewriting the inputs there would otherwise leave the field
  // empty.
  m_bAnswered = true;
  wait.End();
  UpdateData(false);
}

int FindSoilConc::RunWith(const ModelInputs& inputs) {
  SetInputs(inputs);
  // Short-circuit order: each model step runs only after the one before it succeeds.
  return ComputeUptake() && RunBiokinetics(1) && ComputeYearlyPbB() && AverageOverAgeRange();
}

int FindSoilConc::Search() {
  // The media are read once, with the soil swept; nothing can change them
  // while the search runs.
  m_nMedium = 0;
  // The sweep medium is saved and restored around the single read, so the dialog's sweep state
  // after Search matches its state before.
  SaveSweepMedium();
  SetSweepValue(0, 0, 0);
  SoilSweepInputs inputs;
  const BOOL read = inputs.Read(*this, 0);
  RestoreSweepMedium();
  // The media show their own read failures; no stale text may reach a later check.
  if (!read) {
    g_strMessage.clear();
    return 0;
  }

  if (!RunWith(inputs.At(0))) return 0;
  const double baseline = static_cast<double>(m_fAgeRangePbB);

  const double target = TargetGeometricMean(m_dCutoff, m_dGsd, m_dPercent);
  // Also catches a target that is not a number (cutoff 0 with PC 100), which no
  // mean would ever exceed.
  if (!(target <= 30)) {
    plat::MessageBox("The Target Geometric Mean is too large.", kTargetTitle, plat::MB_OK);
    return 0;
  }
  if (baseline >= target) {
    plat::MessageBox(
        "The lead concentrations in other media are too high\nto calculate a concentration for the selected media.",
        kTargetTitle, plat::MB_OK);
    return 0;
  }

  // When even pure lead in the soil stays within the target (no soil intake or
  // no absorption), the count below would never end.
  const char* const unreachable =
      "Even soil of pure lead does not raise the blood lead above the\nTarget Geometric Mean with these inputs: "
      "no soil\nconcentration can be found.";
  // The run at kMaxSoilConc bounds the search from above. A crossing can exist only if pure lead
  // in soil lifts the mean past the target.
  if (!RunWith(inputs.At(static_cast<float>(kMaxSoilConc)))) return 0;
  if (!(static_cast<double>(m_fAgeRangePbB) > target)) {
    plat::MessageBox(unreachable, kTargetTitle, plat::MB_OK);
    return 0;
  }

  SoilSearchRequest request;
  request.inputs = &inputs;
  request.target = target;
  request.ageRange = m_nAgeRange;
  request.userAgeStart = m_nUserAgeStart;
  request.userAgeEnd = m_nUserAgeEnd;
  request.startMean = m_fAgeRangePbB;
  request.baseline = static_cast<float>(baseline);
  request.maxConc = kMaxSoilConc;
  request.threads = m_nSearchThreads;
  std::unique_ptr<IFindSoilProgress> display;
  // The progress window is made only when a maker is installed. The callback holds it by reference
  // and passes the target along with each update.
  if (ProgressMaker()) display = ProgressMaker()(*this);
  SoilSearchProgress progress;
  if (display)
    progress = [&display, target](long tried, double mean) { return display->Update(tried, mean, target); };
  const SoilSearchOutcome outcome = SearchSoilConc(request, progress);
  // Destroys the progress window before any message box below is shown.
  display.reset();

  switch (outcome.kind) {
    case SoilSearchOutcome::kFound:
      m_fAgeRangePbB = outcome.mean;
      // The found concentration less one is reported; an outcome.conc of 401 shows as 400.
      m_dResult = outcome.conc - 1;
      return 1;
    case SoilSearchOutcome::kNotFound:  // only when the model is not monotonic in soil
      plat::MessageBox(unreachable, kTargetTitle, plat::MB_OK);
      return 0;
    case SoilSearchOutcome::kFailed:
      // The workers show nothing: run the concentration that failed here, which
      // shows why.
      RunWith(inputs.At(static_cast<float>(outcome.conc)));
      break;
    // Cancel ends with no message and the result field left empty by OnFind.
    case SoilSearchOutcome::kCancelled:
      break;
  }
  return 0;
}

FindSoilConcBeginner::FindSoilConcBeginner(int left, int top, int right, int bottom)
    : FindSoilConc(nullptr), m_rcWizard{left, top, right, bottom} {}

bool FindSoilConcBeginner::OnInitDialog() {
  FindSoilConc::OnInitDialog();
  if (plat::IDialogWindow* w = Window()) {
    const plat::Rect r = w->GetWindowRect();
    // Centres the dialog on the wizard. Example: a wizard at left 100 that is 600 wide, with a
    // dialog 400 wide, gives x = 100 + (600 - 400) / 2 = 200.
    const int x = m_rcWizard.left + (m_rcWizard.Width() - r.Width()) / 2;
    const int y = m_rcWizard.top + (m_rcWizard.Height() - r.Height()) / 2;
    w->MoveWindow(x, y);
  }
  return true;
}
