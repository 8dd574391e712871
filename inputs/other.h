// Alternate source: a daily lead intake per age year from a source the other
// media do not cover.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "platform/core/dialog.h"

extern float g_fAltSourceIntake[7];  // µg/day

class COther : public CDialog, public CGenBase {
public:
  enum {
    IDD = 106,
    IDC_INTAKE_FIRST = 1090,  // to 1096, one per age year
    IDC_INFO_INTAKE = 1089,
    IDC_GIBIO = 1055,
    IDC_RESET = 3,
    IDC_HELP_BUTTON = 1384
  };

  // Reads the values; a failed read is shown in a message box.
  explicit COther(CWnd* parent = nullptr);
  ~COther() override;

  BOOL ReadData();
  BOOL WriteTempFile();
  BOOL ValidateData();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The "Help?" button; the help key over a control.
  void OnHelpButton();
  void OnHelpInfo(int id) override;
  void OnReset();
  void OnGiBio();
  void OnInfoIntake();

  BOOL m_bReadOk = 0;
  CStaticLink m_link;
};

// The notice the "Alternate Source Data" command shows before the dialog.
extern const char* const g_szAltSourceNotice;
extern const char* const g_szAltSourceNoticeTitle;
