// The single run as the beginner wizard's calculation page runs it: centred
// over the wizard, with guidance in the wizard's text panel, and ending the
// wizard when a result is chosen.
#pragma once

#include <string>

#include "engine/appshell.h"
#include "runs/runmodel.h"

class CNewWizDialog;

class CRunModelBeginner : public CRunModel {
public:
  CRunModelBeginner(int left, int top, int right, int bottom);

  bool OnInitDialog() override;
  void OnRun();
  int ShowResult(int choice);
  BOOL ShowTextResult() override;

  // The wizard sheet: its text panel takes the guidance, its End Wizard ends it.
  CNewWizDialog* m_pSheet = nullptr;
  // The frame whose toolbar and menu bar the wizard hid.
  IMainFrame* m_pMainFrame = nullptr;
  plat::Rect m_rcWizard;
};

// The last text result a beginner run opened in this process; never reset.
extern CDocument* g_pBeginnerTextDoc;
