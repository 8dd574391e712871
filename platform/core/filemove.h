// Moving a set of files as one: either every file reaches its new name, or
// nothing has changed. A move never replaces a file by accident, and a crash
// in the middle of one is finished or undone at the next start.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {

class HeldFileSet;

// Whether anything stands at path, even what cannot be opened (a dangling
// link, a file without read permission): a rename moves the entry, not its bytes.
bool PathPresent(const std::string& path);

// Renames without replacing an existing file; 0 or an errno.
int RenameNoReplace(const std::string& from, const std::string& to);
using RenameFn = int (*)(const std::string& from, const std::string& to);

struct FileMove {
  std::string from, to;
  // The link in the program's folders by which `to` was reached, when the
  // file replaced is one a link leads to (perhaps in another folder).
  std::string via{};
};

// Moves every file. A move's source is either a new file the set wrote under
// its target's temporary name (TempFileName), which goes when the set is put
// back, or a file that was there before (a rename), which keeps its earlier
// name when the set is put back and is never removed. The files in "replaced"
// (existing targets, and anything else that should go with them) are set
// aside first and removed only when every move succeeded; a target that
// exists and is not listed there stops the whole set with EEXIST, and a folder
// among them stops it with EISDIR before anything moves, as another user's
// file or link at any name of the set does (EACCES, the refusal noted). On
// failure everything is put back and the failing move's index goes to *failed
// (moves.size() when setting aside or the journal failed), and the rename that
// failed to *failedRename (left as it is when a folder stopped the set). Every
// rename goes through renameOne. What could not be put back goes to
// *notPutBack: each file by the name it had (from) and where it is now (to,
// empty when it is not found).
// Before the first rename the set is recorded in a journal flushed to disk
// (in the journal folder, else beside the first target; relative names as
// absolute ones), and the journal goes when the set is done, so a crash
// between two renames can be mended by RecoverFileSetMoves. A set that failed
// and could not be put back, or whose files set aside could not be removed,
// keeps its journal, marked so; every later move first puts such a set back
// (or removes what it set aside), and a move that would mix with a set still
// unfinished is refused (EBUSY, the journal to *failedRename) before anything
// moves.
// With held, a set that moved keeps its files set aside, and its journal,
// until held says whether the move stands; a set that failed and could not
// be put back goes to held too, which names what is not back.
int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced,
                size_t* failed = nullptr, FileMove* failedRename = nullptr, RenameFn renameOne = RenameNoReplace,
                std::vector<FileMove>* notPutBack = nullptr, HeldFileSet* held = nullptr);


// A set MoveFileSet moved whose files set aside are kept until the caller
// knows whether the move may stand (a change that needs the user's comment).
// Meanwhile its journal stays: a crash is mended at the next start as any
// set's is. Destroyed undecided, the move stands.
class HeldFileSet {
public:
  HeldFileSet();
  ~HeldFileSet();
  HeldFileSet(HeldFileSet&&) noexcept;
  HeldFileSet& operator=(HeldFileSet&&) noexcept;

  // The move stands: the files set aside go (one that cannot is removed by
  // the next move or start, as MoveFileSet's own).
  void Stand();
  // The move is undone: every new file leaves its name and goes, every file
  // set aside returns to its name. 0, or the first error; what could not be
  // put back then stays recorded, and is put back by the next move, by
  // PutBackPending, or at the next start, never removed before.
  int PutBack();
  // Of a set that could not be put back: the names that do not hold their
  // earlier file now (a file reached through a link by its link).
  std::vector<std::string> NotPutBack() const;

private:
  friend int MoveFileSet(const std::vector<FileMove>&, const std::vector<std::string>&, size_t*, FileMove*, RenameFn,
                         std::vector<FileMove>*, HeldFileSet*);
  struct State;
  std::unique_ptr<State> m_state;
};

// Tries again, now, to put back every set of this session that could not be
// put back (as every MoveFileSet first does). When one that names any of
// names is still not back: the names of its files that do not hold their
// earlier file; empty otherwise.
std::vector<std::string> PutBackPending(const std::vector<std::string>& names);

// Where the journals of set moves are written: the program folder, which the
// session holds and where the next start looks. Empty: beside each set.
void SetMoveJournalFolder(const std::string& folder);

// What the next start did with a set move a crash interrupted.
struct RecoveredMove {
  enum Outcome {
    kFinished,    // every file is new: the move was completed
    kRolledBack,  // every file is as before the move: a new file was lost
    kPutBack,     // every file is as before the move, which had failed and could not be undone then
    kStuck,       // neither could be done (files lost on both sides, or another user's among them); left as found
    kNotTrusted,  // a journal not to act on; left as found
  } outcome = kFinished;
  std::vector<std::string> files;  // the names the set moves files to; the journal when not trusted
  // Of files: the names whose earlier file the set removes, with no new file to follow it.
  std::vector<std::string> removed;
  // The set's renames of files that were there before it (not new files), by
  // the names the user knows: from the name each had to the one the set gives
  // it. Put back, each has its earlier name again.
  std::vector<FileMove> renames;
  // Left as found: where each file of the set now is.
  struct Place {
    std::string name;  // the name it has when the set is done (new) or had before (earlier)
    bool isNew = false;
    std::string at;    // where it is; empty when it is lost
  };
  std::vector<Place> places;
  // Left as found because another user's file or link now stands among the
  // set's files: why (RefusalOfEntry's words); for a journal not to act on,
  // why it is not trusted; empty otherwise.
  std::string refusal;
  // Every name the journal holds, when it was kept: nothing of these may go.
  std::vector<std::string> named;
};

// Finishes every set move whose journal lies in programFolder, or undoes it
// when a file it was moving is gone (or when the move had failed), so the set is wholly new or wholly old
// and no file set aside stays behind; the journal then goes. Each file is
// known by its identity on disk, not by its name, so a half-done step is never
// taken for a done one, and one that another user owns in a folder others can
// write to is not the set's. Only a journal that the user running this made,
// and that names the program's own files in the program or Output folder (as a
// set names its temporary and set-aside files), or the user's files renamed
// wherever they lie (with the files they replace, set aside beside them), is
// acted on; any other is kept and reported. A journal names files relative to the folder it lies in,
// so a program folder moved since is mended where it now is; a file reached
// through a link of the user's in that folder is named by the link, and acted
// on only while the link still leads to it. Only sets that needed mending are
// reported. A set left as found stays pending: a later move in this session
// tries it again, and is refused if it would mix with it.
std::vector<RecoveredMove> RecoverFileSetMoves(const std::string& programFolder, const std::string& outputFolder);

}  // namespace plat
