/*
 * Registers the builder of dialog template 103, the dietary data form. It stacks a per-age intake
 * group, a group of food rows driven by a fixed table, a GI/Bio group and the button row. Each
 * food row in the table lays out the same way; its flag decides whether the row is hidden outright
 * or shown with its edits disabled.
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

// One line of the dietary values grid, with the ids of its two edits and its info button and an
// optional note.
struct FoodRow {
  const char* label;
  int concentrationId;
  int percentId;
  const char* note;
  int infoId;
  bool hidden;  // rows the model does not offer yet
};

// Rows keep table order; both preference rows have empty notes and are flagged hidden.
const FoodRow kFoodRows[] = {
    {"Home Grown Fruits", 1047, 1048, "(% of all fruits)", 1056, false},
    {"Home Grown Vegetables", 1049, 1059, "(% of all vegetables)", 1057, false},
    {"Fish from Fishing", 1050, 1060, "(% of all meat)", 1058, false},
    {"Game Animals from Hunting", 1051, 1061, "(% of all meat)", 1065, false},
    {"Ethnic Preferences", 1052, 1062, "", 1067, true},
    {"Regional Preferences", 1053, 1063, "", 1069, true},
};

}  // namespace

void RegisterDiet() {
  plat::RegisterDialogTemplate(103, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Dietary Data");

    QGroupBox* intake = plat::MakeGroup(&d, "Dietary Lead Intake (\xB5g/day)");
    QGridLayout* intakeGrid = ValueGrid(intake, 1, 7);
    AddYearHeadings(intakeGrid, intake, 0);
    // With empty text and labelId -1 no label is made; info button 1034 goes to column 8.
    AddYearRow(intakeGrid, intake, 1, "", {1039, 1041, 1042, 1043, 1044, 1045, 1046}, -1, 1034);
    outer->addWidget(intake);

    QGroupBox* values = plat::MakeGroup(&d, "Dietary Values");
    auto* grid = new QGridLayout(values);
    // Columns 0 to 4 hold label, concentration, percent, note and info button; column 5 takes the
    // spare width.
    StretchColumn(grid, 5);
    grid->addWidget(plat::MakeLabel(values, "Use alternate dietary values?"), 0, 0);
    auto* choice = new QHBoxLayout;
    choice->addWidget(plat::MakeRadio(values, "No", 1255));
    choice->addWidget(plat::MakeRadio(values, "Yes", 1254));
    choice->addStretch(1);
    // The No/Yes radios span columns 1 to 3.
    grid->addLayout(choice, 0, 1, 1, 3);
    grid->addWidget(InfoButton(values, 1054), 0, 4);
    grid->addWidget(plat::MakeLabel(values, "Concentration (\xB5g Pb/g)"), 1, 1, Qt::AlignCenter);
    grid->addWidget(plat::MakeLabel(values, "Percent of Food Class"), 1, 2, Qt::AlignCenter);
    int row = 2;
    for (const FoodRow& food : kFoodRows) {
      QLabel* label = plat::MakeLabel(values, food.label);
      QLineEdit* concentration = Edit(values, food.concentrationId);
      QLineEdit* percent = Edit(values, food.percentId);
      grid->addWidget(label, row, 0);
      grid->addWidget(concentration, row, 1);
      grid->addWidget(percent, row, 2);
      // *food.note is false for an empty note, so no label is created for those rows.
      if (*food.note) grid->addWidget(plat::MakeLabel(values, food.note), row, 3);
      grid->addWidget(InfoButton(values, food.infoId), row, 4);
      // Hiding skips the info button, which InfoButton has already hidden and disabled.
      if (food.hidden) {
        label->hide();
        concentration->hide();
        percent->hide();
      } else {
        // Visible rows start with both edits disabled.
        concentration->setEnabled(false);
        percent->setEnabled(false);
      }
      ++row;
    }
    outer->addWidget(values);

    outer->addWidget(GiBioGroup(&d, "GI Values / Bioavailability", 1485, 1342));
    // Help id 1329, with the Reset button.
    AddButtonRow(outer, &d, 1329, true);
  });
}

}  // namespace res::dialogs
