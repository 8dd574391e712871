// Change comments: each entry is "\n# " and a title, then "\n" and the comment
// the user confirmed; a cancelled comment leaves no entry. The file only grows
// while the program runs.
#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/services.h"
#include "platform/core/textfile.h"

namespace {

const char* const kWriteError = "I/O Error: Unable Write to File!";

std::string CommentFile() { return AppValues().m_strProgramDir + "comment.tmp"; }

}  // namespace

BOOL CGenBase::AddComment(const std::string& title) {
  // Opened before asking, so nobody types a comment that cannot be kept. The
  // entry goes in only with its comment: a cancelled prompt leaves no title
  // claiming a change that did not stand.
  plat::CTextOutFile out;
  if (!BeginRewrite(out, CommentFile(), modeAppend)) {
    // Every caller stops without its comment; the user must learn why.
    plat::MessageBox("I/O Error: Unable to Open the Comment File!\n\n" + CommentFile() + "\n\nWithout its comment, \"" +
                     title + "\" does not go on.");
    return 0;
  }
  std::string comment;
  if (!plat::Services().PromptComment(comment)) {
    out.discard();
    m_bChanged = 0;
    return 0;
  }
  out << "\n# " << title << "\n" << comment;
  if (!FinishRewrite(out)) {
    plat::MessageBox(kWriteError);
    return 0;
  }
  return 1;
}

BOOL CGenBase::AppendComments() {
  const std::string path = CommentFile();
  if (!PathExists(path)) {
    m_outFile << "\n#All default values\n";
    return 1;
  }
  m_inFile.open(path);
  return CopyInputToOutput();
}
