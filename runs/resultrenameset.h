// Renaming a result as one set of files. A result's files share its base name
// (the name up to its last "."): its text (.txt), its spreadsheet (.tab), its
// graph file (.grf, .lay or .lin) with the graph's concentrations (.con) and
// comment (.cmt). Whichever of them is renamed, they all move, so no file of
// one run stays under the old name for the next run to replace or retire, and
// none of another run stays beside the renamed ones. Used by the rename dialog
// and by both rename offers on closing a result.
#pragma once

#include <string>
#include <vector>

#include "platform/core/filemove.h"

struct ResultRenameSet {
  // The named file first, then each file of its set that is there.
  std::vector<plat::FileMove> moves;
  // Every name of the new set, whether a file moves there or not.
  std::vector<std::string> targets;
  // What stands under the new set's names and goes when the move is done: a
  // file or link under any of them, anything at all where a file moves to.
  std::vector<std::string> replaced;
};

// The set that renaming result.from to result.to moves. Names of the same base
// (the named file only changing its extension's case) move the named file
// alone. Call plat::PutBackPending first, so the files are where they
// belong (a set of the session that could not be put back then, put back).
ResultRenameSet BuildResultRenameSet(const plat::FileMove& result);

// Moves the set whole or not at all, the replaced files retired in the same
// journalled move (plat::MoveFileSet); 0 or an errno. On failure *message
// receives the box for it (MoveFailureMessage).
int MoveResultSet(const ResultRenameSet& set, std::string* message = nullptr,
                  plat::RenameFn renameOne = plat::RenameNoReplace);

// What the user reads when the set failed with err: the rename that failed
// (or the file that could not be set aside) with the error's number and the
// system's words for it, what stopped it (another user's file or link, a
// folder in the way, an earlier set not put back, the set's record), and then
// either that no file has been renamed or which files stay away from their
// names until the program puts them back.
std::string MoveFailureMessage(const ResultRenameSet& set, int err, size_t failedAt, const plat::FileMove& failed,
                               const std::vector<plat::FileMove>& notPutBack);

// The question before the set replaces files of its new names, for the rename
// dialog and the offers on closing a result alike: the new name alone as the
// dialog has always asked, or every file that goes, by name.
std::string ReplaceQuestion(const ResultRenameSet& set);

// For the success message of any rename of a set: the new names of the files
// that moved with the named one; empty when none did.
std::string CompanionsRenamedNote(const ResultRenameSet& set);
