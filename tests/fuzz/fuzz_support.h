// What every fuzz target shares: one program folder for the whole process
// (the shipped default inputs in its Input folder), scripted services that
// answer every question, and a check that stops the run with a message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "tests/support/scriptedservices.h"

#define FUZZ_CHECK(cond)                                                                 \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);      \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace fuzz {

inline const char* const kMedia[8] = {"Air", "Diet", "GiBio", "Maternal", "Other", "Soil", "Water", "Multi"};

class Folder {
public:
  Folder() : m_scope(m_services) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vardo-fuzz-XXXXXX").string();
    m_root = mkdtemp(tmpl.data());
    std::filesystem::create_directories(m_root / "Input");
    std::filesystem::create_directories(m_root / "Output");
    for (const char* m : kMedia) {
      const std::string shipped = std::string(VARDO_DEFAULT_INPUT_DIR) + m + ".inp";
      if (!std::filesystem::exists(shipped)) continue;
      std::ifstream in(shipped, std::ios::binary);
      Write(std::string("Input/") + m + ".inp", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    AppValues().SetProgramDir(m_root.string());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  // Back to a fresh start: no working files, no results, nothing said.
  void Reset() {
    for (const char* m : kMedia) std::filesystem::remove(Path(std::string(m) + ".tmp"));
    std::filesystem::remove(Path("comment.tmp"));
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(m_root / "Output", ec)) std::filesystem::remove(e.path());
    m_services.Clear();
    g_strMessage.clear();
  }

  std::string Path(const std::string& relative) const { return (m_root / relative).string(); }
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
  plat::ScriptedServices& Services() { return m_services; }
  // Whether anything was said to the user: a message box, or a text left for the caller.
  bool SaidSomething() const { return !m_services.MessageTexts().empty() || !g_strMessage.empty(); }

private:
  std::filesystem::path m_root;
  plat::ScriptedServices m_services;
  plat::ScopedServices m_scope;
};

inline Folder& TheFolder() {
  static Folder folder;
  return folder;
}

}  // namespace fuzz
