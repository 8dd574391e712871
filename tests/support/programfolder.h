// A fresh program folder (with Input/ and Output/) for one test, installed as
// the application's folders, and scripted services that record every message.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/scriptedservices.h"

class ProgramFolder {
public:
  ProgramFolder() : m_scope(m_services) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vardo-test-XXXXXX").string();
    m_root = mkdtemp(tmpl.data());
    std::filesystem::create_directories(m_root / "Input");
    std::filesystem::create_directories(m_root / "Output");
    m_saved = AppValues();
    AppValues().SetProgramDir(m_root.string());
    g_strMessage.clear();
  }
  ~ProgramFolder() {
    AppValues() = m_saved;
    g_strMessage.clear();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }

  std::string Path(const std::string& relative) const { return (m_root / relative).string(); }

  // Writes bytes exactly as given.
  void Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  plat::ScriptedServices& Services() { return m_services; }

private:
  std::filesystem::path m_root;
  CAppValues m_saved;
  plat::ScriptedServices m_services;
  plat::ScopedServices m_scope;
};
