// Change comments: each entry is "\n# " and a title, written before the
// prompt, then "\n" and the comment once the user confirms it (the comment
// dialog appends it in its own OK); a cancelled comment leaves its title
// alone. The file only grows while the program runs.
#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/services.h"
#include "platform/core/textfile.h"

namespace {

const char* const kWriteError = "I/O Error: Unable Write to File!";

std::string CommentFile() { return AppValues().m_strProgramDir + "comment.tmp"; }

enum class Appended { kYes, kNotOpened, kNotWritten };

// The comment file is rewritten whole with text after what it holds.
Appended AppendToComments(plat::CTextOutFile& out, const std::string& text) {
  if (!CGenBase::BeginRewrite(out, CommentFile(), CGenBase::modeAppend)) return Appended::kNotOpened;
  out << text;
  return CGenBase::FinishRewrite(out) ? Appended::kYes : Appended::kNotWritten;
}

}  // namespace

BOOL CGenBase::AddComment(const std::string& title) {
  // The title is kept before the user is asked, whether a comment follows or not.
  plat::CTextOutFile out;  // the caller's own stream may hold a result being written
  const Appended titled = AppendToComments(out, "\n# " + title);
  if (titled == Appended::kNotOpened) {
    // Every caller stops without its comment; the user must learn why.
    plat::MessageBox("I/O Error: Unable to Open the Comment File!\n\n" + CommentFile() + "\n\nWithout its comment, \"" +
                     title + "\" does not go on.");
    return 0;
  }
  if (titled != Appended::kYes) {
    plat::MessageBox(kWriteError);
    return 0;
  }
  using Answer = plat::IServices::CommentAnswer;
  std::string comment;
  switch (plat::Services().PromptComment(comment)) {
    case Answer::kCancelled:
      m_bChanged = 0;
      return 0;
    case Answer::kRecorded:
      return 1;
    case Answer::kNotRecorded:
      return 0;
    case Answer::kGiven:
      break;
  }
  plat::CTextOutFile commentOut;
  if (AppendToComments(commentOut, "\n" + comment) != Appended::kYes) {
    plat::MessageBox(kWriteError);
    return 0;
  }
  return 1;
}

BOOL CGenBase::AppendCommentText(const std::string& text) {
  return AppendToComments(m_outFile, "\n" + text) == Appended::kYes;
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
