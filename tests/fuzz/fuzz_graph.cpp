// The graph readers on any bytes: the line graph (.lin), the single-run
// curves (.grf), the overlay curves (.lay) with their concentration list
// (.con), and the graph comment (.cmt). What must hold: a read either succeeds
// or says why; what it read is within the graph's limits and finite, and so
// are the curves built from it.
#include <cmath>
#include <cstdint>

#include "engine/graphrequest.h"
#include "tests/support/fakewindow.h"
#include "tests/fuzz/fuzz_support.h"
#include "views/graphdoc.h"
#include "views/probdlg.h"

#ifndef VARDO_FUZZ_GRAPH
#error "VARDO_FUZZ_GRAPH names the reader: 1 line, 2 single run, 4 overlay, 6 comment"
#endif

namespace {

bool Finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Opens the graph of the given type on the file as the graph command does,
// the curve options taken as offered.
void Open(fuzz::Folder& folder, int type, const std::string& file) {
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows(factory);
  factory.QueueScript(CProbDlg::IDD, [](plat::FakeDialogWindow& w) { w.Click(1); });
  g_bNewGraph = 0;
  g_bMultiRunGraph = 0;
  g_fGSD = 1.6f;
  g_strGraphComment.clear();
  g_nGraphType = type;
  std::snprintf(g_szGraphFile, sizeof g_szGraphFile, "%s", folder.Path(file).c_str());
  CGraphDoc doc;
  if (!doc.OnNewDocument()) {
    FUZZ_CHECK(folder.SaidSomething());
    return;
  }
  FUZZ_CHECK(g_strGraphComment.size() <= static_cast<size_t>(kGraphCommentMax));
  FUZZ_CHECK(g_strGraphComment.find('\n') == std::string::npos);
  switch (type) {
    case 1:
      FUZZ_CHECK(doc.m_nLinePoints >= 0 && doc.m_nLinePoints <= kMaxLinePoints);
      FUZZ_CHECK(Finite(doc.m_fLineConc, doc.m_nLinePoints) && Finite(doc.m_fLinePbB, doc.m_nLinePoints));
      break;
    case 2:
    case 3:
      FUZZ_CHECK(Finite(doc.m_fMonthlyPbB, kMonths) && Finite(doc.m_fYearlyPbB, kYears));
      FUZZ_CHECK(Finite(doc.m_fCurveX, probcurve::kPoints));
      break;
    default: {
      FUZZ_CHECK(doc.m_nRunCount >= 0 && doc.m_nRunCount <= kMaxOverlayRuns);
      for (int r = 0; r < doc.m_nRunCount; ++r) FUZZ_CHECK(Finite(doc.m_fRunCurveX[r], probcurve::kPoints));
      std::vector<float> values;
      if (doc.ReadConcentrationList(values)) {
        FUZZ_CHECK(values.size() <= static_cast<size_t>(kMaxOverlayRuns));
        FUZZ_CHECK(Finite(values.data(), static_cast<int>(values.size())));
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Folder& folder = fuzz::TheFolder();
  folder.Reset();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  switch (VARDO_FUZZ_GRAPH) {
    case 1:
      folder.Write("Output/g.lin", bytes);
      Open(folder, 1, "Output/g.lin");
      break;
    case 2:
      folder.Write("Output/g.grf", bytes);
      Open(folder, 2, "Output/g.grf");
      folder.Services().Clear();
      Open(folder, 3, "Output/g.grf");
      break;
    case 4: {
      // The overlay file and, after a line of "@", its concentration list.
      const size_t split = bytes.find("\n@\n");
      folder.Write("Output/g.lay", bytes.substr(0, split));
      if (split != std::string::npos) folder.Write("Output/g.con", bytes.substr(split + 3));
      Open(folder, 4, "Output/g.lay");
      folder.Services().Clear();
      Open(folder, 5, "Output/g.lay");
      break;
    }
    case 6: {
      folder.Write("Output/g.cmt", bytes);
      std::string comment;
      FUZZ_CHECK(ReadGraphComment(folder.Path("Output/g.cmt"), comment));
      FUZZ_CHECK(comment.size() <= static_cast<size_t>(kGraphCommentMax));
      FUZZ_CHECK(comment.find('\n') == std::string::npos);
      break;
    }
  }
  return 0;
}
