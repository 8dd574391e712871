/*
 * Builds three run-related dialogs and registers them under the IDD values of CBatchRename,
 * CRunModel and CResult, whose IDC constants name the controls. Run the Model takes a result file
 * name and a spreadsheet check box. It also builds a hidden time-step list. Show Results As offers
 * three exclusive radios for how to display finished output. Rename File pairs an old-name and a
 * new-name edit above a Rename/Cancel row.
 */
#include "resources/dialogs/rundialogs.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "runs/batchrename.h"
#include "runs/runmodel.h"

namespace {

// "Run the Model"
void BuildRunModel(QDialog& d) {
  d.setWindowTitle("Run the Model");
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeLabel(&d, "Enter the Result File Name", CRunModel::IDC_RESULTNAME_LABEL));
  QLineEdit* name = plat::MakeEdit(&d, CRunModel::IDC_RESULTNAME);
  // The width is twenty-four advances of 'M' in the edit's font; an 8-pixel 'M' gives 192 pixels.
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
  v->addWidget(name);
  v->addWidget(plat::MakeCheck(&d, "Export data into a Spreadsheet Format", CRunModel::IDC_SPREADSHEET));

  // The time step stays at its default: the list and its label are never shown.
  QLabel* stepLabel = plat::MakeLabel(&d, "Select Timesteps", CRunModel::IDC_TIMESTEP_LABEL);
  // The list takes the first ten strings of g_szTimeStepLabels, so that array must hold at least
  // ten.
  std::vector<std::string> steps(g_szTimeStepLabels, g_szTimeStepLabels + 10);
  QComboBox* stepList = plat::MakeCombo(&d, CRunModel::IDC_TIMESTEP, steps);
  stepLabel->hide();
  stepList->hide();
  v->addWidget(stepLabel);
  v->addWidget(stepList);

  auto* row = new QHBoxLayout;
  QPushButton* run = plat::MakeButton(&d, "&Run", CRunModel::IDC_RUN);
  run->setDefault(true);
  row->addStretch();
  row->addWidget(run);
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  row->addWidget(plat::MakeButton(&d, "Help?", CRunModel::IDC_HELP));
  // A 6-pixel gap keeps the buttons apart from the check box, since the hidden controls between
  // them take no room.
  v->addSpacing(6);
  v->addLayout(row);
}

// "Show Results As..."
void BuildResult(QDialog& d) {
  d.setWindowTitle("Show Results As...");
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeLabel(&d, "Computation is done. "));
  QGroupBox* group = plat::MakeGroup(&d, "Please choose from the following:");
  auto* g = new QVBoxLayout(group);
  // The three radios share the group box as parent, so picking one clears the others; none is
  // checked here.
  g->addWidget(plat::MakeRadio(group, "Display as Text File", CResult::IDC_TEXT));
  g->addWidget(plat::MakeRadio(group, "Show as a Distribution Curve ", CResult::IDC_DISTRIBUTION));
  g->addWidget(plat::MakeRadio(group, "Show as a Density Curve ", CResult::IDC_DENSITY));
  v->addWidget(group);
  auto* row = new QHBoxLayout;
  row->addStretch();
  // OK and Cancel carry ids 1 and 2; there is no other button in this dialog.
  row->addWidget(plat::MakeButton(&d, "&OK", 1));
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  v->addLayout(row);
}

// "Rename File"
void BuildRename(QDialog& d) {
  d.setWindowTitle("Rename File");
  auto* grid = new QGridLayout(&d);
  grid->addWidget(plat::MakeLabel(&d, "Old Name:"), 0, 0);
  QLineEdit* oldName = plat::MakeEdit(&d, CBatchRename::IDC_OLDNAME);
  // Only the old-name edit gets a width, thirty 'M' advances; the new-name edit shares column 1
  // and so is stretched to the same width.
  oldName->setMinimumWidth(oldName->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
  grid->addWidget(oldName, 0, 1);
  grid->addWidget(plat::MakeLabel(&d, "New Name:"), 1, 0);
  grid->addWidget(plat::MakeEdit(&d, CBatchRename::IDC_NEWNAME), 1, 1);
  QPushButton* info = plat::MakeButton(&d, "?", CBatchRename::IDC_INFO);
  info->hide();
  info->setEnabled(false);
  grid->addWidget(info, 0, 2);
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* rename = plat::MakeButton(&d, "&Rename", 1);
  rename->setDefault(true);
  row->addWidget(rename);
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  // The button row sits on row 2 below both name rows and spans all three columns.
  grid->addLayout(row, 2, 0, 1, 3);
}

}  // namespace

void RegisterRunDialogTemplates() {
  plat::RegisterDialogTemplate(CBatchRename::IDD, BuildRename);
  plat::RegisterDialogTemplate(CRunModel::IDD, BuildRunModel);
  plat::RegisterDialogTemplate(CResult::IDD, BuildResult);
}
