/*
 * Implements a wizard that owns an ordered list of pages, creates each page on its first
 * activation, and moves between pages with Back, Next and Finish. A page's OnWizardBack or
 * OnWizardNext returns -1 to stay, 0 to go to its neighbour, or a template id to jump to that
 * page. A page accepts by running its own OnOK and checking the modal result. ActivatePage sets
 * m_bActive only after DeactivatePage has cleared it on the page that held it. Finish, Reset All,
 * Cancel and destroy each visit only pages already created.
 */
#include "inputs/wizard.h"

CNewWizPage::CNewWizPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_nDialogID(templateId) {}

CNewWizPage::~CNewWizPage() = default;

BOOL CNewWizPage::OnQueryCancel() {
  OnCancel();
  if (HasWindow()) DestroyWindow();
  return 1;
}

bool CNewWizPage::AcceptPage() {
  // Resetting to -1 first means a result left over from an earlier pass cannot count as
  // acceptance.
  m_nModalResult = -1;
  OnOK();
  return m_nModalResult == IDOK;
}

bool CNewWizPage::LeavePage() {
  m_bRefusedOutOfReach = false;
  // The flag is cleared first, so only a refusal during this OnOK that sets it lets the page be
  // left anyway.
  return AcceptPage() || m_bRefusedOutOfReach;
}

// 0 asks the wizard for the neighbouring page; -1 keeps this page.
int CNewWizPage::OnWizardBack() { return LeavePage() ? 0 : -1; }

int CNewWizPage::OnWizardNext() { return LeavePage() ? 0 : -1; }

BOOL CNewWizPage::OnWizardFinish() {
  if (!LeavePage()) return 0;
  if (HasWindow()) DestroyWindow();
  return 1;
}

void CNewWizPage::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

void CNewWizPage::MoveToParentCorner() {
  if (!m_pWizard || !m_pWizard->Window() || !Window()) return;
  const plat::Rect parent = m_pWizard->Window()->GetWindowRect();
  Window()->MoveWindow(parent.right - 200, parent.bottom - 50);
}

bool CNewWizPage::OnInitDialog() {
  CDialog::OnInitDialog();
  m_fontTitle = plat::FontSpec{-16, 700, "MS Sans Serif"};
  m_brushBack = 0xFFFFFF;
  return true;
}

CNewWizDialog::CNewWizDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  OnClicked(ID_WIZBACK, [this] { OnWizardBack(); });
  OnClicked(ID_WIZNEXT, [this] { OnWizardNext(); });
  OnClicked(ID_WIZFINISH, [this] { OnWizardFinish(); });
  OnClicked(ID_RESETALL, [this] { OnResetAll(); });
}

CNewWizDialog::~CNewWizDialog() = default;

void CNewWizDialog::AddPage(CNewWizPage* page, UINT templateId) {
  page->m_nDialogID = templateId;
  m_pages.push_back(page);
}

int CNewWizDialog::IndexOf(const CNewWizPage* page) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return static_cast<int>(i);
  return -1;
}

CNewWizPage* CNewWizDialog::PageWithId(UINT id) const {
  for (CNewWizPage* p : m_pages)
    if (p->m_nDialogID == id) return p;
  return nullptr;
}

CNewWizPage* CNewWizDialog::GetActivePage() const {
  for (CNewWizPage* p : m_pages)
    if (p->m_bActive) return p;
  return nullptr;
}

BOOL CNewWizDialog::ActivatePage(CNewWizPage* page) {
  if (!page->m_bCreated) {
    page->m_pWizard = this;  // the page's parent window while it initialises
    // The page is created only once; m_bCreated guards later visits and the Finish, Reset All,
    // Cancel and destroy loops.
    if (!page->Create(page->m_nDialogID, this)) return 0;
    page->m_bCreated = 1;
    if (!page->OnCreatePage()) return 0;
  }
  // The new page is created before the old one is asked to leave. If the old page refuses, the new
  // page stays created but is not activated.
  if (!DeactivatePage()) return 0;

  if (Window() && page->Window()) {
    const plat::Rect holder = Window()->GetControlRect(static_cast<int>(m_nPlaceholderID));
    const plat::Rect size = page->Window()->GetWindowRect();
    // Centres the page in the placeholder. For example, a holder 300 wide at left 10 and a page
    // 200 wide give x = 10 + 50 = 60.
    page->Window()->MoveWindow(holder.left + (holder.Width() - size.Width()) / 2,
                               holder.top + (holder.Height() - size.Height()) / 2);
    page->EnableWindow(true);
  }
  SetDlgItemText(IDC_DESCRIPTION, page->m_strDescription);
  if (page->Window()) page->Window()->ShowWindow(true);
  page->OnSetActive();
  page->m_bActive = 1;
  return 1;
}

