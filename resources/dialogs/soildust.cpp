/*
 * Builds the "Site Specific Soil Dust Data" dialog as template 156, using the dialogkit helpers. A
 * weighting-factor row comes first. Two equal-width groups sit side by side, one for choosing how
 * soil lead is given and one for indoor dust lead. Dust adds a multiple-source choice with a Set
 * button and a read-only average. Two year grids follow: one with disabled soil and dust level
 * rows, and one with the daily intake row. After them come the shared GI/bioavailability group and
 * the button row.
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

void RegisterSoilDust() {
  plat::RegisterDialogTemplate(156, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Site Specific Soil Dust Data");

    auto* weighting = new QHBoxLayout;
    weighting->addWidget(plat::MakeLabel(&d, "Soil/Dust Ingestion Weighting Factor (percent soil):", 1356));
    weighting->addWidget(Edit(&d, 1098));
    weighting->addWidget(InfoButton(&d, 1302));
    weighting->addStretch(1);
    outer->addLayout(weighting);

    // The soil and the dust radios each have their own group box as parent,
    // which keeps the two choices independent.
    QGroupBox* soil = plat::MakeGroup(&d, "Outdoor Soil Lead Concentration (\xB5g/g)", 1357);
    auto* soilGrid = new QGridLayout(soil);
    soilGrid->addWidget(plat::MakeRadio(soil, "Constant Value", 1283), 0, 0);
    soilGrid->addWidget(Edit(soil, 1156), 0, 1);
    soilGrid->addWidget(InfoButton(soil, 1299), 0, 2);
    soilGrid->addWidget(plat::MakeRadio(soil, "Variable Values", 1285), 1, 0);
    StretchColumn(soilGrid, 3);
    // The soil group has only two rows against the dust group's four; stretching row 2 pushes its
    // rows to the top, so both groups line up.
    soilGrid->setRowStretch(2, 1);

    QGroupBox* dust = plat::MakeGroup(&d, "Indoor Dust Lead Concentration (\xB5g/g)", 1358);
    auto* dustGrid = new QGridLayout(dust);
    dustGrid->addWidget(plat::MakeRadio(dust, "Constant Value", 1295), 0, 0);
    dustGrid->addWidget(Edit(dust, 1166), 0, 1);
    dustGrid->addWidget(InfoButton(dust, 1298), 0, 2);
    dustGrid->addWidget(plat::MakeRadio(dust, "Variable Values", 1296), 1, 0);
    dustGrid->addWidget(plat::MakeRadio(dust, "Multiple Source Analysis", 1281), 2, 0);
    // The Set button is left-aligned, so it keeps its own width and does not stretch to the edit
    // column.
    dustGrid->addWidget(plat::MakeButton(dust, "Set", 1313), 2, 1, Qt::AlignLeft);
    dustGrid->addWidget(InfoButton(dust, 1300), 2, 2);
    // The label is right-aligned so it sits next to the read-only average in column 1.
    dustGrid->addWidget(plat::MakeLabel(dust, "Multiple Source Avg:", 1365), 3, 0, Qt::AlignRight);
    QLineEdit* average = Edit(dust, 1297);
    average->setReadOnly(true);
    dustGrid->addWidget(average, 3, 1);
    StretchColumn(dustGrid, 3);

    auto* choices = new QHBoxLayout;
    // Equal stretch factors give the soil and dust groups the same width.
    choices->addWidget(soil, 1);
    choices->addWidget(dust, 1);
    outer->addLayout(choices);

    QGroupBox* levels = plat::MakeGroup(&d, "Soil/Indoor Dust Concentration (\xB5g/g)");
    QGridLayout* levelGrid = ValueGrid(levels, 1, 7);
    AddYearHeadings(levelGrid, levels, 0);
    // AddYearRow returns the row's edits, and each of the seven is disabled here; the dust row
    // below gets the same treatment.
    for (QLineEdit* e :
         AddYearRow(levelGrid, levels, 1, "Outdoor Soil Lead Levels:", {1099, 1100, 1101, 1102, 1103, 1104, 1105}, 1360)
             .edits)
      e->setEnabled(false);
    for (QLineEdit* e :
         AddYearRow(levelGrid, levels, 2, "Indoor Dust Lead Levels:", {1106, 1107, 1108, 1109, 1110, 1111, 1112}, 1361)
             .edits)
      e->setEnabled(false);
    outer->addWidget(levels);

    QGroupBox* ingested = plat::MakeGroup(&d, "Amount of Soil/Dust Ingested Daily (g/day)");
    QGridLayout* ingestedGrid = ValueGrid(ingested, 1, 7);
    AddYearRow(ingestedGrid, ingested, 0, "Total Dust + Soil Intake:", {1113, 1114, 1115, 1116, 1117, 1118, 1119}, -1,
               1301);
    outer->addWidget(ingested);
    // The ingestion row has no year headings of its own; it sits under those above.
    AlignLabelColumns({levelGrid, ingestedGrid});

    // The group gets the title and the ids 1352 and 1364; AddButtonRow then appends the dialog's
    // buttons with id 1354.
    outer->addWidget(GiBioGroup(&d, "GI Values/Bioavailability", 1352, 1364));
    AddButtonRow(outer, &d, 1354, true);
  });
}

}  // namespace res::dialogs
