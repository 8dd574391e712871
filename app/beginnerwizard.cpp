/*
 * Builds the beginner wizard and runs its calculation choice. The hidden host (CBeginnerWizzard)
 * creates the sheet (CMasterDlg) as a modeless child and passes it the frame pointer and the
 * address of its restart flag; the sheet builds the pages, gives each its panel text and adds them
 * in order. ShowWizard hides the frame's bars and then shows the sheet, while cancel and finish
 * give the bars back. The calculate page's OK opens a modal risk run or soil PRG search beside the
 * sheet's text panel.
 */
#include "app/beginnerwizard.h"

#include "app/startupdialogs.h"

#include "engine/appshell.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "runs/findsoilconc.h"
#include "runs/runmodelbeginner.h"

namespace {

// "\r\n\r\n", then each paragraph after "\r\n", with "\r\n" between them.
std::string PanelText(std::initializer_list<const char*> paragraphs) {
  // The result opens with a blank line, and each paragraph is preceded by one: {"A","B"} gives
  // "\r\n\r\n\r\nA\r\n\r\nB", so paragraphs are separated by an empty line.
  std::string text = "\r\n\r\n";
  bool first = true;
  for (const char* p : paragraphs) {
    if (!first) text += "\r\n";
    text += "\r\n";
    text += p;
    first = false;
  }
  return text;
}

const char kGuide[] = "Consult the VARDO Model User Guide for more detailed information.";
const char kNotChanged[] = "Ingestion rates are not typically changed unless site-specific information is available.";

}  // namespace

void CCalculateBeginner::DoDataExchange(CDataExchange* pDX) {
  CNewWizPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RISK, m_btnRisk);
}

bool CCalculateBeginner::OnInitDialog() {
  CNewWizPage::OnInitDialog();
  // Risk is checked among the IDC_RISK..IDC_PRG group, so an untouched page runs the risk
  // calculation.
  CheckRadioButton(IDC_RISK, IDC_PRG, IDC_RISK);
  return true;
}

void CCalculateBeginner::OnOK() {
  // The run dialog sits over the sheet, right of its text panel.
  plat::Rect rect{};
  // Without a sheet window the rect stays all zero, and the run or search dialog gets zero
  // coordinates.
  if (m_pSheet->Window()) {
    const plat::Rect sheet = m_pSheet->Window()->GetWindowRect();
    const plat::Rect panel = m_pSheet->Window()->GetControlRect(CNewWizDialog::IDC_DESCRIPTION);
    // The left edge adds the panel's left and right offsets to the sheet's left: a sheet at 100
    // with a panel from 10 to 200 puts the dialog's left at 310.
    rect = plat::Rect{sheet.left + panel.left + panel.right, sheet.top, sheet.right, sheet.bottom};
  }
  if (m_btnRisk.GetCheck()) {
    m_pSheet->SetPanelText(PanelText({"If users choose Calculate Risk this screen is first.",
                                      "Users have the option to name the output file and format the output file to "
                                      "be input into a spreadsheet.",
                                      kGuide}));
    // The risk run gets the sheet and frame pointers; the PRG search below is given neither.
    CRunModelBeginner run(rect.left, rect.top, rect.right, rect.bottom);
    run.m_pSheet = m_pSheet;
    run.m_pMainFrame = m_pMainFrame;
    run.DoModal();
    return;
  }
  m_pSheet->SetPanelText(PanelText(
      {"When calculating PRG, specify the age group for the receptor population (typically 0-84 months or 6-84 "
       "months). Users must then specify cutoff, GSD and percent exceedence.",
       "The defaults shown will calculate a soil PRG that meets the ZAQ risk reduction goal for the media exposures "
       "set by the user.",
       "Depending on the values enter, calculating PRG may take a few moments.", kGuide}));
  FindSoilConcBeginner search(rect.left, rect.top, rect.right, rect.bottom);
  search.DoModal();
}

CMasterDlg::CMasterDlg(int* restartFlag, CWnd* parent) : CNewWizDialog(IDD, parent), m_pRestartFlag(restartFlag) {}

CMasterDlg::~CMasterDlg() = default;

