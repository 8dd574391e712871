/*
 * Keeps the diet inputs in globals that the rest of the program shares, reads them from the medium
 * file, checks them and writes them back, and turns them into the seven daily lead intakes. The
 * constructor reads first, and a failed read is shown then and there; the dialog exchanges the
 * globals with its edits, and OK runs the shared accept steps, which call ValidateData and then
 * WriteTempFile. Each share is kept twice: as the fraction that was read and that GetDietIntake
 * uses, and as the percent the dialog shows and checks. SetPercentsFromFractions links the two
 * after a read, and WriteTempFile writes each percent divided by 100 back as a fraction.
 */
#include "inputs/diet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "inputs/dialogsteps.h"
#include "inputs/gibio.h"
#include "inputs/mediumfile.h"
#include "platform/core/services.h"

int g_nAltDietOption = 0;
float g_fHomeFruitConc = 0, g_fHomeVegConc = 0, g_fFishConc = 0, g_fGameConc = 0;
float g_fHomeFruitPercent = 0, g_fHomeVegPercent = 0, g_fFishPercent = 0, g_fGamePercent = 0;
float g_fHomeFruitFraction = 0, g_fHomeVegFraction = 0, g_fFishFraction = 0, g_fGameFraction = 0;
// Indexed by age year, from 0 (0 to 1 year) to 6.
float g_fDietIntake[7] = {};

namespace {
const char kMedium[] = "Diet";
// Used when there is no file, and the reference for IntakesAreBuiltIn and for MarkIfChanged on
// each intake.
const float kBuiltInIntake[7] = {2.26f, 1.96f, 2.13f, 2.04f, 1.95f, 2.05f, 2.22f};

// Per age year: K1 meat neither fished nor hunted, K2 constant, K3 and K4
// vegetables not home grown, K5 and K6 fruit not home grown, K7 to K9 daily
// grams of fruit, vegetables and meat.
const float kAltDiet[7][9] = {
    {0.15484883f, 1.8764317f, 0.020589983f, 0.31718194f, 0.13207382f, 0.1562956f, 46.3311f, 38.19294f, 34.823f},
    {0.28626776f, 3.867992f, 0.02261972f, 0.48010245f, 0.11221787f, 0.26112518f, 69.0338f, 56.074738f, 64.377f},
    {0.35534343f, 3.8808553f, 0.02729481f, 0.55464053f, 0.12205647f, 0.27249455f, 72.421906f, 65.01689f, 79.911f},
    {0.39037484f, 3.8931742f, 0.034643214f, 0.58905905f, 0.14744177f, 0.32575473f, 86.6951f, 70.20017f, 87.789f},
    {0.4377593f, 4.014015f, 0.031895462f, 0.6774714f, 0.16145752f, 0.32155606f, 86.8065f, 79.12222f, 98.445f},
    {0.4395113f, 4.3519945f, 0.03995184f, 0.69035155f, 0.18624443f, 0.32901657f, 90.44501f, 82.13981f, 98.839f},
    {0.44542104f, 4.2901735f, 0.036209945f, 0.6483752f, 0.15783474f, 0.3750161f, 98.8863f, 76.87872f, 100.168f},
};
const char kErrorTitle[] = "Dietary Data Entry Error";

struct Info {
  int id;
  const char* title;
  const char* text;
};

// Each entry is bound to one info button; its lambda captures a reference to this static entry,
// which lives for the whole run.
const Info kInfo[] = {
    {1034, "Dietary Lead Intake",
     "Food exposure is based on surveys, made every quarter, of the lead in a typical diet.\n\n"
     "Change the intake of an age range only when site-specific information on the lead in the diet is "
     "available."},
    {1054, "Use Alternate Dietary Values",
     "Consumption patterns or lead concentrations may differ from the typical diet where people eat home-grown "
     "fruit and vegetables, or fish and game that they catch or hunt themselves.\n\n"
     "Choose Yes to enter those values."},
    {1056, "Home Grown Fruits",
     "Enter the lead concentration of home-grown fruit and the share of all fruit eaten that is home grown.\n\n"
     "National surveys put the typical home-grown share of fruit at a few percent."},
    {1057, "Home Grown Vegetables",
     "Enter the lead concentration of home-grown vegetables and the share of all vegetables eaten that is home "
     "grown.\n\nNational surveys put the typical home-grown share of vegetables at several percent."},
    {1058, "Fish from Fishing",
     "Children of anglers may eat fish from local waters every day. Enter its lead concentration and its share "
     "of all meat; fish takes the place of other meat."},
    {1065, "Game Animals from Hunting",
     "Children of hunters may eat game every day. Enter its lead concentration and its share of all meat; game "
     "takes the place of other meat."},
    {1067, "Ethnic Preferences", "This option is not available at this time."},
    {1069, "Regional Preferences", "This option is not available at this time."},
};

// Shown when Yes is chosen while some intake differs from its built-in value.
const char kAlternateWarning[] =
    "In general, alternate dietary data should not be used in combination with changes to default age-specific "
    "lead intake data.\n\n"
    "The total dietary intake is right only when the changed age-specific intakes reflect changes of the lead "
    "concentration in food, not changes of consumption. Many site-specific intakes can instead be entered "
    "through the Alternate Source Data menu item; the help pages describe how to use it.\n\n"
    "Do you wish to continue?";

using steps::AllNumbers;

}  // namespace

