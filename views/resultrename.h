// The offer, on closing a text result that still has one of the default result
// names in the Output folder, to rename it with the other files of its result
// (BuildResultRenameSet) so the next run does not overwrite them. No Qt: questions, the save dialog and the
// messages go through the platform services.
#pragma once

#include <string>
#include <vector>

#include "platform/core/filemove.h"
#include "runs/resultrenameset.h"

// Whether the document at path may close now (1) or stays open (0). When the
// text took a new name but the window stays open (its graph file was not
// there to follow it), *renamedTo receives that name.
int OfferResultRename(const std::string& path, std::string* renamedTo = nullptr);

// The first of paths that is a folder (not a file to replace); empty when none.
std::string FirstFolder(const std::vector<std::string>& paths);
// Whether the files the set replaces may go: true when there are none or the
// user agreed to replace them.
bool AgreeToReplace(const ResultRenameSet& set);

// True when path names a file inside folder (or a sub-folder of it), compared
// by canonical path rather than by letter case.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// True when both name the same folder.
bool IsSameFolder(const std::string& a, const std::string& b);
