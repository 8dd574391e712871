/*
 * Keeps the drinking-water inputs in globals shared with other files and turns them into intake
 * for each of seven age years. ReadData fills the globals from the water medium file, or from
 * built-in values when no file exists. ComputeWaterIntake rereads the file and multiplies
 * consumption by either a single concentration or a mixed one. As a dialog, CWater binds the
 * globals to its controls and recomputes the mixed concentration as the alternate edits lose or
 * gain focus. On OK it validates and writes the working file through the steps helpers. m_nFilling
 * marks the dialog's own control writes so the focus handler ignores them.
 */
#include "inputs/water.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "inputs/dialogsteps.h"
#include "inputs/gibio.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

int g_nAltWaterOption = 0;
float g_fWaterConc = 0;
float g_fFirstDrawConc = 0, g_fFlushedConc = 0, g_fFountainConc = 0;
float g_fFirstDrawPercent = 0, g_fFountainPercent = 0;
float g_fFirstDrawFraction = 0, g_fFountainFraction = 0;
float g_fWaterConsumption[7] = {};

namespace {
const char kMedium[] = "Water";
// Serves both as the default consumption and as the baseline MarkIfChanged compares each
// consumption against.
const float kBuiltInConsumption[7] = {0.2f, 0.5f, 0.52f, 0.53f, 0.55f, 0.58f, 0.59f};
const char kErrorTitle[] = "Water Data Entry Error";
const char kNoMethod[] = "No alternative method has been chosen!";

struct Info {
  int id;
  const char* title;
  const char* text;
};

const char kStandingWater[] =
    "Water that stands in the pipes picks up lead and raises the exposure. First draw is the standing water "
    "drawn first; flushed water follows it once the pipes have been run.\n\n"
    "The total consumed (100 percent) is the first draw plus the flushed water plus the fountain water.";
const char kFountains[] =
    "Electrically cooled drinking fountains may have lead-containing reservoir tanks, which matters for children "
    "in daycare and at school.\n\nFountains make no distinction between first draw and flushed water.";

// The constructor wires each entry's button to a message box. The first-draw and flushed entries
// share one text, and the fountain entries share another.
const Info kInfo[] = {
    {1064, "Water Consumption",
     "The water lead intake is the volume drunk times the lead concentration.\n\n"
     "Drinking water is tap water drunk from a glass or a fountain; water used to mix beverages or to cook "
     "belongs to the diet."},
    {1081, "Use Alternate Water Values",
     "Fountains with lead-containing reservoir tanks, and first-draw water from lead pipes or lead-soldered "
     "pipes, may raise the lead in drinking water.\n\nBy default, the model ignores these conditions."},
    {1082, "Percent of Total Consumed as First Draw", kStandingWater},
    {1083, "Concentration of Lead in First Draw", kStandingWater},
    {1085, "Concentration of Lead in Flushed", kStandingWater},
    {1087, "Percentage of Total Consumed from Fountains", kFountains},
    {1088, "Concentration of Lead in Fountain Water", kFountains},
};

using steps::AllNumbers;

}  // namespace

const int CWater::kConsumptionIds[7] = {1066, 1068, 1070, 1071, 1072, 1073, 1074};
// DoDataExchange and ValidateData address these by index, so reordering them would pair edits with
// the wrong values.
const int CWater::kAlternateIds[5] = {1077, 1076, 1078, 1079, 1080};

CWater::CWater(CWnd* parent) : CNewWizPage(IDD, parent) {
  OnClicked(IDC_YES, [this] { OnAlternateYes(); });
  OnClicked(IDC_NO, [this] { OnAlternateNo(); });
  // Both gaining and losing focus recompute the mixed concentration from the edits.
  for (int id : kAlternateIds) {
    OnNotify(id, plat::EN_SETFOCUS, [this] { OnAlternateEditFocus(); });
    OnNotify(id, plat::EN_KILLFOCUS, [this] { OnAlternateEditFocus(); });
  }
  OnClicked(IDC_GIBIO, [this] { OnGiBio(); });
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  for (const Info& info : kInfo)
    OnClicked(info.id, [&info] { plat::MessageBox(info.text, info.title, plat::MB_OK); });
  // Passing -1 means no caller concentration replaces the one read, so the dialog shows the file's
  // concentration.
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData(-1, 0));
}