const int CDiet::kIntakeIds[7] = {1039, 1041, 1042, 1043, 1044, 1045, 1046};
// Even slots are concentrations and odd slots are percents, for fruit, vegetables, fish and game;
// DoDataExchange's pointer array and the indices in ValidateData depend on this order.
const int CDiet::kAlternateIds[8] = {1047, 1048, 1049, 1059, 1050, 1060, 1051, 1061};

CDiet::CDiet(CWnd* parent) : CNewWizPage(IDD, parent) {
  OnClicked(IDC_YES, [this] { OnAlternateYes(); });
  OnClicked(IDC_NO, [this] { OnAlternateNo(); });
  for (int id : kIntakeIds) OnNotify(id, plat::EN_CHANGE, [this] { OnChangeIntake(); });
  OnClicked(IDC_GIBIO, [this] { OnGiBio(); });
  OnClicked(IDC_RESET, [this] { OnReset(); });
  OnClicked(IDC_HELP_BUTTON, [this] { OnHelpButton(); });
  for (const Info& info : kInfo)
    OnClicked(info.id, [&info] { plat::MessageBox(info.text, info.title, plat::MB_OK); });
  // Source -1 keeps the file's own intakes. Only after a good read are the percents derived for
  // the edits: fraction 0.05 becomes 5.
  m_bReadOk = steps::AfterOpeningRead(*this, ReadData(-1, nullptr));
  if (m_bReadOk) SetPercentsFromFractions();
}

CDiet::~CDiet() = default;

// Option 0 (No) with every alternate value at 0, so GetDietIntake returns the seven built-in
// intakes unchanged.
void CDiet::SetBuiltInValues() {
  std::memcpy(g_fDietIntake, kBuiltInIntake, sizeof(g_fDietIntake));
  g_nAltDietOption = 0;
  g_fHomeFruitConc = g_fHomeVegConc = g_fFishConc = g_fGameConc = 0;
  g_fHomeFruitFraction = g_fHomeVegFraction = g_fFishFraction = g_fGameFraction = 0;
  g_fHomeFruitPercent = g_fHomeVegPercent = g_fFishPercent = g_fGamePercent = 0;
}

void CDiet::SetPercentsFromFractions() {
  g_fHomeFruitPercent = g_fHomeFruitFraction * 100;
  g_fHomeVegPercent = g_fHomeVegFraction * 100;
  g_fFishPercent = g_fFishFraction * 100;
  g_fGamePercent = g_fGameFraction * 100;
}

// An exact float comparison: typing 2.260 reads back as the same float as 2.26f and counts as
// built-in, while any other difference, however small, does not.
bool CDiet::IntakesAreBuiltIn() {
  for (int i = 0; i < 7; ++i)
    if (g_fDietIntake[i] != kBuiltInIntake[i]) return false;
  return true;
}

BOOL CDiet::ReadData(int source, const float* callerDiet) {
  // The option, then the concentrations of home-grown fruit and vegetables,
  // fish and game, the shares of fish, vegetables, fruit and game, and the
  // intakes of the seven years.
  int option = 0;
  float v[15];
  std::string problem;
  const MediumSource from = ReadMediumFile(kDietFile, &option, v, &problem);
  // A missing file is not a failure. The built-in values apply, and callerDiet is ignored on this
  // path.
  if (from == kNoFile) {
    SetBuiltInValues();
    return 1;
  }
  // A short or malformed file is refused, and so is a share whose percent
  // would not be finite to write back.
  if (from == kUnreadable) {
    plat::MessageBox(ReadErrorText("I/O Error: \n\tUnable Read from Diet Input File!", problem));
    return 0;
  }
  // The file keeps the shares in the order fish, vegetables, fruit, game, which is not the order
  // of the concentrations.
  g_nAltDietOption = option;
  g_fHomeFruitConc = v[0];
  g_fHomeVegConc = v[1];
  g_fFishConc = v[2];
  g_fGameConc = v[3];
  g_fFishFraction = v[4];
  g_fHomeVegFraction = v[5];
  g_fHomeFruitFraction = v[6];
  g_fGameFraction = v[7];
  // Source -1 or a null callerDiet keeps the file's seven intakes (v[8] to v[14]); otherwise the
  // caller's intakes replace them, and every other value still comes from the file.
  std::memcpy(g_fDietIntake, source == -1 || callerDiet == nullptr ? v + 8 : callerDiet, sizeof(g_fDietIntake));
  return 1;
}

