// One medium's reader on any bytes as its working file. What must hold: a read
// either succeeds or says why; values read are accepted by the validator or
// refused with a message; and writing them, reading them back and writing
// again gives the same file.
#include <cstdint>
#include <memory>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/fuzz/fuzz_support.h"

#ifndef VARDO_FUZZ_MEDIUM
#error "VARDO_FUZZ_MEDIUM names the medium: 0 air to 7 multiple source"
#endif

namespace {

template <class M>
void Check(fuzz::Folder& folder, const std::string& file) {
  auto first = std::make_unique<M>();
  if (!first->m_bReadOk) {
    FUZZ_CHECK(folder.SaidSomething());
    return;
  }
  g_strMessage.clear();
  if (!first->ValidateData()) FUZZ_CHECK(!g_strMessage.empty());
  g_strMessage.clear();
  FUZZ_CHECK(first->WriteTempFile());
  const std::string written = folder.Read(file);
  first.reset();
  auto again = std::make_unique<M>();
  FUZZ_CHECK(again->m_bReadOk);
  FUZZ_CHECK(again->WriteTempFile());
  FUZZ_CHECK(folder.Read(file) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder& folder = fuzz::TheFolder();
  folder.Reset();
  const std::string file = std::string(fuzz::kMedia[VARDO_FUZZ_MEDIUM]) + ".tmp";
  folder.Write(file, std::string(reinterpret_cast<const char*>(data), size));
  switch (VARDO_FUZZ_MEDIUM) {
    case 0: Check<CAir>(folder, file); break;
    case 1: Check<CDiet>(folder, file); break;
    case 2: Check<CGiBio>(folder, file); break;
    case 3: Check<CMaternal>(folder, file); break;
    case 4: Check<COther>(folder, file); break;
    case 5: Check<CSoil2>(folder, file); break;
    case 6: Check<CWater>(folder, file); break;
    case 7: Check<CMulti>(folder, file); break;
  }
  return 0;
}
