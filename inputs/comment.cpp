#include "inputs/comment.h"

#include "platform/core/services.h"

CComment::CComment(CWnd* parent) : CDialog(IDD, parent) {}

void CComment::DoDataExchange(CDataExchange* pDX) { DDX_FileText(pDX, IDC_COMMENT, m_strComment, "The comment"); }

bool CComment::OnInitDialog() {
  CenterWindow();
  return true;
}

void CComment::OnOK() {
  if (!UpdateData(true)) return;
  if (m_strComment.empty()) {
    plat::MessageBox("Please enter comments to the input value change(s) you made", "Add Comments", plat::MB_OK);
    return;
  }
  EndDialog(IDOK);
}

bool RunCommentDialog(std::string& comment) {
  CComment dlg;
  if (dlg.DoModal() != CDialog::IDOK) return false;
  comment = dlg.m_strComment;
  return true;
}
