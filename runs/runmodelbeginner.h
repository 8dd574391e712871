// The single run as the beginner wizard's calculation page runs it: centred
// over the wizard, with guidance in the wizard's text panel, and ending the
// wizard when a result is chosen.
#pragma once

#include <functional>
#include <string>

#include "runs/runmodel.h"

class CRunModelBeginner : public CRunModel {
public:
  CRunModelBeginner(int left, int top, int right, int bottom);

  bool OnInitDialog() override;
  void OnRun();
  int ShowResult(int choice);
  BOOL ShowTextResult() override;

  plat::Rect m_rcWizard;
  // The wizard: its text panel and its end ("End Wizard").
  std::function<void(const std::string&)> m_setWizardText;
  std::function<void()> m_endWizard;
};

// Whether a beginner run has opened a text result in this process.
extern bool g_bBeginnerTextShown;
