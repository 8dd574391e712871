/*
 * Builds four small dialogs and registers them as templates 171, 173, 172 and 153. User
 * Information lays out four labelled edits from a table, with a date hint beside the Date row. Add
 * Comments stacks four word-wrapped notes over a multi-line comment box. User Designated Age takes
 * a low and a high value. Select Run Mode offers two radios inside a group. The first three end
 * with the OkCancel row; the mode dialog builds its own row with mnemonics.
 */
#include "resources/dialogs/shelldialogs.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "inputs/userinfo.h"
#include "platform/qt/qtdialogwindow.h"

namespace {

// Returns a right-aligned row of OK (id 1) and Cancel (id 2); the caller adds it to its own
// layout, which then owns it.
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
  // Each note is a separate word-wrapped label, so the long sentences break to the dialog width
  // and not at fixed points.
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
  // The multi-line box is created directly and gets id 1160 through plat::SetControlId; it is the
  // same id as the comment edit of the graph options dialog.
  auto* edit = new QPlainTextEdit(&d);
  plat::SetControlId(edit, 1160);
  // Without this, Tab would insert a tab character into the comments, and the OK button could not
  // be reached by keyboard.
  edit->setTabChangesFocus(true);
  edit->setMinimumSize(420, 140);
  v->addWidget(edit);
  v->addLayout(OkCancel(d));
}

// "User Designated Age"
void BuildUserAge(QDialog& d) {
  d.setWindowTitle("User Designated Age");
  auto* grid = new QGridLayout(&d);
  // The heading spans label and edit columns, leaving column 2 of row 0 to the hidden info button.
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

// "User Information"
void BuildUserInfo(QDialog& d) {
  d.setWindowTitle("User Information");
  auto* grid = new QGridLayout(&d);
  grid->addWidget(plat::MakeLabel(&d, "Please enter information below \nbefore you run the application:"), 0, 0, 1, 3);
  // The table keeps label and id together. Its rows go from grid row 1 down to row 4, and the
  // OK/Cancel row then lands on row 5.
  const struct { const char* label; int id; } rows[] = {
      {"User Name:", 1159}, {"Date:", 1168}, {"Site Name:", 1175}, {"Operable Unit:", 1179}};
  int r = 1;
  for (const auto& row : rows) {
    grid->addWidget(plat::MakeLabel(&d, row.label), r, 0);
    QLineEdit* e = plat::MakeEdit(&d, row.id);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    grid->addWidget(e, r, 1);
    // Only the Date row gets a third column, holding the text DateHint returns.
    if (row.id == 1168) grid->addWidget(plat::MakeLabel(&d, DateHint()), r, 2);
    ++r;
  }
  grid->addLayout(OkCancel(d), r, 0, 1, 3);
}

// "Select Run Mode"
void BuildMode(QDialog& d) {
  d.setWindowTitle("Select Run Mode");
  auto* v = new QVBoxLayout(&d);
  QGroupBox* group = plat::MakeGroup(&d, "Select Run Mode", 1424);
  auto* g = new QVBoxLayout(group);
  // Both radios are children of the group box, so they are exclusive with each other; neither is
  // checked here.
  g->addWidget(plat::MakeRadio(group, "Site risk assessment", 1279));
  g->addWidget(plat::MakeRadio(group, "Research", 1275));
  v->addWidget(group);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(plat::MakeButton(&d, "&OK", 1));
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  v->addLayout(row);
}

}  // namespace

void RegisterShellDialogTemplates() {
  plat::RegisterDialogTemplate(171, BuildUserInfo);
  plat::RegisterDialogTemplate(173, BuildMode);
  plat::RegisterDialogTemplate(172, BuildComment);
  plat::RegisterDialogTemplate(153, BuildUserAge);
}
