/*
 * Registers four wizard dialog templates, each mapped to a builder that lays out controls on the
 * QDialog it receives: the host, the sheet, the welcome page and the calculation page. Each
 * builder gives its controls fixed ids, either through plat::SetControlId or through the id
 * argument of the plat::Make helpers, so code that looks controls up by id depends on these
 * numbers. The sheet holds the text panel, a placeholder that reserves the room the pages are
 * placed over, and the navigation row.
 */
#include "resources/dialogs/wizarddialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"

namespace {

// The host is never shown; its controls are there for completeness.
void BuildHost(QDialog& d) {
  d.setWindowTitle("Beginner Wizard");
  auto* v = new QVBoxLayout(&d);
  auto* text = new QPlainTextEdit(&d);
  plat::SetControlId(text, 1153);
  v->addWidget(text);
  auto* row = new QHBoxLayout;
  QPushButton* back = plat::MakeButton(&d, "< &Back", 1482);
  // Back starts disabled. Next (1481) and Reset All (1483) start enabled.
  back->setEnabled(false);
  row->addWidget(back);
  row->addWidget(plat::MakeButton(&d, "&Next >", 1481));
  row->addWidget(plat::MakeButton(&d, "&Reset All", 1483));
  v->addLayout(row);
}

// The sheet: the text panel on the left, the page area on the right.
void BuildSheet(QDialog& d) {
  d.setWindowTitle("Beginner Wizard");
  auto* grid = new QGridLayout(&d);
  auto* panel = new QPlainTextEdit(&d);
  // The panel uses 1153, the same id as the host's text box.
  plat::SetControlId(panel, 1153);
  panel->setReadOnly(true);
  // The width is bounded by the width of 'M' in the panel's own font, so it scales with that font.
  // If 'M' is 10 px wide, the panel stays between 160 and 200 px.
  panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
  panel->setMaximumWidth(panel->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
  grid->addWidget(panel, 0, 0);
  // Pages are placed over this area, centred; it only reserves the room.
  auto* placeholder = new QWidget(&d);
  plat::SetControlId(placeholder, 1486);
  // The placeholder spans rows 0 and 1 of column 1, so the reserved 720 by 540 area also sets the
  // height of the row the panel is in.
  placeholder->setMinimumSize(720, 540);
  grid->addWidget(placeholder, 0, 1, 2, 1);
  // The link sits left of the buttons, below the panel, where a long address
  // does not widen the panel's column.
  auto* row = new QHBoxLayout;
  // This label (1488) starts with empty text.
  row->addWidget(plat::MakeLabel(&d, "", 1488));
  row->addStretch();
  row->addWidget(plat::MakeButton(&d, "< &Back", 12323));
  row->addWidget(plat::MakeButton(&d, "&Next >", 12324));
  QPushButton* finish = plat::MakeButton(&d, "Finish", 12325);
  // Finish is built hidden, sitting between Next and End Wizard in the row. The other buttons show
  // from the start.
  finish->hide();
  row->addWidget(finish);
  row->addWidget(plat::MakeButton(&d, "&End Wizard", 2));
  row->addWidget(plat::MakeButton(&d, "&Reset All", 12326));
  // The button row goes in grid row 2 and spans both columns.
  grid->addLayout(row, 2, 0, 1, 2);
}

void BuildWelcome(QDialog& d) {
  auto* v = new QVBoxLayout(&d);
  // Each of the three paragraphs becomes its own word-wrapped label, followed by 10 px of spacing.
  for (const char* text :
       {"Welcome to the VARDO Model Beginners Wizard.\nThis wizard will guide you through various dialog windows to "
        "better introduce VARDO Model's capabilities.",
        "Once you are better acquainted with VARDO Model, you can use the advanced user mode to go directly to the "
        "desired dialog windows.",
        "To begin, press the 'Next' button.  To go to a previous window press the 'Back' button.  You may also save "
        "your changes for later use.\n\nAt any time you may close this dialog wizard and not save your changes."}) {
    QLabel* l = plat::MakeLabel(&d, text);
    l->setWordWrap(true);
    // The minimum width of 30 'M' widths keeps the wrapped text from collapsing into a narrow
    // column.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    v->addWidget(l);
    v->addSpacing(10);
  }
  // The stretch pushes the labels to the top of the page.
  v->addStretch();
}

void BuildCalculation(QDialog& d) {
  d.setWindowTitle("Beginner Calculations");
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeRadio(&d, "Calculate Risk", 1272));
  v->addWidget(plat::MakeRadio(&d, "Calculate PRG", 1276));
  auto* row = new QHBoxLayout;
  // The stretch pushes OK (id 1) to the right edge.
  row->addStretch();
  row->addWidget(plat::MakeButton(&d, "OK", 1));
  v->addLayout(row);
}

}  // namespace

void RegisterWizardDialogTemplates() {
  plat::RegisterDialogTemplate(1208, BuildHost);
  plat::RegisterDialogTemplate(1212, BuildSheet);
  plat::RegisterDialogTemplate(1214, BuildWelcome);
  plat::RegisterDialogTemplate(1209, BuildCalculation);
}
