// "Add Comments": asks why a default was changed. The text it accepts is
// never empty, and its OK appends it to the change-comment file.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/dialog.h"
#include "platform/core/services.h"

class CComment : public CDialog, public CGenBase {
public:
  enum { IDD = 172, IDC_COMMENT = 1160 };
  explicit CComment(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  // Appends "\n" and the text through the dialog's own stream; a comment that
  // cannot be written is said and ends the dialog without OK.
  void OnOK() override;

  std::string m_strComment;
  bool m_bWritten = false;
};

// Shows the dialog; true with the confirmed text. written, when given, tells
// whether the OK appended it to the comment file.
bool RunCommentDialog(std::string& comment, bool* written = nullptr);
// The comment prompt the application installs in its services.
plat::IServices::CommentAnswer PromptCommentDialog(std::string& comment);
