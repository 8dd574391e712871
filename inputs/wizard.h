// Wizard pages and the wizard sheet that hosts them: the same input dialog is a
// modal dialog in advanced mode and a page of the beginner wizard.
#pragma once

#include <string>
#include <vector>

#include "engine/genbase.h"
#include "inputs/controls.h"
#include "platform/core/dialog.h"

class CNewWizDialog;

// A beginner page's style: pop-up, child, disabled, border and system-menu
// bits cleared, then child, disabled and system menu set, so the page lies in
// the sheet, off until the sheet activates it.
constexpr unsigned BeginnerPageStyle(unsigned style) { return (style & 0x3777FFFFu) | 0x48080000u; }

class CNewWizPage : public CDialog {
public:
  explicit CNewWizPage(UINT templateId, CWnd* parent = nullptr);
  ~CNewWizPage() override;

  virtual BOOL OnCreatePage() { return 1; }
  virtual void OnDestroyPage() {}
  virtual BOOL OnKillActive() { return 1; }
  virtual void OnSetActive() {}
  virtual BOOL OnQueryCancel();
  virtual int OnWizardBack();
  virtual int OnWizardNext();
  virtual BOOL OnWizardFinish();
  virtual void OnReset() {}
  // Runs the page's OK; true when it took the page's values (its sequence ended
  // the page with OK).
  virtual bool AcceptPage();
  // Runs the page's OK; true when the wizard may leave the page: the OK took
  // the values, or it refused a value the user cannot change on this page (a
  // field the page disables), which would otherwise hold the user here for
  // good. A value the user can mend here keeps the page shown, as it keeps a
  // dialog open.
  bool LeavePage();

  void DoDataExchange(CDataExchange* pDX) override;
  bool OnInitDialog() override;
  // A beginner page's place as it initialises: its top-left corner 200 left
  // of the sheet's right edge and 50 above its bottom (the sheet then centres
  // the page it activates in its placeholder).
  void MoveToParentCorner();

  // Bold 16-pixel title font and white background the pages draw with.
  plat::FontSpec m_fontTitle;
  int m_brushBack = -1;

  std::string m_strDescription;
  CNewWizDialog* m_pWizard = nullptr;
  BOOL m_bCreated = 0;
  BOOL m_bActive = 0;
  UINT m_nDialogID;
  // The last refusal of the page's OK was of a value in no field the user can
  // change on the page.
  bool m_bRefusedOutOfReach = false;
};

// A page of the beginner wizard: the page's window is made a child of the
// sheet, off until the sheet activates it, before the page's own step.
template <class Page>
class CBeginnerPage : public Page {
public:
  using Page::Page;
  void PreSubclassWindow() override {
    this->SetStyle(BeginnerPageStyle(this->GetStyle()));
    Page::PreSubclassWindow();
  }
};

// The diet and drinking-water pages: the GI group and the dialog buttons are
// off, the page at the sheet's corner.
template <class Medium>
class CGiGroupOffPage : public CBeginnerPage<Medium> {
public:
  using CBeginnerPage<Medium>::CBeginnerPage;
  bool OnInitDialog() override {
    Medium::OnInitDialog();
    this->MoveToParentCorner();
    for (int id : {int(Medium::IDOK), int(Medium::IDCANCEL), int(Medium::IDC_RESET), int(Medium::IDC_GIBIO),
                   int(Medium::IDC_GIBIO_LABEL)})
      this->EnableControl(id, false);
    m_groupGiBio.SubclassDlgItem(Medium::IDC_GIBIO_GROUP, this);
    this->EnableControl(Medium::IDC_GIBIO_GROUP, false);
    return true;
  }

  CCustomGroupBox m_groupGiBio;
};

class CNewWizDialog : public CDialog {
public:
  enum { ID_WIZBACK = 12323, ID_WIZNEXT = 12324, ID_WIZFINISH = 12325, ID_RESETALL = 12326, IDC_DESCRIPTION = 1153 };

  explicit CNewWizDialog(UINT templateId, CWnd* parent = nullptr);
  ~CNewWizDialog() override;

  void AddPage(CNewWizPage* page, UINT templateId);
  void SetPlaceholderID(UINT id) { m_nPlaceholderID = id; }
  BOOL ActivatePage(CNewWizPage* page);
  BOOL DeactivatePage();

  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;
  virtual void OnWizardBack();
  virtual void OnWizardNext();
  virtual void OnWizardFinish();
  virtual void OnResetAll();

  CNewWizPage* GetActivePage() const;

  std::vector<CNewWizPage*> m_pages;  // in wizard order; not owned
  UINT m_nPlaceholderID = 0;

private:
  int IndexOf(const CNewWizPage* page) const;
  CNewWizPage* PageWithId(UINT id) const;
};
