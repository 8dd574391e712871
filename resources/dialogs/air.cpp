/*
 * Registers the builder of dialog template 101, the air data form. The builder stacks, top to
 * bottom, an indoor concentration row, a group offering a constant or variable outdoor value, a
 * ventilation choice group, a per-age grid and the button row, all made with the shared dialog
 * kit. Several controls are created with their ids and then hidden or disabled at once.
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

void RegisterAir() {
  // The lambda fills whatever dialog it is handed; every widget is parented to it or to one of its
  // group boxes.
  plat::RegisterDialogTemplate(101, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Air Data");

    auto* indoor = new QHBoxLayout;
    indoor->addWidget(plat::MakeLabel(&d, "Indoor air lead concentration (percentage of outdoor):", 1320));
    indoor->addWidget(Edit(&d, 1000));
    indoor->addWidget(InfoButton(&d, 1024));
    indoor->addStretch(1);
    outer->addLayout(indoor);

    // Each radio group has its own parent, so the groups stay independent.
    QGroupBox* outdoor = plat::MakeGroup(&d, "Outdoor Air Pb Concentration (\xB5g/m\xB3):");
    auto* outdoorGrid = new QGridLayout(outdoor);
    outdoorGrid->addWidget(plat::MakeRadio(outdoor, "Constant Value:", 1453), 0, 0);
    outdoorGrid->addWidget(Edit(outdoor, 1153), 0, 1);
    outdoorGrid->addWidget(InfoButton(outdoor, 1026), 0, 2);
    // This choice has no edit on its row; the per-age grid below carries a row with the same
    // label, whose edits start disabled.
    outdoorGrid->addWidget(plat::MakeRadio(outdoor, "Variable Values", 1454), 1, 0);
    // Column 3 takes the spare width, so the radios, edit and button stay packed to the left.
    StretchColumn(outdoorGrid, 3);
    outer->addWidget(outdoor);

    QGroupBox* ventilation = plat::MakeGroup(&d, "Change ventilation rate values?", 1491);
    auto* ventilationRow = new QHBoxLayout(ventilation);
    QRadioButton* no = plat::MakeRadio(ventilation, "No", 1280);
    QRadioButton* yes = plat::MakeRadio(ventilation, "Yes   If Yes, please fill in the information below.", 1282);
    ventilationRow->addWidget(no);
    ventilationRow->addWidget(yes);
    ventilationRow->addStretch(1);
    // The group and both radios are created under ids 1491, 1280 and 1282 but start hidden.
    no->hide();
    yes->hide();
    ventilation->hide();
    outer->addWidget(ventilation);

    QGroupBox* ages = plat::MakeGroup(&d, "Input for Different Age Groups");
    // Column 0 holds the row labels; columns 1 to 7 hold one age band each, under the headings of
    // row 0.
    QGridLayout* grid = ValueGrid(ages, 1, 7);
    AddYearHeadings(grid, ages, 0);
    // Only the seven edits are disabled; the row's label stays enabled.
    for (QLineEdit* e : AddYearRow(grid, ages, 1, "Outdoor Air Pb Concentration (\xB5g/m\xB3):",
                                   {1027, 1028, 1029, 1030, 1031, 1032, 1033})
                            .edits)
      e->setEnabled(false);
    // These rows pass labelId -1, so the label has no id, and each gets an info button in column
    // 8.
    AddYearRow(grid, ages, 2, "Time Spent Outdoors (hr/day):", {1008, 1010, 1012, 1014, 1016, 1018, 1020}, -1, 1035);
    AddYearRow(grid, ages, 3, "Lung Absorption (%):", {1001, 1002, 1003, 1004, 1005, 1006, 1007}, -1, 1040);
    YearRow rates = AddYearRow(grid, ages, 4, "Ventilation Rate (m\xB3/day):",
                               {1009, 1011, 1013, 1015, 1017, 1019, 1021}, -1, 1038);
    // The ventilation-rate row is hidden whole, its label and all seven edits, like the
    // ventilation group above.
    rates.label->hide();
    for (QLineEdit* e : rates.edits) e->hide();
    outer->addWidget(ages);

    // OK, Cancel, Reset (id 3) and Help, which uses id 1328.
    AddButtonRow(outer, &d, 1328, true);
  });
}

}  // namespace res::dialogs
