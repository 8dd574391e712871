// Shared by the blood-lead-against-media tests: the run folder of the single
// run (shipped inputs, a known user, research mode, a recording shell) and the
// pieces of the golden sweep.
#pragma once

#include <string>
#include <vector>

#include "tests/singlerun/singlerun_fixture.h"

// Mean blood lead over 12 to 72 months of the shipped inputs at soil 0, 200
// and 400 mg/kg, from the independent recalculation (make_golden.py).
inline constexpr float kGoldenMeans[3] = {1.793937f, 2.867917f, 3.891518f};

inline std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));  // what follows the last line end
  return lines;
}

inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
  const auto a = SplitCrLf(actual), e = SplitCrLf(expected);
  for (size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < e.size() ? e[i] : "<none>";
    if (x != y) return "line " + std::to_string(i + 1) + "\n  actual:   [" + x + "]\n  expected: [" + y + "]";
  }
  return "same lines, different bytes";
}

#define EXPECT_SAME_BYTES(actual, expected) EXPECT_TRUE((actual) == (expected)) << FirstDifference(actual, expected)

inline const std::string kBloodIoError(const std::string& outputDir) {
  return "I/O Error:\n\nUnable to Write Blood vs. Media results to folder " + outputDir +
         "\n\nPlease check the folder permissions, or check with your System Administrator.";
}
