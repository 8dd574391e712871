/*
 * Builds the multiple-runs dialog and registers it under CMultiRun::IDD, so the dialog class and
 * this layout use the same CMultiRun control ids. An "Input Parameters" grid holds the medium
 * list, the start and end of the range and the run count. A "Change Output" grid holds the overlay
 * and summary No/Yes lists, the result file name and the spreadsheet check box. Every "?" info
 * button is made through HiddenInfo and so never appears. A final row holds Run, which is the
 * default button, then Cancel and Help.
 */
#include "resources/dialogs/multirundialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"
#include "runs/multirun.h"

namespace {

// An information button of the template: never shown, never enabled.
QPushButton* HiddenInfo(QWidget* parent, int id) {
  QPushButton* b = plat::MakeButton(parent, "?", id);
  b->hide();
  b->setEnabled(false);
  return b;
}

// "Multiple Runs"
void BuildMultiRun(QDialog& d) {
  d.setWindowTitle("Multiple Runs");
  auto* v = new QVBoxLayout(&d);

  QGroupBox* input = plat::MakeGroup(&d, "Input Parameters");
  auto* g = new QGridLayout(input);
  g->addWidget(plat::MakeLabel(input, "Select a Medium"), 0, 0);
  // The list takes the first four strings of g_szMultiRunMedia, so that array must hold at least
  // four; the list spans columns 1 and 2 of row 0.
  g->addWidget(plat::MakeCombo(input, CMultiRun::IDC_MEDIUM,
                               std::vector<std::string>(g_szMultiRunMedia, g_szMultiRunMedia + 4)),
               0, 1, 1, 2);
  g->addWidget(plat::MakeLabel(input, "Enter a Range:"), 1, 0);
  // A hidden widget takes no room in a Qt layout, so column 3 stays empty on screen while the
  // button still carries its id.
  g->addWidget(HiddenInfo(input, CMultiRun::IDC_INFO_RANGE), 1, 3);
  g->addWidget(plat::MakeLabel(input, "Start Value"), 2, 0);
  g->addWidget(plat::MakeEdit(input, CMultiRun::IDC_START), 2, 1);
  g->addWidget(plat::MakeLabel(input, "End Value"), 3, 0);
  g->addWidget(plat::MakeEdit(input, CMultiRun::IDC_END), 3, 1);
  g->addWidget(plat::MakeLabel(input, "Number of runs"), 4, 0);
  g->addWidget(plat::MakeEdit(input, CMultiRun::IDC_RUNS), 4, 1);
  g->addWidget(HiddenInfo(input, CMultiRun::IDC_INFO_RUNCOUNT), 4, 3);
  v->addWidget(input);

  QGroupBox* output = plat::MakeGroup(&d, "Change Output");
  auto* o = new QGridLayout(output);
  // Both lists are sorted: "No" before "Yes".
  o->addWidget(plat::MakeLabel(output, "Send to Overlay?"), 0, 0);
  o->addWidget(plat::MakeCombo(output, CMultiRun::IDC_OVERLAY, {"No", "Yes"}), 0, 1);
  o->addWidget(HiddenInfo(output, CMultiRun::IDC_INFO_OVERLAY), 0, 2);
  o->addWidget(plat::MakeLabel(output, "Display Summary Outputs?"), 1, 0);
  o->addWidget(plat::MakeCombo(output, CMultiRun::IDC_SUMMARY, {"No", "Yes"}), 1, 1);
  o->addWidget(HiddenInfo(output, CMultiRun::IDC_INFO_SUMMARY), 1, 2);
  o->addWidget(plat::MakeLabel(output, "Enter the Result File Name"), 2, 0, 1, 2);
  QLineEdit* name = plat::MakeEdit(output, CMultiRun::IDC_RESULTNAME);
  // The width is twenty advances of 'M' in the edit's own font, so it follows the font size; an
  // 8-pixel 'M' gives 160 pixels.
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
  o->addWidget(name, 3, 0, 1, 2);
  // The check box spans both columns of row 4, below the name edit that spans row 3.
  o->addWidget(plat::MakeCheck(output, "Export data into a Spreadsheet Format", CMultiRun::IDC_SPREADSHEET), 4, 0,
               1, 2);
  v->addWidget(output);

  auto* row = new QHBoxLayout;
  QPushButton* run = plat::MakeButton(&d, "&Run", CMultiRun::IDC_RUN);
  // Being the default, Run is the button that Enter triggers.
  run->setDefault(true);
  row->addStretch();
  row->addWidget(run);
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  row->addWidget(plat::MakeButton(&d, "Help?", CMultiRun::IDC_HELP));
  v->addLayout(row);
}

}  // namespace

void RegisterMultiRunDialogTemplates() {
  plat::RegisterDialogTemplate(CMultiRun::IDD, BuildMultiRun);
}