BOOL CDiet::GetDietIntake(int source, const float* callerDiet, float intake[7]) {
  if (!ReadData(source, callerDiet)) {
    plat::MessageBox("Diet Data Error!");
    return 0;
  }
  // No alternate diet, or source 0, returns the plain intakes.
  if (g_nAltDietOption == 0 || source == 0) {
    std::memcpy(intake, g_fDietIntake, sizeof(g_fDietIntake));
    return 1;
  }
  // A share of 0 or less counts as no home growing, giving a factor of 1. A vegetable fraction of
  // 0.1 gives 0.9, which scales the bought-vegetable terms K3 and K4.
  const float v = g_fHomeVegFraction <= 0 ? 1.0f : 1.0f - g_fHomeVegFraction;
  const float f = g_fHomeFruitFraction <= 0 ? 1.0f : 1.0f - g_fHomeFruitFraction;
  // Fish 0.7 and game 0.5 would give -0.2; the clamp to 0 keeps bought meat from counting
  // negatively.
  float m = 1.0f - g_fFishFraction - g_fGameFraction;
  if (m < 0) m = 0;
  for (int i = 0; i < 7; ++i) {
    const float* K = kAltDiet[i];
    // Per year: bought meat, the constant, bought vegetables, and bought fruit. Then each
    // home-sourced share times that year's grams of its food group times its concentration. Fish
    // and game both use the meat grams in K[8].
    intake[i] = m * K[0] + K[1] + v * K[2] + v * K[3] + f * K[4] + f * K[5] +
                g_fHomeFruitFraction * K[6] * g_fHomeFruitConc + g_fHomeVegFraction * K[7] * g_fHomeVegConc +
                g_fFishFraction * K[8] * g_fFishConc + g_fGameFraction * K[8] * g_fGameConc;
  }
  return 1;
}

BOOL CDiet::WriteTempFile() {
  return steps::WriteWorkingFile(*this, kMedium, "I/O Error: \n\tUnable Write to Diet Input File!",
                                 [](std::ostream& o) {
                                   // After the three blank lines come the option, the four
                                   // concentrations, then the fish, vegetable, fruit and game
                                   // shares as fractions, then the seven intakes, matching the
                                   // order ReadData assigns.
                                   o << "\n\n\n";
                                   o << g_nAltDietOption << "\n";
                                   o << g_fHomeFruitConc << "\n" << g_fHomeVegConc << "\n" << g_fFishConc << "\n"
                                     << g_fGameConc << "\n";
                                   o << g_fFishPercent / 100 << "\n" << g_fHomeVegPercent / 100 << "\n"
                                     << g_fHomeFruitPercent / 100 << "\n" << g_fGamePercent / 100 << "\n";
                                   for (float x : g_fDietIntake) o << x << "\n";
                                 });
}

// The checks run in order and stop at the first refusal, which names the fields the focus can go
// to. Each value that passes goes to MarkIfChanged with its built-in value, which is 0 for every
// alternate entry.
BOOL CDiet::ValidateData() {
  // -1 means neither radio button is chosen; the focus goes to No, the first field named.
  if (g_nAltDietOption == -1) return Refuse(*this, {IDC_NO, IDC_YES}, "No alternative dietary method has been chosen!");
  struct Rule {
    float value;
    bool percent;
    int field;
    const char* message;
  };
  const Rule rules[] = {
      {g_fHomeFruitConc, false, kAlternateIds[0], "Lead concentration for home grown fruits\nmay not be negative"},
      {g_fHomeVegConc, false, kAlternateIds[2], "Lead concentration for home grown vegetables \nmay not be negative"},
      {g_fFishConc, false, kAlternateIds[4], "Lead concentration for fish from fishing\nmay not be negative"},
      {g_fGameConc, false, kAlternateIds[6], "Lead concentration for game animals from hunting\nmay not be negative"},
      {g_fHomeFruitPercent, true, kAlternateIds[1],
       "Percent for home grown fruits\nmay not be greater than 100.000 or less than 0.000"},
      {g_fHomeVegPercent, true, kAlternateIds[3],
       "Percent for home grown vegetables\nmay not be greater than 100.000 or less than 0.000"},
      {g_fFishPercent, true, kAlternateIds[5],
       "Percent for fish from fishing\nmay not be greater than 100.000 or less than 0.000"},
  };
  for (const Rule& r : rules) {
    if (r.percent ? PercentOutOfRange(r.value) : r.value < 0) return Refuse(*this, r.field, r.message);
    MarkIfChanged(*this, r.value, 0);
  }
  // Game is checked on its own so that its message can carry the value: 120 shows
  // "userGameFracPercent = 120.000".
  if (PercentOutOfRange(g_fGamePercent))
    return Refuse(*this, kAlternateIds[7],
                  FormatText("userGameFracPercent = %.3f\nPercent for game animals from hunting\nmay not be greater "
                             "than 100.000 or less than 0.000\n",
                             static_cast<double>(g_fGamePercent)));
  MarkIfChanged(*this, g_fGamePercent, 0);
  // The sum is taken in double with a small tolerance. Fish 60 with game 40.000004 passes; 60 with
  // 40.1 is refused, and both edits are named.
  if (static_cast<double>(g_fFishPercent + g_fGamePercent) - 100.0 > 0.00001)
    return Refuse(*this, {kAlternateIds[5], kAlternateIds[7]},
                  "Total Percent (%) for fish and game animals\nmay not be greater than 100.000");
  for (int i = 0; i < 7; ++i) {
    if (g_fDietIntake[i] < 0)
      return Refuse(*this, kIntakeIds[i], FormatText("Negative dietary intake for age range\n\t%d to %d year(s)", i, i + 1));
  }
  for (int i = 0; i < 7; ++i) MarkIfChanged(*this, g_fDietIntake[i], kBuiltInIntake[i]);
  return 1;
}

