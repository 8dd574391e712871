// The document of a graph window: reads the graph-data file of the request it
// was opened with, asks for the curve options of probability graphs, builds
// the curves and keeps everything its view draws. Each document keeps its own
// graph type, file, cutoff, GSD and comment, so other graph windows opened
// later never change what it shows or which files it offers to rename. No Qt.
#pragma once

#include <string>
#include <vector>

#include "engine/basecomp.h"
#include "platform/core/dialogwindow.h"
#include "views/probcurve.h"

class CArchive;

constexpr int kMaxOverlayRuns = 7;
constexpr int kMaxLinePoints = 15;

class CGraphDoc : public BaseComp {
public:
  // Takes the graph request (g_nGraphType, g_szGraphFile); sets g_fCutoff to 10.
  CGraphDoc();

  // Reads the file and asks for the curve options; false discards the graph.
  BOOL OnNewDocument();

  BOOL ReadLineGraphFile();
  BOOL ReadDistributionFile();
  BOOL ReadDensityFile();
  BOOL ReadOverlayFile();
  void SelectRun(int run);
  BOOL SetMediumAndAgeLabels(int medium, int ageRange);
  BOOL AskCurveOptions();

  void BuildDistributionCurve(int run);
  void BuildDensityCurve(int run);
  void ComputeDensity();
  void AccumulateCurve();
  void ComputeCutoffProbability();
  void ComputePercentAbove();

  // The document's archived values: the value, the flag's low 16 bits and the
  // extent, in that order.
  void Serialize(CArchive& ar);
  // The page the graph is printed on: one page.
  plat::Rect GetPageRect() const { return plat::Rect{0, 0, 1, 1}; }

  // Whether the window may close: a graph under a default result name in the
  // Output folder offers to rename it with its companion files first.
  BOOL SaveModified();

  // The window title of this graph's type; empty for an unknown type.
  std::string Title() const;
  // The swept concentrations of an overlay graph (medium 4, diet, has none);
  // false when the list is missing or holds no medium.
  bool ReadConcentrationList(std::vector<float>& values) const;

  // The request this document was opened with.
  int m_nGraphType;
  std::string m_strGraphFile;  // as requested
  std::string m_strGraphPath;  // resolved (bare names in the Output folder)
  // The options the curves were built with and the comment shown.
  float m_fGSD = 1.6f;
  float m_fCutoff = 10.0f;
  std::string m_strComment;
  // Whether the medium and age labels could be set (a line graph stops
  // drawing after its curve when not).
  int m_bLabelsSet = 1;

  int m_nRunCount = 0;
  int m_bMultiRun = 0;
  float m_fXAxisScale = 1.0f;
  float m_fCurveX[probcurve::kPoints] = {};
  float m_fDensity[probcurve::kPoints] = {};
  float m_fRunCurveX[8][probcurve::kPoints] = {};
  float m_fRunDensity[8][probcurve::kPoints] = {};
  float m_fRunCumulative[8][probcurve::kPoints] = {};
  float m_fStep = 0;
  float m_fCumulative[probcurve::kPoints] = {};
  float m_fProbAbove = 0, m_fProbBelow = 0;
  float m_fRunProbAbove[8] = {}, m_fRunProbBelow[8] = {};
  float m_fPercentAbove = 0;
  float m_fRunPercentAbove[8] = {};
  float m_fXMax = 0;
  std::string m_strAgeLabel;
  std::string m_strMediumLabel;
  float m_fRunMonthlyPbB[kMaxOverlayRuns][kMonths] = {};
  float m_fRunYearlyPbB[kMaxOverlayRuns][kYears] = {};
  float m_fLineConc[kMaxLinePoints] = {}, m_fLinePbB[kMaxLinePoints] = {};
  int m_nLinePoints = 0;
  int m_nArchiveValue = 0, m_nArchiveFlag = 1;
  int m_sizeExtent[2] = {4000, 4000};

  // How the rename offer moves one file without replacing another; 0 or an
  // errno. Tests replace it to make a move fail.
  static int (*s_pfnMoveFile)(const std::string& from, const std::string& to);

private:
  BOOL ReadSingleRunFile(const char* openError, const char* readError);
  void Extent(bool warnNonPositive);
};
