/*
 * Builds the batch run and batch file selection dialogs and registers each under its dialog
 * class's IDD. The run dialog collects a GSD, a cutoff and a result file name, and shows progress
 * through a hidden edit whose text drives a progress bar. The selection dialog places an available
 * list and a selected list on either side of a column of four transfer buttons, with OK and Cancel
 * beneath.
 */
#include "resources/dialogs/batchdialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"
#include "runs/batchfile.h"
#include "runs/batchrun.h"

namespace {

// "Batch Mode Run"
void BuildBatchRun(QDialog& d) {
  d.setWindowTitle("Batch Mode Run");
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeLabel(&d, "This calculation may take several minutes.\nPlease click the Start button and wait."));

  auto* grid = new QGridLayout;
  grid->addWidget(plat::MakeLabel(&d, "GSD (Geometric Standard Deviation)"), 0, 0);
  grid->addWidget(plat::MakeEdit(&d, CBatchRun::IDC_GSD), 0, 1);
  grid->addWidget(plat::MakeLabel(&d, "CUTOFF"), 1, 0);
  grid->addWidget(plat::MakeEdit(&d, CBatchRun::IDC_CUTOFF), 1, 1);
  grid->addWidget(plat::MakeLabel(&d, "(\xB5g/dL)"), 1, 2);
  grid->addWidget(plat::MakeLabel(&d, "Enter the Result File Name"), 2, 0);
  QLineEdit* name = plat::MakeEdit(&d, CBatchRun::IDC_RESULTNAME);
  // Twenty 'M' advances of the edit's own font, so the minimum width scales with the font.
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
  grid->addWidget(name, 2, 1, 1, 2);
  v->addLayout(grid);
  v->addWidget(plat::MakeCheck(&d, "Export data into a Spreadsheet Format", CBatchRun::IDC_SPREADSHEET));

  // The dialog sets the bar through a hidden text control holding the percent.
  auto* bar = new QProgressBar(&d);
  // The range matches the percent held by the hidden edit; QProgressBar ignores a value outside
  // its range and keeps the old one.
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  QLineEdit* percent = plat::MakeEdit(&d, CBatchRun::IDC_PROGRESS);
  percent->hide();
  // toInt yields 0 for text that is not a number, so an empty edit sets the bar to 0 and "45" sets
  // it to 45.
  QObject::connect(percent, &QLineEdit::textChanged, bar, [bar](const QString& t) { bar->setValue(t.toInt()); });
  // Empty labels under IDC_FILE and IDC_PERCENT sit directly above and below the bar.
  v->addWidget(plat::MakeLabel(&d, "", CBatchRun::IDC_FILE));
  v->addWidget(bar);
  v->addWidget(plat::MakeLabel(&d, "", CBatchRun::IDC_PERCENT));

  auto* row = new QHBoxLayout;
  QPushButton* start = plat::MakeButton(&d, "&Start", CBatchRun::IDC_START);
  // As the default button, Start is what Enter presses.
  start->setDefault(true);
  row->addStretch();
  row->addWidget(start);
  row->addWidget(plat::MakeButton(&d, "Stop", CBatchRun::IDC_STOP));
  // Cancel uses id 2, the same id as the Cancel of the other dialogs.
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  v->addSpacing(6);
  v->addLayout(row);
}

// "Select Batch File(s)"
void BuildBatchFile(QDialog& d) {
  d.setWindowTitle("Select Batch File(s)");
  auto* grid = new QGridLayout(&d);
  grid->addWidget(plat::MakeLabel(&d, "Available Data Files (*.dat)"), 0, 0);
  grid->addWidget(plat::MakeLabel(&d, "Selected Files"), 0, 2);
  // Both lists are built alike and differ only in id and grid column, which leaves column 1 free
  // for the transfer buttons.
  for (auto [id, column] : {std::pair{CBatchFile::IDC_AVAILABLE, 0}, std::pair{CBatchFile::IDC_SELECTED, 2}}) {
    auto* list = new QListWidget(&d);
    // Only one item at a time can be selected in each list.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumSize(list->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16, 200);
    plat::SetControlId(list, id);
    grid->addWidget(list, 1, column);
  }
  auto* buttons = new QVBoxLayout;
  // The stretches above and below centre the four buttons vertically between the lists.
  buttons->addStretch();
  buttons->addWidget(plat::MakeButton(&d, ">>", CBatchFile::IDC_ADD_ALL));
  buttons->addWidget(plat::MakeButton(&d, ">", CBatchFile::IDC_ADD));
  buttons->addWidget(plat::MakeButton(&d, "<", CBatchFile::IDC_REMOVE));
  buttons->addWidget(plat::MakeButton(&d, "<<", CBatchFile::IDC_REMOVE_ALL));
  buttons->addStretch();
  grid->addLayout(buttons, 1, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* ok = plat::MakeButton(&d, "OK", 1);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(plat::MakeButton(&d, "Cancel", 2));
  // The OK/Cancel row spans all three columns beneath the lists.
  grid->addLayout(row, 2, 0, 1, 3);
}

}  // namespace

// Each builder is registered under the IDD of the dialog class it lays out.
void RegisterBatchDialogTemplates() {
  plat::RegisterDialogTemplate(CBatchRun::IDD, BuildBatchRun);
  plat::RegisterDialogTemplate(CBatchFile::IDD, BuildBatchFile);
}
