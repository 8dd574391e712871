/*
 * Registers the builder for dialog template 104, which lays out the drinking water dialog on the
 * QDialog it is given. From top to bottom the builder adds a grid of yearly consumption values, a
 * No/Yes choice with a concentration box and an info button, one row per kSourceRows entry for the
 * lead concentration of each source, a GI values/bioavailability group, and a button row. Each
 * control carries its numeric id, so any code that finds a control by id depends on these numbers.
 */
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/dialogkit.h"

namespace res::dialogs {

namespace {

// One row of the lead concentration group: its label text, the control id of its edit box and the
// id of its info button.
struct SourceRow {
  const char* label;
  int editId;
  int infoId;
};

// The loop below reads this table in order, so each entry becomes one grid row. Adding an entry
// adds a row and moves the closing note one row down.
const SourceRow kSourceRows[] = {
    {"Percent of Total Consumed as First Draw:", 1077, 1082},
    {"Concentration of Lead in First Draw (\xB5g/L):", 1076, 1083},
    {"Concentration of Lead in Flushed (\xB5g/L):", 1078, 1085},
    {"Percentage of Total Consumed from Fountains:", 1079, 1087},
    {"Concentration of Lead in Fountain Water (\xB5g/L):", 1080, 1088},
};

}  // namespace

void RegisterWater() {
  plat::RegisterDialogTemplate(104, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Drinking Water Data");

    QGroupBox* consumption = plat::MakeGroup(&d, "Water Consumption (L/day)");
    QGridLayout* consumptionGrid = ValueGrid(consumption, 1, 7);
    AddYearHeadings(consumptionGrid, consumption, 0);
    // Seven edit ids in column order, with 1064 passed as the last argument.
    AddYearRow(consumptionGrid, consumption, 1, "", {1066, 1068, 1070, 1071, 1072, 1073, 1074}, -1, 1064);
    outer->addWidget(consumption);

    QGroupBox* alternate = plat::MakeGroup(&d, "Use alternate water values?");
    auto* choice = new QGridLayout(alternate);
    choice->addWidget(
        plat::MakeRadio(alternate, "No    If No, please enter the lead concentration in drinking water (\xB5g/L):", 1255),
        0, 0);
    choice->addWidget(Edit(alternate, 1154), 0, 1);
    choice->addWidget(InfoButton(alternate, 1081), 0, 2);
    choice->addWidget(plat::MakeRadio(alternate, "Yes   If Yes, please fill in the information below.", 1254), 1, 0,
                      1, 2);
    // Column 3 lies to the right of the info buttons in column 2, so stretching it keeps columns 0
    // to 2 at their natural widths.
    StretchColumn(choice, 3);
    outer->addWidget(alternate);

    QGroupBox* sources = plat::MakeGroup(&d, "Lead Concentration In Drinking Water");
    auto* grid = new QGridLayout(sources);
    int row = 0;
    for (const SourceRow& source : kSourceRows) {
      grid->addWidget(plat::MakeLabel(sources, source.label), row, 0);
      QLineEdit* edit = Edit(sources, source.editId);
      // Every source edit starts disabled, and nothing in this builder enables one.
      edit->setEnabled(false);
      grid->addWidget(edit, row, 1);
      grid->addWidget(InfoButton(sources, source.infoId), row, 2);
      ++row;
    }
    // The note goes on the row after the last source and spans four columns. With five entries it
    // lands on row 5.
    grid->addWidget(
        plat::MakeLabel(sources, "These are default values that should be updated to reflect site-specific conditions"),
        row, 0, 1, 4);
    StretchColumn(grid, 3);
    outer->addWidget(sources);

    outer->addWidget(GiBioGroup(&d, "GI Values / Bioavailability", 1352, 1342));
    AddButtonRow(outer, &d, 1343, true);
  });
}

}  // namespace res::dialogs
