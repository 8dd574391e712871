// "Add Comments": asks why a default was changed. The text it accepts is
// never empty; the caller appends it to the change-comment file.
#pragma once

#include <string>

#include "platform/core/dialog.h"

class CComment : public CDialog {
public:
  enum { IDD = 172, IDC_COMMENT = 1160 };
  explicit CComment(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;

  std::string m_strComment;
};

// Shows the dialog; true with the confirmed text. The application installs it
// as the comment prompt of its services.
bool RunCommentDialog(std::string& comment);
