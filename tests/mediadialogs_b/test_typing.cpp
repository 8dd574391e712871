// Typing key by key into any edit of an input dialog leaves exactly what was
// typed in it, whatever the handlers of its changes fill in elsewhere, in each
// choice of options that changes which handlers act.
#include <QLineEdit>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/mediadialogs_b/dialog_fixture.h"

namespace {

struct Case {
  const char* caption;
  std::function<int()> open;
  std::vector<int> clicks;  // the options chosen before typing
  // Shares whose sum passes 100 are refused as they are typed (the share then
  // selected): these stay within it.
  const char* typed = "250.5";
};

TEST(TypingIntoInputDialogs, EveryEditKeepsWhatIsTypedKeyByKey) {
  const auto soil = [] { return CSoil2().DoModal(); };
  const Case cases[] = {
      {"Air Data", [] { return CAir().DoModal(); }, {}},
      {"Air Data", [] { return CAir().DoModal(); }, {CAir::IDC_VARIABLE_RADIO, CAir::IDC_VENT_YES}},
      {"Dietary Data", [] { return CDiet().DoModal(); }, {CDiet::IDC_YES}},
      {"Drinking Water Data", [] { return CWater().DoModal(); }, {}},
      {"Drinking Water Data", [] { return CWater().DoModal(); }, {CWater::IDC_YES}},
      {"Site Specific Soil Dust Data", soil, {}},
      {"Site Specific Soil Dust Data", soil, {CSoil2::IDC_DUST_PER_YEAR}},
      {"Site Specific Soil Dust Data", soil, {CSoil2::IDC_DUST_MULTIPLE}},
      {"Site Specific Soil Dust Data", soil, {CSoil2::IDC_SOIL_PER_YEAR, CSoil2::IDC_DUST_PER_YEAR}},
      {"Site Specific Soil Dust Data", soil, {CSoil2::IDC_SOIL_PER_YEAR, CSoil2::IDC_DUST_MULTIPLE}},
      {"Multiple Source Analysis",
       [] {
         CSoil2 medium;
         return CMulti().DoModal();
       },
       {CMulti::IDC_SOURCES_YES},
       "12.5"},
  };
  for (const Case& c : cases) {
    DialogFolder f;
    int typedInto = 0;
    WhenModal(c.caption, [&](Window& w) {
      for (int id : c.clicks) Click(w, id);
      for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isEnabled() || e->isReadOnly()) continue;
        e->selectAll();
        QTest::keyClicks(e, c.typed);
        EXPECT_EQ(e->text().toStdString(), c.typed) << c.caption << ", options clicked " << c.clicks.size()
                                                    << ", edit " << plat::ControlId(e);
        ++typedInto;
      }
      w.reject();
    });
    c.open();
    EXPECT_GT(typedInto, 0) << c.caption;
  }
}

}  // namespace
