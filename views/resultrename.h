// The offer, on closing a text result that still has one of the default result
// names in the Output folder, to rename it with its graph-data companion and
// its spreadsheet so the next run does not overwrite them. No Qt: questions, the save dialog and the
// messages go through the platform services.
#pragma once

#include <string>
#include <vector>

#include "platform/core/filemove.h"

// Whether the document at path may close now (1) or stays open (0). When the
// text took a new name but the window stays open (its graph file was not
// there to follow it), *renamedTo receives that name.
int OfferResultRename(const std::string& path, std::string* renamedTo = nullptr);

// What renaming a result moves, for both rename offers: the result itself,
// then each companion that is there (a missing companion is no reason to
// refuse). Every new name is a target, whether its old file is there or not.
struct ResultRenameSet {
  std::vector<plat::FileMove> moves;
  std::vector<std::string> targets;
  std::vector<plat::FileMove> missing;  // companions that are not there
};
ResultRenameSet BuildResultRenameSet(const plat::FileMove& result, const std::vector<plat::FileMove>& companions);
// For the success message: the name the result's spreadsheet (.tab) took,
// when one moved with it; empty otherwise.
std::string SpreadsheetRenamedNote(const ResultRenameSet& set);
// The first of paths that is a folder (not a file to replace); empty when none.
std::string FirstFolder(const std::vector<std::string>& paths);
// The files of set's new names that are there already, after the user agreed
// to replace them; false when the user said no (nothing is to be moved then).
bool AgreeToReplace(const ResultRenameSet& set, std::vector<std::string>& existing);

// True when path names a file inside folder (or a sub-folder of it), compared
// by canonical path rather than by letter case.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// True when both name the same folder.
bool IsSameFolder(const std::string& a, const std::string& b);
