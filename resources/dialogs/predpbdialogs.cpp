/*
 * Builds the known-media blood lead prediction dialog and registers it under CPredPb::IDD. All
 * controls sit in one three-column grid on the dialog, with labels in column 0 and fields in
 * column 1. The medium and age lists are filled from the g_szBloodLead arrays, using their
 * item-count constants. The predicted concentration appears in a read-only edit next to a hidden
 * info button. The button row spans the last grid row; its View Text File button starts disabled.
 */
#include "resources/dialogs/predpbdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/qtdialogwindow.h"
#include "runs/bloodlead.h"
#include "runs/predpb.h"

namespace {

// "Geometric Mean Blood Pb (Known Media Concentration)"
void BuildPredPb(QDialog& d) {
  d.setWindowTitle(QString::fromLatin1("Geometric Mean Blood Pb (Known Media Concentration)"));
  auto* grid = new QGridLayout(&d);
  // The row advances only in the call that adds a row's field, so each label shares its row with
  // its field; Select Medium and its list sit on row 0, then row becomes 1.
  int row = 0;
  grid->addWidget(plat::MakeLabel(&d, "Select Medium"), row, 0);
  grid->addWidget(plat::MakeCombo(&d, CPredPb::IDC_MEDIUM,
                                  {g_szBloodLeadMedia, g_szBloodLeadMedia + kBloodLeadMediumItems}),
                  row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Enter Known Medium Concentration"), row, 0);
  grid->addWidget(plat::MakeEdit(&d, CPredPb::IDC_CONC), row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Select Age"), row, 0);
  grid->addWidget(plat::MakeCombo(&d, CPredPb::IDC_AGE, {g_szBloodLeadAges, g_szBloodLeadAges + kBloodLeadAgeItems}),
                  row++, 1);
  grid->addWidget(plat::MakeLabel(&d, "Enter the Result File Name"), row, 0);
  grid->addWidget(plat::MakeEdit(&d, CPredPb::IDC_RESULTNAME), row++, 1);
  // The check box takes a whole row by itself, spanning columns 0 and 1.
  grid->addWidget(plat::MakeCheck(&d, "Export data into a Spreadsheet Format", CPredPb::IDC_SPREADSHEET), row++, 0,
                  1, 2);
  grid->addWidget(plat::MakeLabel(&d, "Predicted Blood Pb Concentration (\xB5g/dL)"), row, 0);
  QLineEdit* pbb = plat::MakeEdit(&d, CPredPb::IDC_PBB);
  // Read-only, so the predicted value can be shown and selected but not typed.
  pbb->setReadOnly(true);
  grid->addWidget(pbb, row, 1);
  QPushButton* info = plat::MakeButton(&d, "?", CPredPb::IDC_INFO);
  info->hide();
  grid->addWidget(info, row++, 2);

  auto* buttons = new QHBoxLayout;
  QPushButton* run = plat::MakeButton(&d, "&Run", CPredPb::IDC_RUN);
  run->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(run);
  buttons->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  QPushButton* view = plat::MakeButton(&d, "&View Text File", CPredPb::IDC_VIEW);
  view->setEnabled(false);
  buttons->addWidget(view);
  buttons->addWidget(plat::MakeButton(&d, "Help?", CPredPb::IDC_HELP));
  // Six rows come before this one (0 to 5), so the buttons land on row 6 and span all three
  // columns.
  grid->addLayout(buttons, row, 0, 1, 3);
}

}  // namespace

void RegisterPredPbDialogTemplates() {
  plat::RegisterDialogTemplate(CPredPb::IDD, BuildPredPb);
}
