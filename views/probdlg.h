// "Cutoff, GSD, and Comment Information": the options of a probability graph.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/dialog.h"

class CProbDlg : public CDialog, public CGenBase {
public:
  enum {
    IDD = 148,
    IDC_COMMENT = 1160,
    IDC_COMMENT_INFO = 1315,
    IDC_CUTOFF = 1244,
    IDC_GSD = 1163,
    IDC_XSCALE = 1174,
    IDC_AGE_RANGE = 1246,
    IDC_CUTOFF_INFO = 1242,
    IDC_GSD_INFO = 1245,
    IDC_XSCALE_INFO = 1248,
    IDC_SHOW_GRAPH = 1243,
  };
  static constexpr const char* kTitle = "GSD, Cutoff and Age Type";
  // What the dialog opens with.
  static constexpr float kDefaultCutoff = 5.0f;
  static constexpr const char* kDefaultAgeRange = "12 to 72 months";

  explicit CProbDlg(CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;  // Enter means "Show Graph"
  void OnHelpInfo(int id) override;

  // 1 valid; 0 with the reason in g_strMessage. Sets m_nAgeRange and m_bChanged.
  int ValidateData();
  void OnShowGraph();
  void OnGsdChange();
  void OnCommentChange();

  float m_fCutoff = kDefaultCutoff;
  float m_fGSD = 1.6f;
  float m_fXAxisScale = 1.0f;
  std::string m_strAgeRange = kDefaultAgeRange;
  std::string m_strComment;
  int m_nAgeRange = 0;
  int m_bGsdNoteShown = 0;

  // The age ranges the list offers, in its order.
  static const char* const kAgeRangeItems[19];

private:
  bool m_bFilled = false;  // the edits hold the values; changes from now on are the user's
  // Checks 1 to 3 of the validation on the GSD alone.
  static int CheckGsd(float gsd);
};
