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
// (the named file only changing its extension's case) move the named file alone.
ResultRenameSet BuildResultRenameSet(const plat::FileMove& result);

// Moves the set whole or not at all, the replaced files retired in the same
// journalled move (plat::MoveFileSet); 0 or an errno, as MoveFileSet reports it.
int MoveResultSet(const ResultRenameSet& set, size_t* failed = nullptr, plat::FileMove* failedRename = nullptr,
                  plat::RenameFn renameOne = plat::RenameNoReplace);
// What stopped a failed move beyond its error number (another user's file in
// the way), as lines to add to the message; empty when nothing was noted.
std::string MoveFailureCause();
