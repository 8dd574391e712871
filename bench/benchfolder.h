// Program folders for benchmarks: a folder of the benchmark's own with the
// shipped default inputs, and that folder installed as the application's.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/appvalues.h"
#include "tests/support/scriptedservices.h"

// Input/ copied from the shipped defaults and an empty Output/, removed at the end.
struct ShippedFolder {
  explicit ShippedFolder(const std::string& name)
      : root(std::filesystem::temp_directory_path() / ("vardo-bench-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Output");
    std::filesystem::copy(VARDO_DEFAULT_INPUT_DIR, root / "Input");
  }
  ~ShippedFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  ShippedFolder(const ShippedFolder&) = delete;
  ShippedFolder& operator=(const ShippedFolder&) = delete;

  const std::filesystem::path root;
};

// The application's folder for the benchmark's time, with scripted services
// (message boxes such as the spreadsheet notice go there).
struct InstalledFolder {
  explicit InstalledFolder(const std::filesystem::path& root) : saved(AppValues()), scope(services) {
    AppValues().SetProgramDir(root.string());
  }
  ~InstalledFolder() { AppValues() = saved; }

  const CAppValues saved;
  plat::ScriptedServices services;
  plat::ScopedServices scope;
};

// A shipped folder of its own, installed for the benchmark's time.
struct BenchProgram {
  explicit BenchProgram(const std::string& name) : folder(name), installed(folder.root) {}
  ShippedFolder folder;
  InstalledFolder installed;
};
