// docs/CLASSES.md says where each class is defined, so a maintainer finds it in
// one guess. It lists every class the program's folders define under a name of
// the C-prefixed kind, and a few named otherwise; this keeps it in step with the
// sources: an entry whose file no longer defines the class, a class defined in
// two files, or a C-named class missing from the index fails, naming the class
// and the file that defines it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VARDO_SOURCE_DIR;
// The folders that make up the program (tests and benchmarks are not in the index).
const char* const kFolders[] = {"app", "appicon", "engine", "help", "helpviewer", "inputs",
                                "platform", "runs", "toolkit", "views"};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Comments and string literals blanked, so a class mentioned in them is not taken for one.
std::string CodeOnly(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      const size_t end = out.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? out.size() : end + 2;
      for (; i < stop; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    } else if (out[i] == '"' && (i == 0 || out[i - 1] != '\'')) {
      for (++i; i < out.size() && out[i] != '"' && out[i] != '\n'; ++i) {
        if (out[i] == '\\' && i + 1 < out.size()) out[i++] = ' ';
        out[i] = ' ';
      }
    }
  }
  return out;
}

using Definitions = std::map<std::string, std::set<std::string>>;  // class -> files (from the root)

// A class or struct with a body: "class Name {", "class Name final : Base", across lines too;
// not "enum class", nor a forward declaration or a template's "class T".
Definitions DefinedClasses() {
  static const std::regex def(R"((^|[^\w])(class|struct)\s+(\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(final\s*)?(\{|:(?!:)))");
  Definitions found;
  for (const char* folder : kFolders) {
    if (!fs::exists(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string code = CodeOnly(ReadAll(entry.path()));
      for (std::sregex_iterator m(code.begin(), code.end(), def), end; m != end; ++m) {
        const size_t at = static_cast<size_t>(m->position(2));
        const size_t before = code.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
        if (at > 0 && before != std::string::npos && before >= 3 && code.compare(before - 3, 4, "enum") == 0)
          continue;
        found[(*m)[4]].insert(fs::relative(entry.path(), kRoot).generic_string());
      }
    }
  }
  return found;
}

bool CNamed(const std::string& name) {
  return name.size() > 1 && name[0] == 'C' && name[1] >= 'A' && name[1] <= 'Z';
}

// "- `Name`: path" lines of the index.
std::map<std::string, std::string> IndexEntries(std::vector<std::string>* repeated) {
  static const std::regex line(R"(^- `([A-Za-z_]\w*)`: (\S+)\s*$)");
  std::map<std::string, std::string> entries;
  std::istringstream in(ReadAll(kRoot / "docs" / "CLASSES.md"));
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    if (!entries.emplace(m[1], m[2]).second) repeated->push_back(m[1]);
  }
  return entries;
}

}  // namespace

TEST(ClassIndex, NamesTheFileThatDefinesEachClassAndMissesNone) {
  ASSERT_TRUE(fs::exists(kRoot / "docs" / "CLASSES.md"));
  const Definitions defined = DefinedClasses();
  ASSERT_GT(defined.count("CMenuBar"), 0u) << "the scan of the sources found nothing";
  std::vector<std::string> repeated;
  const auto entries = IndexEntries(&repeated);
  EXPECT_TRUE(repeated.empty()) << "listed twice: " << ::testing::PrintToString(repeated);

  std::ostringstream wrong;
  for (const auto& [name, path] : entries) {
    const auto it = defined.find(name);
    if (it == defined.end())
      wrong << "  " << name << " is listed at " << path << " but no program file defines it\n";
    else if (it->second.count(path) == 0)
      wrong << "  " << name << " is listed at " << path << " but is defined in " << *it->second.begin() << "\n";
  }
  for (const auto& [name, files] : defined) {
    if (!CNamed(name) && entries.count(name) == 0) continue;  // a helper of one file
    if (files.size() > 1) {
      std::string where;
      for (const auto& f : files) where += " " + f;
      wrong << "  " << name << " is defined in more than one file:" << where << "\n";
    }
    if (CNamed(name) && entries.count(name) == 0)
      wrong << "  " << name << " (" << *files.begin() << ") is missing from the index\n";
  }
  EXPECT_TRUE(wrong.str().empty()) << "docs/CLASSES.md is out of step with the sources:\n" << wrong.str();
}
