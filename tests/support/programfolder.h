// A fresh program folder (with Input/ and Output/) for one test, installed as
// the application's folders, and scripted services that record every message.
#pragma once

#include <filesystem>

#include "engine/appvalues.h"
#include "engine/genbase.h"
#include "platform/core/scriptedservices.h"
#include "tests/support/tempfolder.h"

class ProgramFolder : public TempFolder {
public:
  ProgramFolder() : m_scope(m_services) {
    std::filesystem::create_directories(Root() / "Input");
    std::filesystem::create_directories(Root() / "Output");
    m_saved = AppValues();
    AppValues().SetProgramDir(Root().string());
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
