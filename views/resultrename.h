// The offer, on closing a text result that still has one of the default result
// names in the Output folder, to rename it and its graph-data companion so the
// next run does not overwrite it. No Qt: questions, the save dialog and the
// messages go through the platform services.
#pragma once

#include <string>

// Whether the document at path may close now (1) or stays open (0).
int OfferResultRename(const std::string& path);

// True when path names a file inside folder (or a sub-folder of it), compared
// by canonical path rather than by letter case.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// True when both name the same folder.
bool IsSameFolder(const std::string& a, const std::string& b);
