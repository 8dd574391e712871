/*
 * Builds the "Multiple Source Analysis" dialog as template 158. The top grid takes the two
 * conversion factors and a No/Yes choice about alternate indoor dust sources, each with an info
 * button. A group below turns the six kSources entries into rows of concentration and percent
 * edits under two column headings. The household row is read-only. Every other row starts
 * disabled.
 */
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/dialogkit.h"

namespace res::dialogs {

namespace {

// One dust-source row: its label text and the control ids of its concentration and percent edits.
struct DustSource {
  const char* label;
  int concentrationId;
  int percentId;
};

// The order here is the order on screen. The first entry becomes grid row 1, which is the only row
// the loop makes read-only.
const DustSource kSources[] = {
    {"Household Dust (average)", 1124, 1131},  {"Secondary Occupational Dust", 1125, 1132},
    {"Dust at School", 1126, 1133},            {"Dust at Daycare", 1127, 1134},
    {"Second Home Dust", 1128, 1135},          {"Lead-based Paint in Home", 1129, 1136},
};

}  // namespace

void RegisterMultipleSource() {
  plat::RegisterDialogTemplate(158, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Multiple Source Analysis");

    auto* factors = new QGridLayout;
    factors->addWidget(
        plat::MakeLabel(&d, "Contribution of soil lead to indoor household dust lead (conversion factor):"), 0, 0);
    factors->addWidget(Edit(&d, 1155), 0, 1);
    factors->addWidget(InfoButton(&d, 1303), 0, 2);
    factors->addWidget(
        plat::MakeLabel(&d, "Contribution of outdoor airborne lead to indoor household dust lead (conversion factor):"),
        1, 0);
    factors->addWidget(Edit(&d, 1165), 1, 1);
    factors->addWidget(InfoButton(&d, 1304), 1, 2);
    factors->addWidget(plat::MakeLabel(&d, "Use Alternate Indoor Dust Lead Sources?"), 2, 0);
    auto* choice = new QHBoxLayout;
    // Both radios have the dialog as parent and no other radio in it shares that parent, so Qt's
    // auto-exclusivity makes them one No/Yes pair.
    choice->addWidget(plat::MakeRadio(&d, "No", 1278));
    choice->addWidget(plat::MakeRadio(&d, "Yes", 1274));
    choice->addStretch(1);
    factors->addLayout(choice, 2, 1);
    factors->addWidget(InfoButton(&d, 1305), 2, 2);
    StretchColumn(factors, 3);
    outer->addLayout(factors);

    QGroupBox* sources = plat::MakeGroup(&d, "Indoor Dust Lead Sources");
    auto* grid = new QGridLayout(sources);
    grid->addWidget(plat::MakeLabel(sources, "Concentration (\xB5g Pb/g)"), 0, 1, Qt::AlignCenter);
    grid->addWidget(plat::MakeLabel(sources, "Percent"), 0, 2, Qt::AlignCenter);
    // Row 0 holds the two column headings, so the sources start at row 1; the six entries fill
    // rows 1 to 6.
    int row = 1;
    for (const DustSource& source : kSources) {
      grid->addWidget(plat::MakeLabel(sources, source.label), row, 0);
      QLineEdit* concentration = Edit(sources, source.concentrationId);
      QLineEdit* percent = Edit(sources, source.percentId);
      grid->addWidget(concentration, row, 1);
      grid->addWidget(percent, row, 2);
      if (row == 1) {  // the household row is computed, never typed
        concentration->setReadOnly(true);
        percent->setReadOnly(true);
      } else {
        // A disabled edit takes neither focus nor input, unlike the read-only household row, whose
        // text can still be selected.
        concentration->setEnabled(false);
        percent->setEnabled(false);
      }
      ++row;
    }
    StretchColumn(grid, 3);
    outer->addWidget(sources);

    AddButtonRow(outer, &d, 1377, false);
  });
}

}  // namespace res::dialogs