bool CMasterDlg::OnInitDialog() {
  m_pBlankPage = std::make_unique<CBlankDialog>();
  m_pSoilPage = std::make_unique<CSoil2Beginner>(this, CSoil2Beginner::kOutdoorSoilPage);
  m_pDustPage = std::make_unique<CSoil2Beginner>(this, CSoil2Beginner::kIndoorDustPage);
  m_pAirPage = std::make_unique<CAirBeginner>();
  m_pWaterPage = std::make_unique<CWaterBeginner>();
  m_pDietPage = std::make_unique<CDietBeginner>();
  m_pGiBioPage = std::make_unique<CGiBioBeginner>();
  m_pCalculatePage = std::make_unique<CCalculateBeginner>(this);
  // The frame pointer must already be on the sheet here; the host sets it before creating the
  // sheet.
  m_pCalculatePage->m_pMainFrame = m_pMainFrame;

  // The link under the text panel: the bioavailability guidance, shown only
  // with the GI page, whose text points to it.
  SetDlgItemText(IDC_LINK, kBioGuidanceSite);
  // The link starts hidden, but only when subclassing succeeds; ShowGuidanceLink shows it again
  // for the GI page.
  if (m_link.SubclassDlgItem(IDC_LINK, this)) ShowControl(IDC_LINK, false);

  m_pSoilPage->m_strDescription = PanelText(
      {"Enter outdoor soil lead concentration in the highlighted window.  A site-specific soil lead concentration "
       "must be entered to calculate risk using the VARDO Model.",
       "Arithmetic mean soil lead concentration is typically used.",
       "Constant value option is used unless the exposure point concentration differs for a specific age range.",
       kNotChanged, kGuide});
  m_pDustPage->m_strDescription = PanelText(
      {"By default, the VARDO uses a constant indoor dust lead concentration of 150 \xB5g/g; Multi Source Analysis "
       "may be chosen instead. Select set for "
       "additional information about Multi Source Analysis.",
       "Users can choose to enter indoor dust lead concentration if site-specific data are available. Constant value "
       "option is used unless the concentration differs for a specific age range.",
       kNotChanged, kGuide});
  m_pAirPage->m_strDescription = PanelText(
      {"By default, the VARDO uses 0.1 \xB5g/m\xB3 as an outdoor air lead concentration. This default value may be "
       "replaced if site-specific information is available. Constant value option is used unless the concentration "
       "differs for a specific age range.",
       "The other inputs on this window are not typically changed unless site-specific information is available "
       "about these variables.",
       kGuide});
  m_pDietPage->m_strDescription = PanelText(
      {"By default the model assumes alternate dietary input will not be used.",
       "The model also provides default age-specific dietary lead intakes, based on an analysis of food lead "
       "concentration data and food consumption information from two national agencies. These defaults may be "
       "replaced if site-specific information is available.",
       "The alternate diet menu may be used if users have site-specific information for the other inputs within "
       "this window.",
       kGuide});
  m_pWaterPage->m_strDescription = PanelText(
      {"By default the model assumes alternate water input will not be used.  The water lead exposure point "
       "concentration is based on the default 4 \xB5g/L. This default value may be replaced if site-specific "
       "information is available. Constant value option is used unless the concentration differs for a specific "
       "age range.",
       "The alternate water input menu may be selected if users have site-specific information for the other inputs "
       "within this window.",
       kNotChanged, kGuide});
  m_pGiBioPage->m_strDescription =
      PanelText({"Bioavailability information may be entered for each of the exposure media. The values shown in the "
                 "model are absolute bioavailability values.",
                 "The other inputs on this window are not typically changed.",
                 "Consult the VARDO Model User Guide and Bioavailability guidance and URL below for more detailed "
                 "information."});
  m_pCalculatePage->m_strDescription = PanelText(
      {"At this point, users have the option to calculate risk or to use the information entered to calculate a soil "
       "PRG. PRGs for other media may be calculated using the menus available on the VARDO toolbar.",
       kGuide});

  // The order of AddPage is the order of the wizard's steps; soil and dust share one template and
  // differ only in the mode given to their constructors.
  AddPage(m_pBlankPage.get(), CBlankDialog::IDD);
  AddPage(m_pSoilPage.get(), 156);
  AddPage(m_pDustPage.get(), 156);
  AddPage(m_pAirPage.get(), 101);
  AddPage(m_pDietPage.get(), 103);
  AddPage(m_pWaterPage.get(), 104);
  AddPage(m_pGiBioPage.get(), 108);
  AddPage(m_pCalculatePage.get(), CCalculateBeginner::IDD);

  CenterWindow();
  SetPlaceholderID(IDC_PLACEHOLDER);
  // Pages and placeholder are set before the base class initializes, which lays the pages out in
  // that placeholder.
  return CNewWizDialog::OnInitDialog();
}

