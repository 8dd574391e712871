// "Rename File": renames a result file together with the other files of its
// result (runs/resultrenameset.h).
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/dialog.h"
#include "platform/core/filemove.h"

class CBatchRename : public CDialog, public CGenBase {
public:
  enum { IDD = 124, IDC_OLDNAME = 1218, IDC_NEWNAME = 1219, IDC_INFO = 1176 };
  explicit CBatchRename(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelpInfo(int id) override;
  void OnInfo();

  // Every rename of the set goes through this (tests make one fail).
  static plat::RenameFn s_pfnMoveFile;

  std::string m_strOldName;
  std::string m_strNewName = "*.*";
};
