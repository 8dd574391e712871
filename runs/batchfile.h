// Choosing the batch input files (*.dat of the Input folder) for a batch run;
// a file can be fetched from elsewhere, and batch files left in the Output
// folder are first offered back to the Input folder.
#pragma once

#include <string>
#include <vector>

#include "engine/genbase.h"
#include "platform/core/dialog.h"

class CBatchFile : public CDialog, public CGenBase {
public:
  enum {
    IDD = 1190,
    IDC_AVAILABLE = 1455,
    IDC_SELECTED = 1456,
    IDC_ADD_ALL = 1457,
    IDC_ADD = 1231,
    IDC_REMOVE = 1459,
    IDC_REMOVE_ALL = 1460,
  };
  static constexpr const char* kMore = "more...";

  explicit CBatchFile(CWnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnHelpInfo(int id) override;
  void OnOK() override;

  void RecoverInputsFromOutputFolder(const char* pattern);
  void FillAvailableList();
  void OnAddAll();
  void OnAdd();
  void OnRemove();
  void OnRemoveAll();
  void OnDblclkAvailable();

  // The two lists' entries in their order (the available list ends with "more...").
  std::vector<std::string> m_lstAvailable;
  std::vector<std::string> m_lstSelected;

private:
  // The chosen entry of a list, -1 when none.
  int CurSel(int id, const std::vector<std::string>& list) const;
  void ShowLists(int availableSel, int selectedSel);
  bool InLists(const std::string& name) const;

  int m_nAvailableSel = -1;
  int m_nSelectedSel = -1;
};
