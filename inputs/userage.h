// "User Designated Age": the start and end month of the user's own age range.
#pragma once

#include "inputs/controls.h"
#include "platform/core/dialog.h"
#include "platform/core/dlgcontrols.h"

class CUserAge : public CDialog {
public:
  enum { IDD = 153, IDC_LOW = 1252, IDC_HIGH = 1164, IDC_INFO = 1249, IDC_LINK = 1473 };
  // Every new dialog starts from 12 and 48.
  explicit CUserAge(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
  // The help key: over a control its help page, else the framework's help.
  void OnHelpInfo(int id) override;
  void OnInfo();

private:
  CStaticLink m_link;
  // The "?" button, bound by the exchange; the template keeps it hidden and
  // disabled, so nothing here shows or reads it.
  CButton m_btnInfo;
};
