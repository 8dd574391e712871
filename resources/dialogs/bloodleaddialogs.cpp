/*
 * Builds the blood-lead-versus-media dialog and the dialog that chooses how its results are shown,
 * and registers each under its class's IDD. The first is a single grid of labelled inputs, three
 * combos filled from the class's string tables, a result name, a spreadsheet check and a
 * Run/Cancel/Help row. The second offers text or graph display as radios, with a comment line
 * whose label, edit and info button start disabled.
 */
#include "resources/dialogs/bloodleaddialogs.h"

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
#include "runs/bloodlead.h"

namespace {

// The small information buttons stay hidden and disabled.
QPushButton* HiddenInfo(QWidget* parent, int id) {
  // The button is still created under its id; it only starts disabled and hidden.
  QPushButton* b = plat::MakeButton(parent, "?", id);
  b->setEnabled(false);
  b->hide();
  return b;
}

// "Blood Lead vs. Media Concentration"
void BuildBloodLead(QDialog& d) {
  d.setWindowTitle("Blood Lead vs. Media Concentration");
  auto* grid = new QGridLayout(&d);
  // row advances only on the last widget of each line, so a line's label, field and button share
  // one row: Start Value's label, edit and info button all land in row 1, and then row becomes 2.
  int row = 0;
  grid->addWidget(plat::MakeLabel(&d, "Select Medium"), row, 0);
  // Items are the first kBloodLeadMediumItems entries of the media table, passed as a begin and
  // end pointer pair.
  grid->addWidget(plat::MakeCombo(&d, CBloodLead::IDC_MEDIUM,
                                  {g_szBloodLeadMedia, g_szBloodLeadMedia + kBloodLeadMediumItems}),
                  row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Start Value"), row, 0);
  grid->addWidget(plat::MakeEdit(&d, CBloodLead::IDC_START), row, 1);
  grid->addWidget(HiddenInfo(&d, CBloodLead::IDC_INFO_RANGE), row++, 2);
  grid->addWidget(plat::MakeLabel(&d, "End Value"), row, 0);
  grid->addWidget(plat::MakeEdit(&d, CBloodLead::IDC_END), row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Number of runs"), row, 0);
  grid->addWidget(plat::MakeEdit(&d, CBloodLead::IDC_RUNS), row, 1);
  grid->addWidget(HiddenInfo(&d, CBloodLead::IDC_INFO_RUNS), row++, 2);
  grid->addWidget(plat::MakeLabel(&d, "Select Age"), row, 0);
  grid->addWidget(plat::MakeCombo(&d, CBloodLead::IDC_AGE, {g_szBloodLeadAges, g_szBloodLeadAges + kBloodLeadAgeItems}),
                  row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Output to File?"), row, 0);
  // Only the first two entries of the output choice table are offered.
  grid->addWidget(plat::MakeCombo(&d, CBloodLead::IDC_OUTPUT,
                                  {g_szBloodLeadOutputChoices, g_szBloodLeadOutputChoices + 2}),
                  row, 1);
  grid->addWidget(HiddenInfo(&d, CBloodLead::IDC_INFO_OUTPUT), row++, 2);
  // The label and the name edit each take a row of their own, spanning columns 0 and 1.
  grid->addWidget(plat::MakeLabel(&d, "Enter the Result File Name"), row++, 0, 1, 2);
  QLineEdit* name = plat::MakeEdit(&d, CBloodLead::IDC_RESULTNAME);
  // Twenty-four 'M' advances of the edit's font.
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
  grid->addWidget(name, row++, 0, 1, 2);
  grid->addWidget(plat::MakeCheck(&d, "Export data into a Spreadsheet Format", CBloodLead::IDC_SPREADSHEET), row++, 0,
                  1, 2);

  auto* buttons = new QHBoxLayout;
  QPushButton* run = plat::MakeButton(&d, "&Run", CBloodLead::IDC_RUN);
  run->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  buttons->addWidget(plat::MakeButton(&d, "Help?", CBloodLead::IDC_HELP));
  // The button row spans all three columns, the column of hidden info buttons included.
  grid->addLayout(buttons, row, 0, 1, 3);
}

// "Show Results As...."
void BuildPbResult(QDialog& d) {
  d.setWindowTitle("Show Results As....");
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeLabel(&d, "Computation is done."));
  QGroupBox* group = plat::MakeGroup(&d, "Choose from the following options:");
  auto* g = new QVBoxLayout(group);
  g->addWidget(plat::MakeRadio(group, "Display as Text File", CPbResult::IDC_TEXT));
  g->addWidget(plat::MakeRadio(group, "Display as Blood Conc. vs Media Conc. Graph (*.lin)", CPbResult::IDC_GRAPH));
  auto* comment = new QHBoxLayout;
  // The comment label, edit and info button sit inside the group, beside the radios.
  QLabel* label = plat::MakeLabel(group, "Comment", CPbResult::IDC_COMMENT_LABEL);
  QLineEdit* edit = plat::MakeEdit(group, CPbResult::IDC_COMMENT);
  QPushButton* info = plat::MakeButton(group, "?", CPbResult::IDC_INFO);
  // The static_casts give the initializer list a single element type; without them the three
  // pointer types would not deduce one.
  for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(edit), static_cast<QWidget*>(info)})
    w->setEnabled(false);
  comment->addWidget(label);
  comment->addWidget(edit);
  comment->addWidget(info);
  g->addLayout(comment);
  v->addWidget(group);
  auto* row = new QHBoxLayout;
  row->addStretch();
  // OK and Cancel use ids 1 and 2.
  row->addWidget(plat::MakeButton(&d, "&OK", 1));
  row->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  v->addLayout(row);
}

}  // namespace

// Each builder is registered under the IDD of the class it lays out.
void RegisterBloodLeadDialogTemplates() {
  plat::RegisterDialogTemplate(CBloodLead::IDD, BuildBloodLead);
  plat::RegisterDialogTemplate(CPbResult::IDD, BuildPbResult);
}