BOOL CNewWizDialog::DeactivatePage() {
  CNewWizPage* active = GetActivePage();
  if (!active) return 1;
  if (!active->OnKillActive()) return 0;
  if (active->Window()) active->Window()->ShowWindow(false);
  active->m_bActive = 0;
  return 1;
}

bool CNewWizDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Any page already marked active is deactivated before the first page is shown.
  if (!DeactivatePage()) return true;
  EnableControl(ID_WIZBACK, false);
  // With fewer than two pages, Finish is enabled from the start and Next is disabled.
  if (m_pages.size() < 2) {
    EnableControl(ID_WIZFINISH, true);
    EnableControl(ID_WIZNEXT, false);
  } else {
    EnableControl(ID_WIZNEXT, true);
  }
  if (!m_pages.empty()) ActivatePage(m_pages.front());
  return true;
}

void CNewWizDialog::OnWizardBack() {
  CNewWizPage* active = GetActivePage();
  if (!active) return;
  const int r = active->OnWizardBack();
  if (r == -1) return;
  CNewWizPage* target = nullptr;
  // A non-zero result is a template id; an id that no page has leaves the wizard where it is.
  if (r != 0) {
    target = PageWithId(static_cast<UINT>(r));
  } else {
    const int i = IndexOf(active);
    if (i > 0) target = m_pages[static_cast<size_t>(i - 1)];
  }
  if (!target || !ActivatePage(target)) return;
  if (target == m_pages.front()) EnableControl(ID_WIZBACK, false);
  EnableControl(ID_WIZNEXT, true);
}

void CNewWizDialog::OnWizardNext() {
  CNewWizPage* active = GetActivePage();
  if (!active) return;
  const int r = active->OnWizardNext();
  if (r == -1) return;
  CNewWizPage* target = nullptr;
  if (r != 0) {
    target = PageWithId(static_cast<UINT>(r));
  } else {
    const int i = IndexOf(active);
    if (i >= 0 && i + 1 < static_cast<int>(m_pages.size())) target = m_pages[static_cast<size_t>(i + 1)];
  }
  if (!target || !ActivatePage(target)) return;
  // Reaching the last page swaps Next for Finish; any forward step makes Back available.
  if (target == m_pages.back()) {
    EnableControl(ID_WIZNEXT, false);
    EnableControl(ID_WIZFINISH, true);
  }
  EnableControl(ID_WIZBACK, true);
}

void CNewWizDialog::OnWizardFinish() {
  CNewWizPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return;
  // Each created page accepts itself and closes its window. The first refusal stops the loop,
  // leaving the pages before it already closed.
  for (CNewWizPage* p : m_pages)
    if (p->m_bCreated && !p->OnWizardFinish()) return;
  UpdateData(true);
  EndDialog(ID_WIZFINISH);
}

void CNewWizDialog::OnResetAll() {
  for (CNewWizPage* p : m_pages)
    if (p->m_bCreated) p->OnReset();
}

void CNewWizDialog::OnCancel() {
  for (CNewWizPage* p : m_pages)
    if (p->m_bCreated && !p->OnQueryCancel()) return;
  EndDialog(IDCANCEL);
}

void CNewWizDialog::OnDestroy() {
  for (CNewWizPage* p : m_pages) {
    // Only pages whose OnKillActive agrees are torn down and marked as not created.
    if (p->m_bCreated && p->OnKillActive()) {
      p->OnDestroyPage();
      p->DestroyWindow();
      p->m_bCreated = 0;
    }
  }
}
