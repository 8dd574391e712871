// "Find Soil Pb Concentration": the highest whole soil concentration at which
// the chance of a child's blood lead exceeding a cutoff stays within a chosen
// percentage, blood lead taken as lognormal about the model's age-range mean.
// The media are read once; the counting search runs on worker threads
// (runs/soilsearch.h) while the calling (UI) thread shows its progress and
// offers Cancel. Writes no file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/basecomp.h"
#include "platform/core/dialog.h"

// The inverse of the standard normal distribution function (rational
// approximation, no refinement). Outside [0, 1]: 0 with errno EDOM; at 0 and 1
// the infinities with errno ERANGE.
double InverseNormalCdf(double p);

class FindSoilConc;

// The window side of a running search, made as the counting starts and
// destroyed when it ends; told on the UI thread a few times a second the
// concentrations tried and the latest mean against the target.
class IFindSoilProgress {
public:
  virtual ~IFindSoilProgress() = default;
  // False when the user cancelled.
  virtual bool Update(long tried, double mean, double target) = 0;
};
using FindSoilProgressMaker = std::function<std::unique_ptr<IFindSoilProgress>(FindSoilConc& dialog)>;
// The window side installs one; none installed: no progress shown, no Cancel.
void SetFindSoilProgress(FindSoilProgressMaker make);

class FindSoilConc : public CDialog, public BaseComp {
public:
  enum {
    IDD = 1198,
    IDC_CUTOFF = 1245,
    IDC_GSD = 1164,
    IDC_PERCENT = 1172,
    IDC_AGE_GROUP = 1246,
    IDC_RESULT = 1478,
    IDC_HELP = 3,
  };
  static constexpr int kAgeGroupCount = 19;
  static const char* const kAgeGroupItems[kAgeGroupCount];
  // Pure lead: no soil can hold more, so the search never looks beyond it.
  static constexpr double kMaxSoilConc = 1000000.0;

  explicit FindSoilConc(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override { OnFind(); }

  // The checks of cutoff, GSD, percentage and age group; sets m_nAgeRange.
  int ValidateInput();
  void OnFind();
  void OnChangeGsd();
  // Empties the result field: its answer no longer belongs to the inputs on view.
  void ForgetResult();
  // Baseline, target and search on checked values: 1 with the result in
  // m_dResult, 0 after a message, a failing model step or Cancel.
  int Search();

  // The geometric mean at which, for this GSD, the chance of exceeding the
  // cutoff equals the percentage.
  static double TargetGeometricMean(double cutoff, double gsd, double percent);

  int m_bGsdNoteShown = 0;
  double m_dCutoff = 5.0;
  double m_dGsd = 1.6;
  double m_dPercent = 5.0;
  std::string m_strAgeGroup = "12 to 72 months";
  double m_dResult = 0;
  // The result field shows m_dResult, the answer for the inputs on view.
  bool m_bAnswered = false;

  // Worker threads of the search; 0: one per core.
  int m_nSearchThreads = 0;

private:
  // One model run on the dialog's own state; the age-range mean in m_fAgeRangePbB.
  int RunWith(const ModelInputs& inputs);
};

// The beginner wizard's version: centred on the wizard's window.
class FindSoilConcBeginner : public FindSoilConc {
public:
  FindSoilConcBeginner(int left, int top, int right, int bottom);
  bool OnInitDialog() override;

  plat::Rect m_rcWizard;
};
