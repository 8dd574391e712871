// The beginner wizard: a hidden host owning the sheet, which leads through the
// welcome page, outdoor soil, indoor dust, air, diet, drinking water, GI values
// and a calculation page. Modeless; the frame's bars are hidden meanwhile.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "inputs/controls.h"
#include "platform/core/dlgcontrols.h"
#include "inputs/wizard.h"

class IMainFrame;
class CMasterDlg;
class CSoil2Beginner;
class CAirBeginner;
class CWaterBeginner;
class CDietBeginner;
class CGiBioBeginner;

class CBlankDialog : public CBeginnerPage<CNewWizPage> {
public:
  enum { IDD = 1214 };
  CBlankDialog() : CBeginnerPage(IDD) {}
  void OnReset() override { EndDialog(3); }
};

class CCalculateBeginner : public CBeginnerPage<CNewWizPage> {
public:
  enum { IDD = 1209, IDC_RISK = 1272, IDC_PRG = 1276 };
  explicit CCalculateBeginner(CMasterDlg* sheet) : CBeginnerPage(IDD), m_pSheet(sheet) {}
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  // The page's OK runs a calculation; it has no values to refuse.
  bool AcceptPage() override {
    OnOK();
    return true;
  }
  // Back only goes back: a run or search starts from the page's own OK.
  int OnWizardBack() override { return 0; }

  // The "Calculate Risk" button.
  CButton m_btnRisk;
  IMainFrame* m_pMainFrame = nullptr;
  CMasterDlg* m_pSheet;
};

class CMasterDlg : public CNewWizDialog {
public:
  enum { IDD = 1212, IDC_PLACEHOLDER = 1486, IDC_LINK = 1488 };
  CMasterDlg(int* restartFlag, CWnd* parent);
  ~CMasterDlg() override;

  bool OnInitDialog() override;
  void OnCancel() override;
  // "Finish" (never shown): the sheet's finish, then the frame as "End Wizard" leaves it.
  void OnFinish();
  void OnWizardFinish() override { OnFinish(); }
  void OnResetAll() override;
  void OnWizardBack() override;
  void OnWizardNext() override;
  // The guidance link shows while the GI page is active.
  void ShowGuidanceLink();

  // The text panel's text.
  void SetPanelText(const std::string& text) { SetDlgItemText(IDC_DESCRIPTION, text); }

  // The frame's bars back, the frame minimized and restored, as the wizard ends.
  void RestoreFrame();

  IMainFrame* m_pMainFrame = nullptr;
  int* m_pRestartFlag;
  CStaticLink m_link;
  std::unique_ptr<CBlankDialog> m_pBlankPage;
  std::unique_ptr<CSoil2Beginner> m_pSoilPage, m_pDustPage;
  std::unique_ptr<CAirBeginner> m_pAirPage;
  std::unique_ptr<CWaterBeginner> m_pWaterPage;
  std::unique_ptr<CDietBeginner> m_pDietPage;
  std::unique_ptr<CGiBioBeginner> m_pGiBioPage;
  std::unique_ptr<CCalculateBeginner> m_pCalculatePage;
};

class CBeginnerWizzard : public CDialog {
public:
  enum { IDD = 1208 };
  explicit CBeginnerWizzard(IMainFrame* mainFrame, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_pMainFrame(mainFrame) {}
  ~CBeginnerWizzard() override;

  // Builds the hidden host and, with it, the hidden sheet; false on failure.
  bool CreateHost();
  bool OnInitDialog() override;
  void OnDestroy() override;
  // Hides the frame's bars, minimizes and restores the frame, and then shows
  // the sheet, the active window, once the frame's restore has come through.
  bool ShowWizard();

  IMainFrame* m_pMainFrame;
  std::unique_ptr<CMasterDlg> m_pMasterDlg;
  int m_nRestart = 0;

private:
  // Held while the host lives: a showing that waits for the frame is dropped
  // when the host has gone by then.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
