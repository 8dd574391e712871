/*
 * Registers two small input dialogs through the shared dialogkit helpers. Template 105 takes one
 * maternal blood lead value with its info button. Template 106 takes a row of seven
 * alternate-intake values under year headings, followed by the shared GI/bioavailability group.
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

void RegisterMaternal() {
  plat::RegisterDialogTemplate(105, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Maternal Data");
    auto* row = new QHBoxLayout;
    row->addWidget(plat::MakeLabel(&d, "Mother's Blood Lead Concentration at Childbirth (\xB5g Pb/dL):"));
    row->addWidget(Edit(&d, 1086));
    row->addWidget(InfoButton(&d, 1084));
    outer->addLayout(row);
    // The gap is half a text line of the dialog's font, so it scales with the font; with a
    // 16-pixel line it is 8 pixels.
    outer->addSpacing(d.fontMetrics().height() / 2);
    AddButtonRow(outer, &d, 1382, true);
  });
}

void RegisterAlternateSource() {
  plat::RegisterDialogTemplate(106, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "Alternate Source Data");
    QGroupBox* intake = plat::MakeGroup(&d, "Alternate Lead Intake (\xB5g/day)");
    QGridLayout* grid = ValueGrid(intake, 1, 7);
    AddYearHeadings(grid, intake, 0);
    // The headings fill grid row 0, so the values go in row 1; the seven ids 1090 to 1096 match
    // the 7 passed to ValueGrid.
    AddYearRow(grid, intake, 1, "", {1090, 1091, 1092, 1093, 1094, 1095, 1096}, -1, 1089);
    outer->addWidget(intake);
    outer->addWidget(GiBioGroup(&d, "GI Values / Bioavailability"));
    AddButtonRow(outer, &d, 1384, true);
  });
}

}  // namespace res::dialogs
