// A batch input file of any bytes. What must hold for every record: a record
// that runs has an age of 1 to 84 and values its input dialogs accept; no
// column reads "nan" or "inf". For a short file the whole batch runs: every
// record line (CR, LF or CR LF ended, however long) is one row, none claims
// a value it did not use, a line too long to be a record is a record error,
// and the batch writes no working file: the GI working file is untouched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "inputs/gibio.h"
#include "runs/batchrun.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/writefault.h"

namespace {

bool HasNoNumberWords(const std::string& s) {
  return s.find("nan") == std::string::npos && s.find("inf") == std::string::npos &&
         s.find("NAN") == std::string::npos && s.find("INF") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder& folder = fuzz::TheFolder();
  folder.Reset();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  folder.Write("Input/f.dat", bytes);

  BatchLineReader reader;
  FUZZ_CHECK(reader.Open(folder.Path("Input/f.dat")));
  std::string line;
  int lines = 0;
  BatchDefaults d;
  d.water = 4;
  d.air = 0.1f;
  d.absSoil = d.absDust = 30;
  // The three header lines are read with a shorter limit than the records.
  for (int k = 0; k < 3; ++k) reader.ReadLine(line, 162);
  std::vector<bool> overlong;
  bool tooLong = false;
  while (reader.ReadLine(line, kBatchLineLimit, &tooLong)) {
    FUZZ_CHECK(line.size() <= kBatchLineLimit);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    ++lines;
    overlong.push_back(tooLong);
    const std::string record = line.substr(0, line.find('\0'));  // the record ends at a NUL, as a C string does
    const BatchFields f = SplitBatchRecord(record);
    FUZZ_CHECK(f.id.find_first_of(" \t") == std::string::npos);
    const BatchColumns c = FormatBatchColumns(f, d);
    // The ID is the record's own text; no column after it reads "nan" or "inf".
    const size_t idWidth = std::max<size_t>(7, f.id.size()) + 1;
    FUZZ_CHECK(HasNoNumberWords(c.text.substr(idWidth)));
    FUZZ_CHECK(HasNoNumberWords(c.sheet.substr(f.id.size() + 1)));  // the ID cell is the ID
    if (c.runnable) {
      FUZZ_CHECK(f.age >= 1 && f.age <= 84);
      FUZZ_CHECK(std::isfinite(c.soil) && c.soil >= 0 && std::isfinite(c.dust) && c.dust >= 0);
      for (int k = 0; k < 8; ++k) FUZZ_CHECK(f.missing[k] || (std::isfinite(f.value[k]) && f.value[k] >= 0));
      for (int k : {kAbsSoil, kAbsDust}) FUZZ_CHECK(f.missing[k] || f.value[k] <= 100.00001f);
    }
  }
  FUZZ_CHECK(!reader.Failed());

  // The whole batch on a short file, as the worker runs it.
  if (lines > 5) return 0;
  CGiBio().WriteTempFile();
  const std::string gibio = folder.Read("GiBio.tmp");
  CBatchRun run;
  run.m_arrFiles = {"f.dat"};
  run.m_nWorkers = 2;  // the records go through the workers as in a long batch
  FUZZ_CHECK(run.ValidateInputs());
  {
    ScopedWriteFailure noWorkingFile(0, "GiBio.tmp");  // the batch never writes it
    FUZZ_CHECK(run.RunBatch() == 1);
  }
  FUZZ_CHECK(folder.Read("GiBio.tmp") == gibio);
  const std::string text = folder.Read("Output/BatchRun.txt");
  const std::string rule = " " + std::string(124, '-');
  const size_t start = text.find(rule);
  FUZZ_CHECK(start != std::string::npos);
  size_t rows = 0;
  for (size_t p = text.find("\r\n", start); p != std::string::npos; p = text.find("\r\n", p + 2)) {
    const size_t end = text.find("\r\n", p + 2);
    const std::string row = text.substr(p + 2, end == std::string::npos ? std::string::npos : end - p - 2);
    if (row.empty()) break;  // the end of the file's block
    // A line too long to be a record is a record error.
    if (rows < overlong.size() && overlong[rows]) FUZZ_CHECK(row.ends_with(TextRecordErrorPred()));
    ++rows;
    // After the ID, which is the record's own text, no "nan" or "inf".
    const size_t afterId = row.find_first_not_of(' ');
    const size_t idEnd = row.find(' ', afterId);
    FUZZ_CHECK(HasNoNumberWords(row.substr(idEnd == std::string::npos ? row.size() : idEnd)));
  }
  FUZZ_CHECK(rows == static_cast<size_t>(lines));
  return 0;
}
