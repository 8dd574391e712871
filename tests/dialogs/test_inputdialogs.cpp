// The input-dialog layouts: every control under its id with its kind, text and
// starting state, independent radio groups, and a usable geometry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "inputs/gibio.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/inputdialogs.h"

namespace {

// IsKind turns each Kind into a qobject_cast test; Edit and ReadOnlyEdit are both QLineEdit and
// differ only in isReadOnly.
enum class Kind { Edit, ReadOnlyEdit, Radio, Button, Label, Group };
// State is a set of bits and kShown is zero, so hidden and disabled together is kHidden |
// kDisabled, which is 3, as the Info buttons use. Each bit is compared on its own, against
// isHidden and isEnabled.
enum State : unsigned { kShown = 0, kHidden = 1, kDisabled = 2 };

// One or more controls of the same kind, state and text.
struct Controls {
  // Every id in this entry must pass IsKind for this kind.
  Kind kind;
  // Each id must exist in the window, and the ids of all entries together must match exactly the
  // ids the window carries.
  std::vector<int> ids;
  // The default is visible and enabled.
  unsigned state = kShown;
  // A null text skips the text comparison; edits leave it null.
  const char* text = nullptr;  // UTF-8
};

// The expected layout of one registered dialog template. Each Template is one parameter for both
// test suites.
struct Template {
  // Passed to the QtDialogWindow constructor and used to build the test name.
  unsigned id;
  // Compared with the window title after conversion from UTF-8.
  const char* caption;
  std::vector<Controls> controls;
  std::vector<const char*> texts;        // labels and frames without ids
  std::vector<const char*> hiddenTexts;  // labels that start hidden
  // Each inner list is one exclusive group. The radio test keeps every group's front() checked
  // while it exercises another group, and clears a group through its back().
  std::vector<std::vector<int>> radioGroups;
  // Each row lists seven ids in year order, so row[i] belongs under kYears[1 + i].
  std::vector<std::vector<int>> yearRows;  // per-year edits under the "0-1" to "6-7" headings
};

// Both ends are inclusive: Range(1027, 1033) gives the seven ids 1027 to 1033. The result is empty
// when first > last.
std::vector<int> Range(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Info buttons always start hidden and disabled, with the text "?".
Controls Info(std::vector<int> ids) { return {Kind::Button, std::move(ids), kHidden | kDisabled, "?"}; }
// OK, Cancel and Reset always carry the ids 1, 2 and 3; the Help id differs per dialog, and the GI
// / Bio button is always 1055.
Controls Ok() { return {Kind::Button, {1}, kShown, "&OK"}; }
Controls Cancel() { return {Kind::Button, {2}, kShown, "&Cancel"}; }
Controls Reset() { return {Kind::Button, {3}, kShown, "&Reset"}; }
Controls Help(int id) { return {Kind::Button, {id}, kShown, "Help?"}; }
Controls GiBio() { return {Kind::Button, {1055}, kShown, "GI / Bio"}; }

// Entry 0 is the column title. Entries 1 to 7 are the year headings that
// YearEditsStandUnderTheirHeadings finds by index 1 + i.
const char* const kYears[] = {"AGE (Years)", "0-1", "1-2", "2-3", "3-4", "4-5", "5-6", "6-7"};

// Appends all eight kYears entries, so each of them is expected to exist and be visible.
std::vector<const char*> WithYears(std::vector<const char*> texts) {
  texts.insert(texts.end(), std::begin(kYears), std::end(kYears));
  return texts;
}

// Built once on the first call, as a function-local static, and read by both
// INSTANTIATE_TEST_SUITE_P lines.
const std::vector<Template>& Templates() {
  // Each entry gives id, caption, controls, texts, hiddenTexts, radioGroups and yearRows, in the
  // field order of Template; {} means none. For example, template 101's group {1280, 1282} starts
  // hidden but is still tested for exclusivity.
  static const std::vector<Template> templates = {
      {101,
       "Air Data",
       {{Kind::Label, {1320}, kShown, "Indoor air lead concentration (percentage of outdoor):"},
        {Kind::Edit, {1000}},
        {Kind::Radio, {1453}, kShown, "Constant Value:"},
        {Kind::Radio, {1454}, kShown, "Variable Values"},
        {Kind::Edit, {1153}},
        {Kind::Edit, Range(1027, 1033), kDisabled},
        {Kind::Edit, {1008, 1010, 1012, 1014, 1016, 1018, 1020}},
        {Kind::Edit, Range(1001, 1007)},
        {Kind::Edit, {1009, 1011, 1013, 1015, 1017, 1019, 1021}, kHidden},
        {Kind::Group, {1491}, kHidden, "Change ventilation rate values?"},
        {Kind::Radio, {1280}, kHidden, "No"},
        {Kind::Radio, {1282}, kHidden, "Yes   If Yes, please fill in the information below."},
        Info({1024, 1026, 1035, 1038, 1040}),
        Ok(), Cancel(), Reset(), Help(1328)},
       WithYears({"Outdoor Air Pb Concentration (µg/m³):", "Input for Different Age Groups",
                  "Time Spent Outdoors (hr/day):", "Lung Absorption (%):"}),
       {"Ventilation Rate (m³/day):"},
       {{1453, 1454}, {1280, 1282}},
       {Range(1027, 1033), {1008, 1010, 1012, 1014, 1016, 1018, 1020}, Range(1001, 1007)}},

      {103,
       "Dietary Data",
       {{Kind::Edit, {1039, 1041, 1042, 1043, 1044, 1045, 1046}},
        {Kind::Radio, {1255}, kShown, "No"},
        {Kind::Radio, {1254}, kShown, "Yes"},
        {Kind::Edit, {1047, 1048, 1049, 1059, 1050, 1060, 1051, 1061}, kDisabled},
        {Kind::Edit, {1052, 1062, 1053, 1063}, kHidden},
        Info({1034, 1054, 1056, 1057, 1058, 1065, 1067, 1069}),
        GiBio(),
        {Kind::Group, {1485}, kShown, "GI Values / Bioavailability"},
        {Kind::Label, {1342}, kShown, "Change Values"},
        Ok(), Cancel(), Reset(), Help(1329)},
       WithYears({"Dietary Lead Intake (µg/day)", "Dietary Values", "Use alternate dietary values?",
                  "Home Grown Fruits", "Home Grown Vegetables", "Fish from Fishing", "Game Animals from Hunting",
                  "Concentration (µg Pb/g)", "Percent of Food Class", "(% of all fruits)", "(% of all vegetables)",
                  "(% of all meat)"}),
       {"Ethnic Preferences", "Regional Preferences"},
       {{1255, 1254}},
       {{1039, 1041, 1042, 1043, 1044, 1045, 1046}}},

      {104,
       "Drinking Water Data",
       {{Kind::Edit, {1066, 1068, 1070, 1071, 1072, 1073, 1074}},
        {Kind::Radio, {1255}, kShown,
         "No    If No, please enter the lead concentration in drinking water (µg/L):"},
        {Kind::Radio, {1254}, kShown, "Yes   If Yes, please fill in the information below."},
        {Kind::Edit, {1154}},
        {Kind::Edit, {1077, 1076, 1078, 1079, 1080}, kDisabled},
        Info({1064, 1081, 1082, 1083, 1085, 1087, 1088}),
        GiBio(),
        {Kind::Group, {1352}, kShown, "GI Values / Bioavailability"},
        {Kind::Label, {1342}, kShown, "Change Values"},
        Ok(), Cancel(), Reset(), Help(1343)},
       WithYears({"Water Consumption (L/day)", "Use alternate water values?", "Lead Concentration In Drinking Water",
                  "Percent of Total Consumed as First Draw:", "Concentration of Lead in First Draw (µg/L):",
                  "Concentration of Lead in Flushed (µg/L):", "Percentage of Total Consumed from Fountains:",
                  "Concentration of Lead in Fountain Water (µg/L):",
                  "These are default values that should be updated to reflect site-specific conditions"}),
       {},
       {{1255, 1254}},
       {{1066, 1068, 1070, 1071, 1072, 1073, 1074}}},

      {156,
       "Site Specific Soil Dust Data",
       {{Kind::Label, {1356}, kShown, "Soil/Dust Ingestion Weighting Factor (percent soil):"},
        {Kind::Edit, {1098}},
        {Kind::Group, {1357}, kShown, "Outdoor Soil Lead Concentration (µg/g)"},
        {Kind::Radio, {1283}, kShown, "Constant Value"},
        {Kind::Radio, {1285}, kShown, "Variable Values"},
        {Kind::Edit, {1156}},
        {Kind::Group, {1358}, kShown, "Indoor Dust Lead Concentration (µg/g)"},
        {Kind::Radio, {1295}, kShown, "Constant Value"},
        {Kind::Radio, {1296}, kShown, "Variable Values"},
        {Kind::Radio, {1281}, kShown, "Multiple Source Analysis"},
        {Kind::Edit, {1166}},
        {Kind::Button, {1313}, kShown, "Set"},
        {Kind::Label, {1365}, kShown, "Multiple Source Avg:"},
        {Kind::ReadOnlyEdit, {1297}},
        {Kind::Label, {1360}, kShown, "Outdoor Soil Lead Levels:"},
        {Kind::Label, {1361}, kShown, "Indoor Dust Lead Levels:"},
        {Kind::Edit, Range(1099, 1112), kDisabled},
        {Kind::Edit, Range(1113, 1119)},
        Info({1302, 1299, 1298, 1300, 1301}),
        GiBio(),
        {Kind::Group, {1352}, kShown, "GI Values/Bioavailability"},
        {Kind::Label, {1364}, kShown, "Change Values"},
        Ok(), Cancel(), Reset(), Help(1354)},
       WithYears({"Soil/Indoor Dust Concentration (µg/g)", "Amount of Soil/Dust Ingested Daily (g/day)",
                  "Total Dust + Soil Intake:"}),
       {},
       {{1283, 1285}, {1295, 1296, 1281}},
       {Range(1099, 1105), Range(1106, 1112), Range(1113, 1119)}},

      {158,
       "Multiple Source Analysis",
       {{Kind::Edit, {1155, 1165}},
        {Kind::Radio, {1278}, kShown, "No"},
        {Kind::Radio, {1274}, kShown, "Yes"},
        {Kind::ReadOnlyEdit, {1124, 1131}},
        {Kind::Edit, {1125, 1126, 1127, 1128, 1129, 1132, 1133, 1134, 1135, 1136}, kDisabled},
        Info({1303, 1304, 1305}),
        Ok(), Cancel(), Help(1377)},
       {"Contribution of soil lead to indoor household dust lead (conversion factor):",
        "Contribution of outdoor airborne lead to indoor household dust lead (conversion factor):",
        "Use Alternate Indoor Dust Lead Sources?", "Indoor Dust Lead Sources", "Concentration (µg Pb/g)", "Percent",
        "Household Dust (average)", "Secondary Occupational Dust", "Dust at School", "Dust at Daycare",
        "Second Home Dust", "Lead-based Paint in Home"},
       {},
       {{1278, 1274}},
       {}},

      {108,
       "GI Values/Bioavailability Information",
       {{Kind::Edit, {1141, 1143, 1145, 1147, 1149}},
        {Kind::Edit, {1150, 1151}, kDisabled},
        {Kind::Label, {1399}, kDisabled, "FRACTION PASSIVE/\nTOTAL ACCESSIBLE"},
        {Kind::Label, {1400}, kDisabled, "HALF SATURATION\nLevel (µg/day)"},
        {Kind::Radio, {1255}, kShown, "No"},
        {Kind::Radio, {1254}, kShown, "Yes"},
        Info({1139}),
        Ok(), Cancel(), Reset(), Help(1401)},
       {"MEDIA", "ABSORPTION\nFRACTION\nPERCENT", "Soil", "Dust", "Water", "Diet", "Alternate Source",
        "Access alternate bioavailability parameters?"},
       {},
       {{1255, 1254}},
       {}},

      {105,
       "Maternal Data",
       {{Kind::Edit, {1086}}, Info({1084}), Ok(), Cancel(), Reset(), Help(1382)},
       {"Mother's Blood Lead Concentration at Childbirth (µg Pb/dL):"},
       {},
       {},
       {}},

      {106,
       "Alternate Source Data",
       {{Kind::Edit, Range(1090, 1096)}, Info({1089}), GiBio(), Ok(), Cancel(), Reset(), Help(1384)},
       WithYears({"Alternate Lead Intake (µg/day)", "GI Values / Bioavailability", "Change Values"}),
       {},
       {},
       {Range(1090, 1096)}},

      {1197,
       "GI Values/Bioavailability",
       {Ok(), {Kind::Label, {1473}, kShown, kBioGuidanceSite}},
       {"The GI/Bioavailability Data entry screen allows the user to make adjustments in the gastrointestinal "
        "absorption coefficients to account for site-specific information on bioavailability.",
        "Bioavailability of soil Pb may vary depending on the Pb source.  Differences in bioavailability are thought "
        "to reflect differences in gastrointestinal absorption of specific Pb species and particle sizes, which vary "
        "depending on the source.",
        "ZAQ has released guidance on incorporating site specific bioavailability data for lead.\nFor further details "
        "go here:"},
       {},
       {},
       {}},
  };
  return templates;
}

// Gives gtest a short name for the parameter in failure messages, in place of a byte dump of the
// struct.
void PrintTo(const Template& t, std::ostream* os) { *os << "template " << t.id; }

// A sink that does nothing with events: WindowInit returns true and notifications and help
// requests are ignored, so nothing in these tests reacts to the window's events.
class NoEvents final : public plat::IDialogEvents {
public:
  bool WindowInit() override { return true; }
  void WindowNotify(int, int) override {}
  void WindowHelp(int) override {}
};

// Returns the text of a label, of any button (push or radio), or a group box's title. Anything
// else, edits included, gives an empty string, so it never enters the text lookup.
QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

bool IsKind(const QWidget* w, Kind kind) {
  auto* edit = qobject_cast<const QLineEdit*>(w);
  switch (kind) {
    case Kind::Edit: return edit && !edit->isReadOnly();
    case Kind::ReadOnlyEdit: return edit && edit->isReadOnly();
    case Kind::Radio: return qobject_cast<const QRadioButton*>(w) != nullptr;
    case Kind::Button: return qobject_cast<const QPushButton*>(w) != nullptr;
    case Kind::Label: return qobject_cast<const QLabel*>(w) != nullptr;
    case Kind::Group: return qobject_cast<const QGroupBox*>(w) != nullptr;
  }
  return false;
}

// Builds a fresh window from the parameter's template id for each test.
class InputDialog : public ::testing::TestWithParam<Template> {
protected:
  // The window is not shown here. The checks therefore use isHidden, the widget's own flag, which
  // does not depend on the window being visible.
  void SetUp() override { window = std::make_unique<plat::QtDialogWindow>(GetParam().id, events, nullptr, false); }
  // Declared before window, so the window is destroyed first and events outlives it.
  NoEvents events;
  std::unique_ptr<plat::QtDialogWindow> window;
};

TEST_P(InputDialog, EveryControlHasItsIdKindTextAndStartingState) {
  const Template& t = GetParam();
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8(t.caption));
  std::set<int> listed;
  for (const Controls& group : t.controls)
    for (int id : group.ids) {
      // Puts the id into any failure below; the ASSERT ends the test at the first id with no
      // control.
      SCOPED_TRACE(testing::Message() << "control " << id);
      listed.insert(id);
      QWidget* w = window->Control(id);
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(IsKind(w, group.kind));
      // A kDisabled-only entry must be visible; a kHidden-only entry must be enabled.
      EXPECT_EQ(w->isHidden(), (group.state & kHidden) != 0);
      EXPECT_EQ(w->isEnabled(), (group.state & kDisabled) == 0);
      if (group.text) {
        EXPECT_EQ(TextOf(w), QString::fromUtf8(group.text));
      }
    }
  // Nothing else carries an id, and no id is given twice (the second would be unreachable).
  std::multiset<int> present;
  // findChildren searches the whole tree, so ids inside group boxes count too; a negative
  // ControlId means the widget has no id.
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (plat::ControlId(w) >= 0) present.insert(plat::ControlId(w));
  // listed is a set, but present is a multiset, so an id carried by two widgets shows up as a
  // mismatch. A missing or extra id does too.
  EXPECT_EQ(present, std::multiset<int>(listed.begin(), listed.end()));
}

TEST_P(InputDialog, LabelsAndFramesShowTheirTexts) {
  // emplace keeps the first widget found for a text, so when several widgets share a text only
  // that one is checked.
  std::map<QString, const QWidget*> byText;
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (!TextOf(w).isEmpty()) byText.emplace(TextOf(w), w);
  // Every text must belong to some label, button or frame, and that widget must not be hidden.
  for (const char* text : GetParam().texts) {
    const auto it = byText.find(QString::fromUtf8(text));
    ASSERT_NE(it, byText.end()) << text;
    EXPECT_FALSE(it->second->isHidden()) << text;
  }
  // Every hidden text must exist and start hidden.
  for (const char* text : GetParam().hiddenTexts) {
    const auto it = byText.find(QString::fromUtf8(text));
    ASSERT_NE(it, byText.end()) << text;
    EXPECT_TRUE(it->second->isHidden()) << text;
  }
}

// A choice can be made, moved and cleared (a choice of none is a valid state)
// without touching another choice in the same dialog.
TEST_P(InputDialog, RadioGroupsAreExclusiveAndIndependent) {
  // With no groups, nothing is checked.
  const auto& groups = GetParam().radioGroups;
  // Checks each group's first button, so other groups have a known state to test against.
  for (const auto& group : groups) window->SetCheck(group.front(), 1);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (int id : groups[g]) {
      SCOPED_TRACE(testing::Message() << "radio " << id);
      // Checking each id in turn must leave only that id at 1 within its group.
      window->SetCheck(id, 1);
      for (int other : groups[g]) EXPECT_EQ(window->GetCheck(other), other == id ? 1 : 0);
      for (size_t h = 0; h < groups.size(); ++h)
        if (h != g) {
          // A group other than g must still have its first button checked, unaffected by the
          // change.
          EXPECT_EQ(window->GetCheck(groups[h].front()), 1);
        }
    }
    // After the inner loop the last button is the checked one; unchecking it must leave the whole
    // group empty. For {1453, 1454}: 1453 is checked, then 1454, then 1454 is unchecked, and both
    // read 0.
    window->SetCheck(groups[g].back(), 0);
    for (int id : groups[g]) EXPECT_EQ(window->GetCheck(id), 0);
    // Re-checks the first button, so later groups still see this group's front checked.
    window->SetCheck(groups[g].front(), 1);
  }
}

