// Drinking water: consumption per age year and the lead concentration, one
// value or mixed from first-draw, flushed and fountain water. CWater is also
// the drinking-water dialog and a page of the beginner wizard.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "inputs/wizard.h"

extern int g_nAltWaterOption;  // -1 none chosen, 0 No, 1 Yes
extern float g_fWaterConc;     // µg/L
extern float g_fFirstDrawConc, g_fFlushedConc, g_fFountainConc;  // µg/L
extern float g_fFirstDrawPercent, g_fFountainPercent;            // % as the dialog shows them
extern float g_fFirstDrawFraction, g_fFountainFraction;          // as the file keeps them
extern float g_fWaterConsumption[7];                             // L/day

class CWater : public CNewWizPage, public CGenBase {
public:
  enum {
    IDD = 104,
    IDC_NO = 1255,
    IDC_YES = 1254,
    IDC_CONCENTRATION = 1154,
    IDC_GIBIO = 1055,
    IDC_GIBIO_LABEL = 1342,
    IDC_GIBIO_GROUP = 1352,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1343,
  };
  static const int kConsumptionIds[7];
  // First-draw percent and concentration, flushed concentration, fountain
  // percent and concentration.
  static const int kAlternateIds[5];

  explicit CWater(CWnd* parent = nullptr);
  ~CWater() override;

  // With a source other than -1 and the option "No", the concentration
  // becomes callerConc.
  BOOL ReadData(int source, float callerConc);
  BOOL ComputeWaterIntake(int source, float callerConc, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // The mixed concentration for first-draw and fountain shares (0 to 1); the
  // flushed share is the rest, never below 0.
  static float MixedConcentration(float firstDrawShare, float fountainShare);

  // The dialog.
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnReset() override;
  void OnHelpInfo(int id) override;
  // The concentration and the alternate edits on the option colour.
  int OnCtlColor(int id, int type) override;
  // The "Help?" button.
  void OnHelpButton();
  void OnAlternateYes();
  void OnAlternateNo();
  // One of the five alternate edits gained or lost the focus.
  void OnAlternateEditFocus();
  void OnGiBio();

  BOOL m_bReadOk = 0;
  CStaticLink m_link;

protected:
  void EnableAlternateEdits(bool alternate);

private:
  int m_nFilling = 0;  // the dialog is putting values into its own controls
};

// The drinking-water page of the beginner wizard.
class CWaterBeginner : public CGiGroupOffPage<CWater> {
public:
  explicit CWaterBeginner(CWnd* parent = nullptr) : CGiGroupOffPage(parent) {}
};
