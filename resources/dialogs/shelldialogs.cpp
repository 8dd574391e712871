#include "resources/dialogs/shelldialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qtdialogwindow.h"

namespace {

QHBoxLayout* OkCancel(QDialog& d) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(plat::MakeButton(&d, "OK", 1));
  row->addWidget(plat::MakeButton(&d, "Cancel", 2));
  return row;
}

// "Add Comments"
void BuildComment(QDialog& d) {
  d.setWindowTitle("Add Comments");
  auto* v = new QVBoxLayout(&d);
  for (const char* text : {"For input boxes, each accepts up to six digits. ",
                           "In VARDO Model, three significant figures are reported to the right of the decimal point "
                           "for all output data",
                           "except blood lead concentration which is reported to one digit to the right of the decimal "
                           "point.",
                           "Note that the true precision of the calculations is determined by the least precise input "
                           "value."}) {
    QLabel* l = plat::MakeLabel(&d, text);
    l->setWordWrap(true);
    v->addWidget(l);
  }
  v->addSpacing(8);
  v->addWidget(plat::MakeLabel(&d, "Please enter comments for the input value change(s) you made:"));
  auto* edit = new QPlainTextEdit(&d);
  plat::SetControlId(edit, 1160);
  edit->setTabChangesFocus(true);
  edit->setMinimumSize(420, 140);
  v->addWidget(edit);
  v->addLayout(OkCancel(d));
}

// "User Designated Age"
void BuildUserAge(QDialog& d) {
  d.setWindowTitle("User Designated Age");
  auto* grid = new QGridLayout(&d);
  grid->addWidget(plat::MakeLabel(&d, "User Designated Age: "), 0, 0, 1, 2);
  grid->addWidget(plat::MakeLabel(&d, "Low Value"), 1, 0);
  grid->addWidget(plat::MakeEdit(&d, 1252), 1, 1);
  grid->addWidget(plat::MakeLabel(&d, "High Value"), 2, 0);
  grid->addWidget(plat::MakeEdit(&d, 1164), 2, 1);
  QPushButton* info = plat::MakeButton(&d, "?", 1249);
  info->setVisible(false);
  info->setEnabled(false);
  grid->addWidget(info, 0, 2);
  grid->addLayout(OkCancel(d), 3, 0, 1, 3);
}

}  // namespace

void RegisterShellDialogTemplates() {
  plat::RegisterDialogTemplate(172, BuildComment);
  plat::RegisterDialogTemplate(153, BuildUserAge);
}
