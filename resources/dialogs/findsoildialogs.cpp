#include "resources/dialogs/findsoildialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/qt/qtdialogwindow.h"
#include "runs/findsoilconc.h"

namespace {

// "Find Soil Pb Concentration"
void BuildFindSoilConc(QDialog& d) {
  d.setWindowTitle("Find Soil Pb Concentration");
  auto* v = new QVBoxLayout(&d);

  auto* grid = new QGridLayout;
  const int editWidth = d.fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12;
  auto addRow = [&](int row, const char* label, int id, const char* unit) {
    grid->addWidget(plat::MakeLabel(&d, label), row, 0);
    QLineEdit* e = plat::MakeEdit(&d, id);
    e->setMinimumWidth(editWidth);
    grid->addWidget(e, row, 1);
    if (unit) grid->addWidget(plat::MakeLabel(&d, unit), row, 2);
    return e;
  };
  addRow(0, "Change Cutoff", FindSoilConc::IDC_CUTOFF, "\xB5g/dl");
  addRow(1, "Change GSD (Geometric Standard Deviation)", FindSoilConc::IDC_GSD, nullptr);
  addRow(2, "Probability of Exceeding the Cutoff (PC)", FindSoilConc::IDC_PERCENT, "%");
  grid->addWidget(plat::MakeLabel(&d, "Select Age Group for Graph"), 3, 0);
  std::vector<std::string> ages(FindSoilConc::kAgeGroupItems,
                                FindSoilConc::kAgeGroupItems + FindSoilConc::kAgeGroupCount);
  grid->addWidget(plat::MakeCombo(&d, FindSoilConc::IDC_AGE_GROUP, ages), 3, 1, 1, 2);
  QLineEdit* result = addRow(4, "Soil and/or Dust Concentration", FindSoilConc::IDC_RESULT, "PPM");
  result->setReadOnly(true);
  v->addLayout(grid);

  auto* row = new QHBoxLayout;
  QLabel* note = plat::MakeLabel(&d, "Depending on the values entered, calculating the PRG may take a few moments.");
  note->setWordWrap(true);
  row->addWidget(note, 1);
  QPushButton* find = plat::MakeButton(&d, "&Find", 1);
  find->setDefault(true);
  row->addWidget(find);
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  row->addWidget(plat::MakeButton(&d, "Help?", FindSoilConc::IDC_HELP));
  v->addSpacing(6);
  v->addLayout(row);
}

}  // namespace

void RegisterFindSoilDialogTemplates() {
  plat::RegisterDialogTemplate(FindSoilConc::IDD, BuildFindSoilConc);
  SetFindSoilWaitCursor([](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}
