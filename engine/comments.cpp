// Change comments: each entry is "\n# " and a title, then "\n" and the comment
// when the user confirmed one. The file only grows while the program runs.
#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/services.h"
#include "platform/core/textfile.h"

namespace {

const char* const kWriteError = "I/O Error: Unable Write to File!";

std::string CommentFile() { return AppValues().m_strProgramDir + "comment.tmp"; }

// Appends text to the comment file; false when the file did not open or the
// write was lost. A stream of its own, so that a caller's open stream survives.
bool AppendToCommentFile(const std::string& text, bool& opened) {
  plat::CTextOutFile out;
  opened = CGenBase::BeginRewrite(out, CommentFile(), CGenBase::modeAppend);
  if (!opened) return false;
  out << text;
  return CGenBase::FinishRewrite(out);
}

}  // namespace

BOOL CGenBase::AddComment(const std::string& title) {
  bool opened = false;
  if (!AppendToCommentFile("\n# " + title, opened)) {
    // Every caller stops without its comment; the user must learn why.
    plat::MessageBox(opened ? std::string(kWriteError)
                            : "I/O Error: Unable to Open the Comment File!\n\n" + CommentFile() +
                                  "\n\nWithout its comment, \"" + title + "\" does not go on.");
    return 0;
  }
  std::string comment;
  if (!plat::Services().PromptComment(comment)) {
    m_bChanged = 0;
    return 0;
  }
  // A comment the user typed must not vanish silently.
  if (!AppendToCommentFile("\n" + comment, opened)) {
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