CWater::~CWater() = default;

// Fractions and percents are set as matching pairs (0.5 with 50, 0.15 with 15). The dialog edits
// the percents, while ComputeWaterIntake reads the fractions.
void CWater::SetBuiltInValues() {
  g_nAltWaterOption = 0;
  g_fWaterConc = 4;
  g_fFirstDrawConc = 4;
  g_fFlushedConc = 1;
  g_fFountainConc = 10;
  g_fFirstDrawPercent = 50;
  g_fFountainPercent = 15;
  g_fFirstDrawFraction = 0.5f;
  g_fFountainFraction = 0.15f;
  std::memcpy(g_fWaterConsumption, kBuiltInConsumption, sizeof(g_fWaterConsumption));
}

float CWater::MixedConcentration(float firstDrawShare, float fountainShare) {
  // With the built-in values, shares 0.5 and 0.15 give 0.35*1 + 0.5*4 + 0.15*10 = 3.85. Shares
  // summing past 1, such as 0.8 and 0.4, drop the flushed term instead of letting it go negative.
  float s = 1.0f - firstDrawShare - fountainShare;
  if (s < 0) s = 0;
  return s * g_fFlushedConc + firstDrawShare * g_fFirstDrawConc + fountainShare * g_fFountainConc;
}

BOOL CWater::ReadData(int source, float callerConc) {
  // The option, the concentrations in water, first draw, flushed and
  // fountain water, the shares of first draw and fountain water, and the
  // consumption of the seven years.
  int option = 0;
  float v[13];
  std::string problem;
  const MediumSource from = ReadMediumFile(kWaterFile, &option, v, &problem);
  // A missing file is not an error: the built-in values are used and the read reports success.
  if (from == kNoFile) {
    SetBuiltInValues();
    return 1;
  }
  // A short or malformed file is refused rather than run on half-read values,
  // and so is a share whose percent would not be finite to write back.
  if (from == kUnreadable) {
    // g_strMessage carries the text to the caller. No global has been assigned yet, so the
    // previous values stay in place.
    g_strMessage = ReadErrorText("I/O Error: Unable to Read from Water Input File!", problem);
    return 0;
  }
  g_nAltWaterOption = option;
  g_fWaterConc = v[0];
  g_fFirstDrawConc = v[1];
  g_fFlushedConc = v[2];
  g_fFountainConc = v[3];
  g_fFirstDrawFraction = v[4];
  // The file keeps shares as fractions; the dialog's percents are derived from them, so 0.5
  // becomes 50.
  g_fFirstDrawPercent = v[4] * 100;
  g_fFountainFraction = v[5];
  g_fFountainPercent = v[5] * 100;
  // The last seven of the thirteen slots are copied as one block starting at v + 6.
  std::memcpy(g_fWaterConsumption, v + 6, sizeof(g_fWaterConsumption));
  if (source != -1 && g_nAltWaterOption == 0) g_fWaterConc = callerConc;
  return 1;
}

BOOL CWater::ComputeWaterIntake(int source, float callerConc, float intake[7]) {
  if (!ReadData(source, callerConc)) {
    plat::MessageBox("Water Data Error!");
    return 0;
  }
  // Source 0 ignores the option and uses callerConc directly. For example, 0.2 L/day at 5 µg/L
  // gives 1.0 for the first year.
  if (source == 0) {
    for (int i = 0; i < 7; ++i) intake[i] = g_fWaterConsumption[i] * callerConc;
  } else if (g_nAltWaterOption != 0) {
    // The same mix as MixedConcentration, but taken from the fractions read from the file rather
    // than the dialog's percents.
    float s = 1.0f - g_fFirstDrawFraction - g_fFountainFraction;
    if (s < 0) s = 0;
    const float mixed =
        g_fFirstDrawConc * g_fFirstDrawFraction + g_fFlushedConc * s + g_fFountainConc * g_fFountainFraction;
    for (int i = 0; i < 7; ++i) intake[i] = mixed * g_fWaterConsumption[i];
  } else {
    // With option No, g_fWaterConc is the file's value or, for a source other than -1, the
    // callerConc that ReadData put in its place.
    for (int i = 0; i < 7; ++i) intake[i] = g_fWaterConsumption[i] * g_fWaterConc;
  }
  return 1;
}

