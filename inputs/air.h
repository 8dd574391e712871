// Air: outdoor air lead per age year (one constant or seven values), the
// indoor share, hours outdoors, ventilation and lung absorption, and the
// yearly air lead intake computed from them. CAir is also the air dialog and
// a page of the beginner wizard.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "inputs/wizard.h"

extern float g_fIndoorAirPercent;            // % of outdoor
extern float g_fLungAbsorption[7];           // %
extern float g_fHoursOutdoors[7];            // hours/day
extern float g_fVentilationRate[7];          // m³/day, in use
extern float g_fDefaultVentilationRate[7];   // m³/day, as the default file or built-in gave them
extern float g_fOutdoorAirConc[7];           // µg/m³
extern float g_fConstantOutdoorAir;          // µg/m³
extern int g_nOutdoorAirMode;                // 0 constant, 1 per year
extern int g_bChangeVentilation;             // 1 when user-entered ventilation rates are in use
extern int g_bAirReadFromInp;                // 1 when the last read took the default file

// The yearly air intakes, µg/day: indoor air (a percent of the outdoor air)
// for the hours indoors, outdoor air for the hours outdoors, times the daily
// volume breathed. A plain function, so it runs on any thread.
void AirIntakes(float indoorPercent, const float outdoor[7], const float hours[7], const float ventilation[7],
                float intake[7]);

class CAir : public CNewWizPage, public CGenBase {
public:
  enum {
    IDD = 101,
    IDC_INDOOR = 1000,
    IDC_INDOOR_LABEL = 1320,
    IDC_CONSTANT_RADIO = 1453,
    IDC_VARIABLE_RADIO = 1454,
    IDC_CONSTANT = 1153,
    IDC_VENT_NO = 1280,
    IDC_VENT_YES = 1282,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1328,
    IDC_INFO_TIME_OUTDOORS = 1035,
    IDC_INFO_VENTILATION = 1038,
  };
  static const int kOutdoorIds[7];
  static const int kHoursIds[7];
  static const int kLungIds[7];
  static const int kVentilationIds[7];

  // Reads the file's own values; a failed read is shown in a message box.
  explicit CAir(CWnd* parent = nullptr);
  ~CAir() override;

  // Source -1 takes the outdoor values from the file, any other source from
  // callerAir (which may then not be null).
  BOOL ReadData(int source, const float* callerAir);
  // Reads as above, then the yearly air lead intake in µg/day.
  BOOL GetAirIntake(int source, const float* callerAir, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // All seven outdoor values take the constant.
  static void ApplyConstantOutdoorAir();
  // The in-use ventilation rates go back to the default rates.
  static void UseDefaultVentilation();
  // After the air working file changed: with multiple source analysis chosen
  // for dust, household dust is recomputed and the soil/dust and multiple
  // source working files rewritten. 0 when that failed.
  static BOOL RefreshSoilDustFiles();

  // The dialog.
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnReset() override;
  // The constant and per-year outdoor edits on the option colour.
  int OnCtlColor(int id, int type) override;
  // The "Help?" button; the help key over a control.
  void OnHelp();
  void OnHelpInfo(int id) override;
  // The "?" buttons of the hours outdoors and the ventilation rates.
  void OnHelpTimeOutdoors();
  void OnHelpVentilation();
  void OnConstantValue();
  void OnVariableValues();
  void OnChangeConstantValue();
  void OnVentilationYes();
  void OnVentilationNo();

  BOOL m_bReadOk = 0;  // whether the constructor's read succeeded
  CStaticLink m_link;

private:
  // The ventilation rate of that year refused (0).
  BOOL RefuseVentilation(int year);
  // The constant into the seven outdoor edits and values.
  void SpreadConstant();
  void EnableOutdoorEdits(bool perYear);

  int m_nFilling = 0;  // the dialog is putting values into its own controls
};

// The air page of the beginner wizard: the indoor-air edit and the dialog
// buttons are off.
class CAirBeginner : public CBeginnerPage<CAir> {
public:
  explicit CAirBeginner(CWnd* parent = nullptr) : CBeginnerPage(parent) {}
  bool OnInitDialog() override;
};
