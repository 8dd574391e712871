// Loading a saved input set from any bytes. What must hold: a load either
// passes the whole-input check or says why; a set that cannot be read whole
// leaves the working files as they were and says what is wrong; and a loaded
// set saved and loaded again gives the same working files.
#include <cstdint>

#include "inputs/inputset.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class App : public CGenBase {};

std::string WorkingFiles(fuzz::Folder& folder) {
  std::string all;
  for (const char* m : fuzz::kMedia) all += folder.Read(std::string(m) + ".tmp") + "|";
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder& folder = fuzz::TheFolder();
  folder.Reset();
  folder.Write("Input/set.svd", std::string(reinterpret_cast<const char*>(data), size));
  App app;
  folder.Services().QueueFileDialogAnswer(folder.Path("Input/set.svd"));
  const BOOL loaded = LoadInputSet(app);
  const auto texts = folder.Services().MessageTexts();
  FUZZ_CHECK(!texts.empty());
  if (!loaded) {
    const std::string refused = "I/O Error: Unable to Load Data from Input File!\n\n";
    if (texts.back().rfind(refused, 0) == 0) {
      FUZZ_CHECK(texts.back().size() > refused.size() + 30);  // what is wrong, then that nothing changed
      for (const char* m : fuzz::kMedia) FUZZ_CHECK(!folder.Exists(std::string(m) + ".tmp"));
    }
    return 0;
  }
  FUZZ_CHECK(texts.back().rfind("Input Data Loaded Successfully from", 0) == 0);
  const std::string first = WorkingFiles(folder);

  // Saved and loaded again: the same working files.
  AppValues().m_strInputSetPath = folder.Path("Input/again.svd");
  FUZZ_CHECK(WriteInputSet(app));
  for (const char* m : fuzz::kMedia) std::filesystem::remove(folder.Path(std::string(m) + ".tmp"));
  folder.Services().QueueFileDialogAnswer(folder.Path("Input/again.svd"));
  FUZZ_CHECK(LoadInputSet(app));
  FUZZ_CHECK(WorkingFiles(folder) == first);
  return 0;
}
