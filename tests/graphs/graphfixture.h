// Graph-data files written by hand after their layouts, and a program folder
// with scripted dialogs and a fresh graph request.
#pragma once

#include <string>
#include <vector>

#include "engine/graphrequest.h"
#include "engine/runmode.h"
#include "tests/support/fakewindow.h"
#include "tests/support/programfolder.h"
#include "views/probdlg.h"

inline std::string Lines(const std::vector<std::string>& values, bool finalBreak = true) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) {
    s += values[i];
    if (i + 1 < values.size() || finalBreak) s += "\r\n";
  }
  return s;
}

// One single-run record: the time-step code, 7 yearly and 85 monthly values.
inline std::vector<std::string> SingleRecord(float yearly, float monthly, float year3 = -1) {
  std::vector<std::string> v = {"1"};
  for (int i = 0; i < 7; ++i) v.push_back(std::to_string(i == 3 && year3 >= 0 ? year3 : yearly));
  for (int i = 0; i < 85; ++i) v.push_back(std::to_string(monthly));
  return v;
}

// An overlay file: the medium, then per run an empty line, 7 yearly values,
// an empty line and 85 monthly values.
inline std::string Overlay(int medium, const std::vector<float>& monthlyPerRun, float yearly = 5) {
  std::vector<std::string> v = {std::to_string(medium)};
  for (float m : monthlyPerRun) {
    v.push_back("");
    for (int i = 0; i < 7; ++i) v.push_back(std::to_string(yearly));
    v.push_back("");
    for (int i = 0; i < 85; ++i) v.push_back(std::to_string(m));
  }
  return Lines(v);
}

struct GraphFixture {
  ProgramFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};

  GraphFixture() {
    g_bNewGraph = 1;
    g_bMultiRunGraph = 0;
    g_fGSD = 1.6f;
    g_fCutoff = 10.0f;
    g_strGraphComment.clear();
    g_nRunMode = 0;
  }
  ~GraphFixture() { g_nRunMode = 0; }

  void Request(int type, const std::string& path) {
    g_nGraphType = type;
    snprintf(g_szGraphFile, sizeof g_szGraphFile, "%s", path.c_str());
  }

  // The user sets the options and shows the graph: a field given its shown
  // text is left alone, a changed one tells the dialog, as typing into it does
  // (a changed GSD brings its note).
  void QueueOptions(const std::string& cutoff = "10", const std::string& gsd = "1.6",
                    const std::string& age = "12 to 72 months", const std::string& comment = "") {
    factory.QueueScript(CProbDlg::IDD, [=](plat::FakeDialogWindow& w) {
      w.SetText(CProbDlg::IDC_CUTOFF, cutoff);
      w.SetText(CProbDlg::IDC_GSD, gsd);
      const auto& items = w.At(CProbDlg::IDC_AGE_RANGE).items;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == age) w.SetCurSel(CProbDlg::IDC_AGE_RANGE, static_cast<int>(i));
      w.SetText(CProbDlg::IDC_COMMENT, comment);
      w.Click(CProbDlg::IDC_SHOW_GRAPH);
    });
  }

  std::vector<std::string> Messages() { return folder.Services().MessageTexts(); }
};