// Collects visible labels, line edits and buttons. Group boxes are left out because they enclose
// their controls and would always intersect them. isVisible is true only once the window is shown,
// so this is used only under InputDialogGeometry.
std::vector<QWidget*> VisibleLeaves(QWidget& window) {
  std::vector<QWidget*> leaves;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)))
      leaves.push_back(w);
  return leaves;
}

// Maps the widget's origin into window coordinates, so rectangles of widgets with different
// parents can be compared.
QRect InWindow(const QWidget* w, const QWidget& window) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }

class InputDialogGeometry : public InputDialog {
protected:
  // Shows the window and waits until it is exposed, so the layouts have set the final sizes; the
  // ASSERT in SetUp stops the test if exposure never comes.
  void SetUp() override {
    InputDialog::SetUp();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
};

// Every control is placed by a layout: none lies on another, none is squeezed
// below its minimum, no single-line text is cut.
TEST_P(InputDialogGeometry, ControlsDoNotOverlapAndAreNotClipped) {
  const std::vector<QWidget*> leaves = VisibleLeaves(*window);
  for (size_t i = 0; i < leaves.size(); ++i) {
    const QWidget* a = leaves[i];
    SCOPED_TRACE(TextOf(a).toStdString() + " id " + std::to_string(plat::ControlId(a)));
    // A size below minimumSizeHint means the layout squeezed the control.
    EXPECT_GE(a->width(), a->minimumSizeHint().width());
    EXPECT_GE(a->height(), a->minimumSizeHint().height());
    // Only non-wrapping labels must reach their full sizeHint width; a wrapping label may break
    // its text into lines instead.
    if (auto* label = qobject_cast<const QLabel*>(a); label && !label->wordWrap()) {
      EXPECT_GE(a->width(), a->sizeHint().width());
    }
    // Starting j at i + 1 compares each pair once.
    for (size_t j = i + 1; j < leaves.size(); ++j)
      EXPECT_FALSE(InWindow(a, *window).intersects(InWindow(leaves[j], *window)))
          << "overlaps " << TextOf(leaves[j]).toStdString() << " id " << plat::ControlId(leaves[j]);
  }
}

// Each per-year edit stands under its own year heading.
TEST_P(InputDialogGeometry, YearEditsStandUnderTheirHeadings) {
  // Templates without yearRows check nothing. For the row Range(1027, 1033) with i = 0, the
  // heading is "0-1" and the edit is 1027.
  for (const auto& row : GetParam().yearRows)
    for (int i = 0; i < 7; ++i) {
      QLabel* heading = nullptr;
      // If several labels share the heading text, the last one found is used.
      for (QLabel* l : window->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(kYears[1 + i])) heading = l;
      ASSERT_NE(heading, nullptr);
      const QRect edit = InWindow(window->Control(row[i]), *window);
      const int centre = InWindow(heading, *window).center().x();
      // The heading's horizontal centre must fall inside the edit's span, left and right
      // inclusive.
      EXPECT_TRUE(edit.left() <= centre && centre <= edit.right()) << "edit " << row[i];
    }
}

// Names tests T101, T103 and so on; gtest requires these names to be unique, and the template ids
// all differ.
std::string Name(const testing::TestParamInfo<Template>& info) { return "T" + std::to_string(info.param.id); }

// Both suites share the prefix Templates but differ in fixture name, so their test names do not
// clash.
INSTANTIATE_TEST_SUITE_P(Templates, InputDialog, testing::ValuesIn(Templates()), Name);
INSTANTIATE_TEST_SUITE_P(Templates, InputDialogGeometry, testing::ValuesIn(Templates()), Name);

}  // namespace

// Only QT_QPA_PLATFORM and the template registration must come before QApplication and
// RUN_ALL_TESTS.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The last argument 0 keeps a platform that is already set. The variable must be set before
  // QApplication, which picks the platform when it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QApplication app(argc, argv);
  // Registers the templates, so each QtDialogWindow can be built from its id.
  res::RegisterInputDialogTemplates();
  return RUN_ALL_TESTS();
}