void CMasterDlg::RestoreFrame() {
  if (!m_pMainFrame) return;
  m_pMainFrame->ShowControlBars(true);
  m_pMainFrame->ShowMinimized();
  m_pMainFrame->Restore();
}

void CMasterDlg::OnCancel() {
  // The frame is restored before the base cancel closes the sheet.
  RestoreFrame();
  CNewWizDialog::OnCancel();
}

void CMasterDlg::OnFinish() {
  // Here the sheet's finish runs first and the frame comes back afterwards.
  CNewWizDialog::OnWizardFinish();
  RestoreFrame();
}

void CMasterDlg::OnWizardBack() {
  CNewWizDialog::OnWizardBack();
  // Navigation changes the active page, so the link's visibility is recomputed after the base
  // moves.
  ShowGuidanceLink();
}

void CMasterDlg::OnWizardNext() {
  CNewWizDialog::OnWizardNext();
  ShowGuidanceLink();
}

void CMasterDlg::ShowGuidanceLink() {
  // The null check covers a call before the pages have been built.
  ShowControl(IDC_LINK, m_pGiBioPage && GetActivePage() == m_pGiBioPage.get());
}

void CMasterDlg::OnResetAll() {
  CNewWizDialog::OnResetAll();
  // The flag is the host's m_nRestart; the 3 is the same end code the blank page's reset uses.
  if (m_pRestartFlag) *m_pRestartFlag = 1;
  EndDialog(3);
}

CBeginnerWizzard::~CBeginnerWizzard() {
  // The sheet's window is destroyed before its object is freed, and the global pointer is cleared
  // only if it still names this host.
  OnDestroy();
  m_pMasterDlg.reset();
  if (g_pSplashWizard == this) g_pSplashWizard = nullptr;  // the start-up dialogs find no host then
}

void CBeginnerWizzard::OnDestroy() {
  // The sheet's window (and its pages') go before the host's, which holds it.
  if (m_pMasterDlg) m_pMasterDlg->DestroyWindow();
}

bool CBeginnerWizzard::CreateHost() { return CreateModeless(nullptr); }

bool CBeginnerWizzard::OnInitDialog() {
  // The sheet is given the address of m_nRestart, so a reset from it is seen by the host.
  m_pMasterDlg = std::make_unique<CMasterDlg>(&m_nRestart, this);
  m_pMasterDlg->m_pMainFrame = m_pMainFrame;
  m_pMasterDlg->CreateModeless(this);
  // Returning false leaves the host without focus; it stays hidden.
  return false;
}

bool CBeginnerWizzard::ShowWizard() {
  // The lambda holds only a weak reference to m_alive: if the host is destroyed before the frame's
  // restore runs the callback, the pointer has expired and the sheet is not touched.
  const std::weak_ptr<int> alive = m_alive;
  const auto showSheet = [this, alive] {
    if (!alive.expired() && m_pMasterDlg && m_pMasterDlg->Window()) m_pMasterDlg->Window()->ShowWindow(true);
  };
  // Without a frame there is nothing to restore, so the sheet shows at once.
  if (!m_pMainFrame) {
    showSheet();
    return true;
  }
  m_pMainFrame->ShowControlBars(false);
  m_pMainFrame->ShowMinimized();
  m_pMainFrame->Restore();
  // The sheet comes last, so the frame's restore cannot take the activation from it.
  m_pMainFrame->AfterRestore(showSheet);
  return true;
}
