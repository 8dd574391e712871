// The graph request beyond the type and file of engine/appshell.h: the curve
// options and comment the graph windows and the runs share, and how a graph
// path and its comment file are found. No Qt: the runs write these too.
#pragma once

#include <string>

#include "engine/appshell.h"

extern int g_bNewGraph;       // 1 until the first graph was read or a Graph command ran
extern int g_bMultiRunGraph;  // set by the multiple-runs command before its dialog
extern float g_fGSD;          // 1.6
extern float g_fCutoff;       // 10.0, µg/dL
extern std::string g_strGraphComment;

constexpr int kGraphCommentMax = 30;

// A graph path as the graph window opens it: an absolute path as given, a bare
// or relative one inside the Output folder (where every run writes its files).
std::string ResolveGraphPath(const std::string& path);
// The path less its extension, plus ".cmt".
std::string GraphCommentPath(const std::string& graphPath);
// The first line of a comment file, at most 30 characters; false when it
// cannot be opened.
bool ReadGraphComment(const std::string& commentPath, std::string& comment);
