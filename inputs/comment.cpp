/*
 * Runs the "Add Comments" dialog, which refuses empty text and appends an accepted comment to the
 * change-comment file. RunCommentDialog reports whether it was written, and PromptCommentDialog
 * maps the result to cancelled, recorded or not recorded.
 */
#include "inputs/comment.h"

namespace {
// The dialog's end when its comment could not be written.
constexpr int kNotWritten = 3;
}  // namespace

CComment::CComment(CWnd* parent) : CDialog(IDD, parent) {}

void CComment::DoDataExchange(CDataExchange* pDX) { DDX_FileText(pDX, IDC_COMMENT, m_strComment, "The comment"); }

bool CComment::OnInitDialog() {
  CenterWindow();
  return true;
}

void CComment::OnOK() {
  if (!UpdateData(true)) return;
  if (m_strComment.empty()) {
    // Refused in place: the dialog stays open with focus on the comment edit.
    ShowRefusal("Please enter comments to the input value change(s) you made", "Add Comments", {IDC_COMMENT});
    return;
  }
  m_bWritten = AppendCommentText(m_strComment) != 0;
  if (!m_bWritten) {
    plat::MessageBox("I/O Error: Unable Write to File!");
    // A distinct end code, so RunCommentDialog still hands back the text while written stays
    // false.
    EndDialog(kNotWritten);
    return;
  }
  EndDialog(IDOK);
}

bool RunCommentDialog(std::string& comment, bool* written) {
  CComment dlg;
  const int result = dlg.DoModal();
  if (written) *written = dlg.m_bWritten;
  // Any end other than OK or the not-written code, such as Cancel, counts as cancelled and leaves
  // comment unchanged.
  if (result != CDialog::IDOK && result != kNotWritten) return false;
  comment = dlg.m_strComment;
  return true;
}

plat::IServices::CommentAnswer PromptCommentDialog(std::string& comment) {
  using Answer = plat::IServices::CommentAnswer;
  bool written = false;
  if (!RunCommentDialog(comment, &written)) return Answer::kCancelled;
  return written ? Answer::kRecorded : Answer::kNotRecorded;
}
