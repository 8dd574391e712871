// Maternal blood lead at childbirth, from which the child's blood lead starts.
#pragma once

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "platform/core/dialog.h"

extern float g_fMaternalPbB;  // µg/dL

class CMaternal : public CDialog, public CGenBase {
public:
  enum { IDD = 105, IDC_MATERNAL_PBB = 1086, IDC_INFO_BLOOD_LEAD = 1084, IDC_RESET = 3, IDC_HELP_BUTTON = 1382 };

  // Reads the values; a failed read is shown in a message box.
  explicit CMaternal(CWnd* parent = nullptr);
  ~CMaternal() override;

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
  void OnInfoBloodLead();

  BOOL m_bReadOk = 0;
  CStaticLink m_link;
};