BOOL CWater::WriteTempFile() {
  // Writes two blank lines, then the option, the four concentrations, the two shares and the seven
  // consumptions, one value per line.
  return steps::WriteWorkingFile(*this, kMedium, "I/O Error: Unable to Output Water Input File!", [](std::ostream& o) {
    o << "\n\n";
    o << g_nAltWaterOption << "\n";
    o << g_fWaterConc << "\n" << g_fFirstDrawConc << "\n" << g_fFlushedConc << "\n" << g_fFountainConc << "\n";
    // The percents are divided back to fractions, so a dialog value of 50 is written as 0.5.
    o << g_fFirstDrawPercent / 100 << "\n" << g_fFountainPercent / 100 << "\n";
    for (float x : g_fWaterConsumption) o << x << "\n";
  });
}

BOOL CWater::ValidateData() {
  struct Rule {
    float value;
    bool percent;
    double comparison;
    int field;
    const char* message;
  };
  // comparison is the built-in value that MarkIfChanged compares each field against once it passes
  // its range test.
  const Rule rules[] = {
      {g_fWaterConc, false, 4, IDC_CONCENTRATION, "The lead concentration in drinking water\nmay not be less than 0.000"},
      {g_fFirstDrawConc, false, 4, kAlternateIds[1], "The concentration of lead in first draw\nmay not be less than 0.000"},
      {g_fFlushedConc, false, 1, kAlternateIds[2], "The concentration of lead in flushed\nmay not be less than 0.000"},
      {g_fFountainConc, false, 10, kAlternateIds[4], "The concentration of lead in funtain water\nmay not be less than 0.000"},
      {g_fFirstDrawPercent, true, 50, kAlternateIds[0],
       "The percent of total consumed as first draw\nmay not be greater than 100.000 or less than 0.000"},
      {g_fFountainPercent, true, 15, kAlternateIds[3],
       "The percent of total consumed from fountains\nmay not be greater than 100.000 or less than 0.000"},
  };
  for (const Rule& r : rules) {
    // The first failing rule refuses its field and stops. Fields checked before it have already
    // been marked.
    if (r.percent ? PercentOutOfRange(r.value) : r.value < 0) return Refuse(*this, r.field, r.message);
    MarkIfChanged(*this, r.value, r.comparison);
  }
  // The sum is taken in float and compared in double with a 0.00001 margin. So 85 and 15 pass,
  // while 85 and 16 refuse both percent edits.
  if (static_cast<double>(g_fFirstDrawPercent + g_fFountainPercent) - 100.0 > 0.00001)
    return Refuse(*this, {kAlternateIds[0], kAlternateIds[3]},
                  "The total percent of first draw and fountains\ncannot exceed 100.000%");
  for (int i = 0; i < 7; ++i) {
    if (g_fWaterConsumption[i] < 0)
      return Refuse(*this, kConsumptionIds[i],
                    FormatText("Water consumption may not be\nless than 0.0\nfor age range %d to %d year(s)", i, i + 1));
  }
  // Consumptions are marked only after all seven have passed their non-negative test.
  for (int i = 0; i < 7; ++i) MarkIfChanged(*this, g_fWaterConsumption[i], kBuiltInConsumption[i]);
  return 1;
}

