// Diet: dietary lead intake per age year, or the alternate diet built from
// home-grown fruit and vegetables, fish from fishing and game from hunting.
// CDiet is also the diet dialog and a page of the beginner wizard.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "inputs/wizard.h"

extern int g_nAltDietOption;  // -1 none chosen, 0 No, 1 Yes
extern float g_fHomeFruitConc, g_fHomeVegConc, g_fFishConc, g_fGameConc;  // µg Pb/g
// Shares as the dialog shows them (%) and as the file and the intake keep them.
extern float g_fHomeFruitPercent, g_fHomeVegPercent, g_fFishPercent, g_fGamePercent;
extern float g_fHomeFruitFraction, g_fHomeVegFraction, g_fFishFraction, g_fGameFraction;
extern float g_fDietIntake[7];  // µg/day

class CDiet : public CNewWizPage, public CGenBase {
public:
  enum {
    IDD = 103,
    IDC_NO = 1255,
    IDC_YES = 1254,
    IDC_GIBIO = 1055,
    IDC_GIBIO_LABEL = 1342,
    IDC_GIBIO_GROUP = 1485,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1329,
  };
  static const int kIntakeIds[7];
  // Fruit, vegetables, fish and game: concentration and percent edits.
  static const int kAlternateIds[8];

  // Reads the file's own intakes and sets the percents from the fractions.
  explicit CDiet(CWnd* parent = nullptr);
  ~CDiet() override;

  // Source -1 keeps the file's intakes, any other source takes callerDiet.
  BOOL ReadData(int source, const float* callerDiet);
  BOOL GetDietIntake(int source, const float* callerDiet, float intake[7]);
  BOOL WriteTempFile();
  BOOL ValidateData();

  static void SetBuiltInValues();
  static void SetPercentsFromFractions();
  // Whether every intake is exactly its built-in value.
  static bool IntakesAreBuiltIn();

  // The dialog.
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnReset() override;
  void OnHelpInfo(int id) override;
  // The alternate diet's edits on the option colour.
  int OnCtlColor(int id, int type) override;
  // The "Help?" button.
  void OnHelpButton();
  void OnAlternateYes();
  void OnAlternateNo();
  void OnChangeIntake();
  void OnGiBio();

  BOOL m_bReadOk = 0;
  CStaticLink m_link;

protected:
  void EnableAlternateEdits(bool enable);

private:
  int m_nFilling = 0;  // the dialog is putting values into its own controls
};

// The diet page of the beginner wizard.
class CDietBeginner : public CGiGroupOffPage<CDiet> {
public:
  explicit CDietBeginner(CWnd* parent = nullptr) : CGiGroupOffPage(parent) {}
};
