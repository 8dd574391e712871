/*
 * Builds the probability-graph options dialog and registers BuildProbDlg as the builder for
 * template 148. The layout runs from top to bottom: an age-group list, then a "Parameter Change"
 * group of four label/edit rows built by one lambda, then a right-aligned Show Graph and Cancel
 * row. Each grid row also gets a "?" button with its own id, and that button is hidden and
 * disabled. The x-axis scaling row is created but also hidden.
 */
#include "resources/dialogs/graphdialogs.h"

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

namespace {

// "Cutoff, GSD, and Comment Information"
void BuildProbDlg(QDialog& d) {
  d.setWindowTitle("Cutoff, GSD, and Comment Information");
  d.setMinimumSize(453, 297);  // 302 x 183 dialog units
  auto* v = new QVBoxLayout(&d);

  auto* ageRow = new QHBoxLayout;
  ageRow->addWidget(plat::MakeLabel(&d, "Select Age Group for Graph"));
  QComboBox* age = plat::MakeCombo(&d, 1246);
  age->setMinimumWidth(160);
  ageRow->addWidget(age);
  ageRow->addStretch();
  v->addLayout(ageRow);

  QGroupBox* group = plat::MakeGroup(&d, "Parameter Change");
  auto* grid = new QGridLayout(group);
  // Puts the label, edit and info button in columns 0, 1 and 2 of the given row, and returns the
  // label and edit so the caller can adjust that pair.
  auto addRow = [&](int row, const char* label, int editId, int infoId) {
    QLabel* l = plat::MakeLabel(group, label);
    QLineEdit* e = plat::MakeEdit(group, editId);
    QPushButton* info = plat::MakeButton(group, "?", infoId);
    info->setVisible(false);
    info->setEnabled(false);
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    grid->addWidget(info, row, 2);
    return std::make_pair(l, e);
  };
  addRow(0, "Change Cutoff", 1244, 1242);
  addRow(1, "Change GSD(Geometric Standard Deviation)", 1163, 1245);
  // Only the edit is changed here; the label is bound too because a structured binding has to name
  // both members of the pair.
  auto [commentLabel, comment] = addRow(2, "Comment", 1160, 1315);
  (void)commentLabel;
  comment->setMaxLength(30);
  comment->setMinimumWidth(220);
  auto [scaleLabel, scale] = addRow(3, "Change x-axis Scaling on Probability Graphs", 1174, 1248);
  scaleLabel->setVisible(false);  // the scaling always stays 1
  scale->setVisible(false);
  v->addWidget(group);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Show Graph is both default and auto-default, so Enter activates it even while another button
  // has focus.
  QPushButton* show = plat::MakeButton(&d, "&Show Graph", 1243);
  show->setDefault(true);
  show->setAutoDefault(true);
  buttons->addWidget(show);
  buttons->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  v->addLayout(buttons);
}

}  // namespace

void RegisterGraphDialogTemplates() { plat::RegisterDialogTemplate(148, BuildProbDlg); }