void CWater::DoDataExchange(CDataExchange* pDX) {
  // Holding m_nFilling for the whole exchange keeps the focus notifications raised by these writes
  // from starting a recompute.
  steps::QuietFill filling(m_nFilling);
  CNewWizPage::DoDataExchange(pDX);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, kConsumptionIds[i], g_fWaterConsumption[i]);
  // IDC_NO maps to 0 and IDC_YES to 1, the values g_nAltWaterOption uses for No and Yes.
  DDX_Radio(pDX, {IDC_NO, IDC_YES}, g_nAltWaterOption);
  DDX_Text(pDX, IDC_CONCENTRATION, g_fWaterConc);
  float* const alternate[5] = {&g_fFirstDrawPercent, &g_fFirstDrawConc, &g_fFlushedConc, &g_fFountainPercent,
                               &g_fFountainConc};
  for (int i = 0; i < 5; ++i) DDX_Text(pDX, kAlternateIds[i], *alternate[i]);
}

void CWater::EnableAlternateEdits(bool alternate) {
  EnableControl(IDC_CONCENTRATION, !alternate);
  if (alternate) {
    // Put back as it is, so a disabled edit does not keep showing a selection.
    steps::QuietFill filling(m_nFilling);
    SetDlgItemText(IDC_CONCENTRATION, GetDlgItemText(IDC_CONCENTRATION));
  }
  for (int id : kAlternateIds) EnableControl(id, alternate);
}

bool CWater::OnInitDialog() {
  // The enabled state follows the option read at construction.
  EnableAlternateEdits(g_nAltWaterOption != 0);
  CNewWizPage::OnInitDialog();
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  // Focus goes to the single concentration only when that is the edit left enabled.
  if (Window() && g_nAltWaterOption == 0) Window()->SetFocus(IDC_CONCENTRATION);
  return true;
}

void CWater::OnAlternateYes() {
  g_nAltWaterOption = 1;
  EnableAlternateEdits(true);
  // A refused number stops here, so nothing typed is overwritten.
  if (!UpdateData(true)) return;
  if (g_nAltWaterOption == -1) plat::MessageBox(kNoMethod);
  // From the shares the edits show, which after an earlier edit may no longer
  // be the shares last read from the file.
  g_fWaterConc = MixedConcentration(g_fFirstDrawPercent / 100, g_fFountainPercent / 100);
  // Shows the recomputed concentration in the concentration edit, which is now disabled.
  UpdateData(false);
}

void CWater::OnAlternateNo() {
  g_nAltWaterOption = 0;
  EnableAlternateEdits(false);
}

void CWater::OnAlternateEditFocus() {
  // Returns while the dialog is filling its own controls, so its own writes don't trigger another
  // exchange.
  if (m_nFilling) return;
  // Moving between the edits says nothing about a text that is not a number
  // (the OK does) and leaves what was typed in place.
  if (!AllNumbers(*this, kConsumptionIds, 7) || !AllNumbers(*this, kAlternateIds, 5) ||
      !steps::AllNumbers(*this, {IDC_CONCENTRATION}))
    return;
  if (!UpdateData(true)) return;
  // The percents are taken as typed; 50 and 15 become shares 0.5 and 0.15.
  g_fWaterConc = MixedConcentration(g_fFirstDrawPercent / 100, g_fFountainPercent / 100);
  UpdateData(false);
}

void CWater::OnGiBio() {
  CGiBio gi;
  gi.DoModal();
}

void CWater::OnOK() {
  // A refused number stops the OK: the values typed after it would otherwise
  // be lost and a partial set written.
  const auto validate = [this] {
    if (g_nAltWaterOption == -1) plat::MessageBox(kNoMethod);
    return ValidateData() != 0;
  };
  steps::AcceptMedium(*this, *this, kErrorTitle, "Water Data", validate, [this] { return WriteTempFile() != 0; });
}

void CWater::OnReset() { steps::ResetMedium(*this, kMedium); }

void CWater::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

int CWater::OnCtlColor(int id, int type) {
  // The single concentration and the five alternate edits get the option colour. Other controls,
  // and CTLCOLOR_STATIC requests, return -1.
  const bool optionEdit = id == IDC_CONCENTRATION ||
                          std::find(std::begin(kAlternateIds), std::end(kAlternateIds), id) != std::end(kAlternateIds);
  return optionEdit && type != plat::CTLCOLOR_STATIC ? steps::kOptionColour : -1;
}

void CWater::OnHelpButton() { steps::ShowHelpTopic(4); }