void CDiet::DoDataExchange(CDataExchange* pDX) {
  // Raises m_nFilling for the whole exchange, so the EN_CHANGE notifications that writing the
  // edits causes return early in OnChangeIntake. The counter allows nesting when OnChangeIntake's
  // own UpdateData runs this exchange.
  steps::QuietFill filling(m_nFilling);
  CNewWizPage::DoDataExchange(pDX);
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, kIntakeIds[i], g_fDietIntake[i]);
  DDX_Radio(pDX, {IDC_NO, IDC_YES}, g_nAltDietOption);
  // The same order as kAlternateIds, so element i pairs with edit i.
  float* const alternate[8] = {&g_fHomeFruitConc, &g_fHomeFruitPercent, &g_fHomeVegConc, &g_fHomeVegPercent,
                               &g_fFishConc,      &g_fFishPercent,      &g_fGameConc,    &g_fGamePercent};
  for (int i = 0; i < 8; ++i) DDX_Text(pDX, kAlternateIds[i], *alternate[i]);
}

void CDiet::EnableAlternateEdits(bool enable) {
  for (int id : kAlternateIds) EnableControl(id, enable);
}

bool CDiet::OnInitDialog() {
  // Runs before the base initialization; an option of 1 or -1 leaves the edits enabled, and 0
  // disables them.
  EnableAlternateEdits(g_nAltDietOption != 0);
  CNewWizPage::OnInitDialog();
  CenterWindow();
  m_link.SubclassDlgItem(1473, this);
  return true;
}

void CDiet::OnAlternateYes() {
  // The warning appears only when some intake has been changed. Answering No puts both the global
  // and the radio buttons back on No and disables the alternate edits.
  if (!IntakesAreBuiltIn() &&
      plat::MessageBox(kAlternateWarning, "Warning", plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDNO) {
    g_nAltDietOption = 0;
    CheckDlgButton(IDC_NO, 1);
    CheckDlgButton(IDC_YES, 0);
    EnableAlternateEdits(false);
    return;
  }
  g_nAltDietOption = 1;
  EnableAlternateEdits(true);
}

void CDiet::OnAlternateNo() {
  g_nAltDietOption = 0;
  EnableAlternateEdits(false);
}

void CDiet::OnChangeIntake() {
  // Set while the dialog fills its own edits, so these changes are not read back.
  if (m_nFilling) return;
  // While the user types, a text that is not a number yet waits for the OK.
  if (!AllNumbers(*this, kIntakeIds, 7) || !AllNumbers(*this, kAlternateIds, 8)) return;
  // Every edit now holds a number, so the save exchange brings the globals up to date on each
  // keystroke without showing any message.
  UpdateData(true);
}

void CDiet::OnGiBio() {
  CGiBio gi;
  gi.DoModal();
}

void CDiet::OnOK() {
  steps::AcceptMedium(*this, kErrorTitle, "Diet Data");
}

void CDiet::OnReset() { steps::ResetMedium(*this, kMedium); }

void CDiet::OnHelpInfo(int id) { steps::ShowControlHelp(id); }

int CDiet::OnCtlColor(int id, int type) {
  // Alternate edits get the option colour, except for the static-colour request; every other
  // control returns -1.
  const bool alternateEdit = std::find(std::begin(kAlternateIds), std::end(kAlternateIds), id) != std::end(kAlternateIds);
  return alternateEdit && type != plat::CTLCOLOR_STATIC ? steps::kOptionColour : -1;
}

void CDiet::OnHelpButton() { steps::ShowHelpTopic(2); }
