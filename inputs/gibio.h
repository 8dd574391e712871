// GI absorption and bioavailability: the share of each ingested medium's lead
// accessible for absorption, and the two parameters of saturable absorption.
// CGiBio is also the GI dialog and a page of the beginner wizard.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "inputs/wizard.h"

extern float g_fAltSourceAbsPercent;  // %
extern float g_fDietAbsPercent;       // %
extern float g_fDustAbsPercent;       // %
extern float g_fPassiveFraction;      // 0 to 1
extern float g_fHalfSaturation;       // µg/day
extern float g_fSoilAbsPercent;       // %
extern float g_fWaterAbsPercent;      // %

class CGiBio : public CNewWizPage, public CGenBase {
public:
  enum {
    IDD = 108,
    IDC_SOIL = 1141,
    IDC_DUST = 1143,
    IDC_WATER = 1145,
    IDC_DIET = 1147,
    IDC_ALTERNATE = 1149,
    IDC_PASSIVE = 1150,
    IDC_HALF_SATURATION = 1151,
    IDC_PASSIVE_LABEL = 1399,
    IDC_HALF_SATURATION_LABEL = 1400,
    IDC_ADVANCED_NO = 1255,
    IDC_ADVANCED_YES = 1254,
    IDC_INFO_MEDIA = 1139,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1401,
  };

  // Reads the values; a failed read is shown in a message box.
  explicit CGiBio(CWnd* parent = nullptr);
  ~CGiBio() override;

  // Working file, else default file, else the built-in values.
  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  // Back to the built-in passive fraction and half saturation level, as the
  // dialog does when the advanced parameters are declined.
  static void ResetAdvancedValues();

  // The dialog. Every opening shows the information note first.
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnReset() override;
  void OnHelpInfo(int id) override;
  // The "Help?" button and the "?" of the media.
  void OnHelpButton();
  void OnInfoMedia();
  void OnAdvancedYes();
  void OnAdvancedNo();
  // The advanced edits and their headings follow the choice.
  void ToggleAdvancedControls(bool enable);

  BOOL m_bReadOk = 0;  // whether the constructor's read succeeded
};

// The GI page of the beginner wizard: no information note, "No" chosen.
class CGiBioBeginner : public CBeginnerPage<CGiBio> {
public:
  explicit CGiBioBeginner(CWnd* parent = nullptr) : CBeginnerPage(parent) {}
  bool OnInitDialog() override;

  CStaticLink m_link;
};

// The address of the guidance on site-specific bioavailability: a neutral
// placeholder until the sponsoring agency's real address is known.
extern const char* const kBioGuidanceSite;

// The information note shown before the GI dialog, with a link to guidance on
// site-specific bioavailability.
class GIBIODisclaimer : public CDialog {
public:
  enum { IDD = 1197, IDC_LINK = 1473 };
  explicit GIBIODisclaimer(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  bool OnInitDialog() override;

  CStaticLink m_link;
};
