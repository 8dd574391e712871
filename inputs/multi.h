// Multiple source analysis: household dust lead derived from outdoor soil and
// air, optionally mixed with other indoor dust sources; its indoor dust per
// age year goes to the soil/dust medium.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "platform/core/dialog.h"

extern int g_nAltDustSourceOption;  // -1 none chosen, 0 No, 1 Yes
extern float g_fMsdSoilToDust;      // µg/g dust per µg/g soil
extern float g_fAirToDustFactor;    // µg/g dust per µg/m³ air
extern float g_fHouseholdDustConc;  // µg/g
extern float g_fHouseholdFraction;  // shares 0 to 1 below
extern float g_fOccupationalDustConc, g_fOccupationalFraction;
extern float g_fSchoolDustConc, g_fSchoolFraction;
extern float g_fDaycareDustConc, g_fDaycareFraction;
extern float g_fSecondHomeDustConc, g_fSecondHomeFraction;
extern float g_fPaintDustConc, g_fPaintFraction;
extern float g_fMsaDustByYear[7];  // household dust from soil and air, µg/g
extern float g_fMsaAirConc[7];
extern float g_fMsaSoilConc[7];
extern float g_fMsaOtherPercent;
extern float g_fMsaAverageDust;  // mean of the seven indoor dust values
extern int g_bMsdNoteShown;

// How the analysis mixes household dust with the other sources (each source's
// concentration times its share), as plain values.
struct MultiSourceMix {
  int altSourceOption = 0;  // 0: household dust only
  float householdFraction = 0;
  float occupational = 0, school = 0, daycare = 0, secondHome = 0, paint = 0;
};
MultiSourceMix CurrentMultiSourceMix();
// Indoor dust from household dust under the mix.
float MixedIndoorDust(const MultiSourceMix& m, float household);

// The dust that the analysis derives in memory (household dust from soil and
// air, the indoor dust it gives the soil/dust medium, their averages), taken
// before a change and put back when the change is undone.
struct DerivedDust {
  float msaDust[7], msaAir[7], msaSoil[7], indoorDust[7], householdByYear[7];
  float household, msaAverage, soilMsaAverage;
  static DerivedDust Take();
  void PutBack() const;
};

class CMulti : public CDialog, public CGenBase {
public:
  enum {
    IDD = 158,
    IDC_SOIL_CONTRIBUTION = 1155,
    IDC_AIR_CONTRIBUTION = 1165,
    IDC_SOURCES_NO = 1278,
    IDC_SOURCES_YES = 1274,
    IDC_HOUSEHOLD_CONC = 1124,  // 1125 to 1129: occupational, school, daycare, second home, paint
    IDC_OCCUPATIONAL_CONC = 1125,
    IDC_PAINT_CONC = 1129,
    IDC_HOUSEHOLD_PERCENT = 1131,  // 1132 to 1136 in the same order
    IDC_HELP_BUTTON = 1377,
    IDC_INFO_SOIL = 1303,
    IDC_INFO_AIR = 1304,
    IDC_INFO_SOURCES = 1305
  };

  // Reads the values; a failed read is shown in a message box.
  explicit CMulti(CWnd* parent = nullptr);
  ~CMulti() override;

  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();
  // Household dust per year from the soil/dust medium's soil and the air file.
  BOOL ComputeDustByYear();
  // Household dust mean, indoor dust per year into the soil/dust medium, and
  // their mean, which is returned.
  float ComputeMultiSourceDust();

  static void SetBuiltInValues();
  // The shares become the percent texts divided by 100.
  void TakeSharesFromTexts();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The "Help?" button; the help key over a control.
  void OnHelpButton();
  void OnHelpInfo(int id) override;
  void OnDestroy() override;
  void OnNoAlternateSources();
  void OnYesAlternateSources();
  void OnChangeFraction(int id);  // id: the share whose text changed
  void OnChangeSoilContribution();
  void OnChangeOccupationalConc();
  void OnChangePaintConc();
  void OnInfoSoilContribution();
  void OnInfoAirContribution();
  void OnInfoAlternateSources();

  // The shares as percent texts ("%.3f").
  std::string m_strHouseholdPercent, m_strOccupationalPercent, m_strSchoolPercent, m_strDaycarePercent,
      m_strSecondHomePercent, m_strPaintPercent;
  int m_nSoilOption = 0;  // the soil option at the last computation
  BOOL m_bOccupationalNote = 0;
  BOOL m_bPaintNote = 0;
  BOOL m_bReadOk = 0;
  CStaticLink m_link;

private:
  void EnableSources(bool enable);
  bool m_bReady = false;  // the window is up and filled: edits now come from the user
};
