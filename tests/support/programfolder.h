// A fresh program folder (with Input/ and Output/) for one test, installed as
// the application's folders, and scripted services that record every message.
#pragma once

#include <filesystem>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/cp1252.h"
#include "tests/support/scriptedservices.h"
#include "tests/support/tempfolder.h"

class ProgramFolder : public TempFolder {
public:
  // The folder's name starts with prefix, which may hold any characters: the
  // core is given the folder as the program's services give it.
  explicit ProgramFolder(const std::string& prefix = "vardo-test") : TempFolder(prefix), m_scope(m_services) {
    std::filesystem::create_directories(Root() / "Input");
    std::filesystem::create_directories(Root() / "Output");
    m_saved = AppValues();
    AppValues().SetProgramDir(plat::Utf8ToCp1252(Root().string()));
    g_strMessage.clear();
  }
  ~ProgramFolder() {
    AppValues() = m_saved;
    g_strMessage.clear();
  }

  plat::ScriptedServices& Services() { return m_services; }

private:
  CAppValues m_saved;
  plat::ScriptedServices m_services;
  plat::ScopedServices m_scope;
};
