// "Select Run Mode": Research or Site Risk Assessment.
#pragma once

#include "platform/core/dialog.h"

class CMode : public CDialog {
public:
  enum { IDD = 173, IDC_GROUP = 1424, IDC_SITE_RISK = 1279, IDC_RESEARCH = 1275 };
  explicit CMode(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnHelpInfo(int id) override;

  int m_nRunMode;  // 0 Research, 1 Site Risk Assessment
};
