#include "engine/graphrequest.h"

#include "engine/appvalues.h"
#include "platform/core/boundedread.h"
#include "platform/core/textfile.h"

int g_bNewGraph = 1;
int g_bMultiRunGraph = 0;
float g_fGSD = 1.6f;
float g_fCutoff = 10.0f;
std::string g_strGraphComment;

std::string ResolveGraphPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return AppValues().m_strOutputDir + path;
}

std::string GraphCommentPath(const std::string& graphPath) {
  const size_t slash = graphPath.find_last_of('/');
  const size_t dot = graphPath.find_last_of('.');
  // A dot inside a folder name is not the file's extension.
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? graphPath.substr(0, dot) : graphPath) + ".cmt";
}

bool ReadGraphComment(const std::string& commentPath, std::string& comment) {
  // Only the first line counts, and only its first characters.
  return plat::ReadFirstLine(commentPath, static_cast<size_t>(kGraphCommentMax), comment);
}
