// Shared by the batch tests: a program folder with the shipped default inputs
// and a known user, batch input files, and the lines of a result.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runmode.h"
#include "inputs/userinfo.h"
#include "platform/core/services.h"
#include "tests/inputs/media_fixture.h"

struct BatchFolder : ShippedFolder {
  explicit BatchFolder(const std::string& prefix = "vardo-test") : ShippedFolder(prefix) {
    user.m_strUserName = "Ann Lee";
    user.m_strDate = "05/01/2024";
    user.m_strSiteName = "Elm Street";
    user.m_strOperableUnit = "OU-1";
    AppValues().m_pUserInfo = &user;
    g_nRunMode = kRunModeResearch;
  }
  ~BatchFolder() { g_nRunMode = savedMode; }
  int savedMode = g_nRunMode;
  CUserInfo user;
};

// Plays the UI thread: runs what the worker posts until done holds or the
// limit passes; true when done.
inline bool RunPostedUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  plat::Services().WaitOnUiThread([&] { return done() || std::chrono::steady_clock::now() >= end; });
  return done();
}

// Three header lines and the records, CR LF.
inline std::string DatFile(const std::vector<std::string>& records) {
  std::string s = "Batch input\r\nID FAM BLK AGE SOIL DUST WATER AIR OTHER PBB ABSSOIL ABSDUST\r\n\r\n";
  for (const auto& r : records) s += r + "\r\n";
  return s;
}

inline std::vector<std::string> SplitCrLf(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = s.find("\r\n", start)) != std::string::npos; start = p + 2) out.push_back(s.substr(start, p - start));
  out.push_back(s.substr(start));
  return out;
}

// The line after the column rule of the first header.
inline size_t FirstRecordLine(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == " " + std::string(124, '-')) return i + 1;
  return lines.size();
}
