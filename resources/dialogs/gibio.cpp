/*
 * Registers the GI values/bioavailability dialog (template 108) and its explanatory note (template
 * 1197). The first lays out a media table of absorption edits, a No/Yes choice for alternate
 * parameters, two advanced columns whose headings and edits start disabled, and the button row.
 * The note stacks word-wrapped paragraphs, a hyperlink label and a centred OK button.
 */
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "inputs/gibio.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/dialogkit.h"

namespace res::dialogs {

namespace {

// One row of the media table: its label and the id of its absorption edit.
struct Medium {
  const char* label;
  int editId;
};

// Five media, in the order the rows are laid out, starting at row 1.
const Medium kMedia[] = {
    {"Soil", 1141}, {"Dust", 1143}, {"Water", 1145}, {"Diet", 1147}, {"Alternate Source", 1149},
};

// The notes' paragraphs wrap; their width follows the font so they read the same at any scale.
QLabel* Paragraph(QWidget* parent, const std::string& text, int id = -1) {
  QLabel* label = plat::MakeLabel(parent, text, id);
  label->setWordWrap(true);
  // The minimum width of 60 average characters of the label's font fixes where the wrapping
  // happens.
  label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
  return label;
}

}  // namespace

void RegisterGiBio() {
  plat::RegisterDialogTemplate(108, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "GI Values/Bioavailability Information");

    auto* media = new QGridLayout;
    // Bottom alignment lines MEDIA up with the last line of the three-line heading beside it.
    media->addWidget(plat::MakeLabel(&d, "MEDIA"), 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    QLabel* absorption = plat::MakeLabel(&d, "ABSORPTION\nFRACTION\nPERCENT");
    absorption->setAlignment(Qt::AlignCenter);
    media->addWidget(absorption, 0, 1, Qt::AlignBottom);
    // The info button, id 1139, is created hidden and disabled by InfoButton.
    media->addWidget(InfoButton(&d, 1139), 0, 2, Qt::AlignBottom);
    int row = 1;
    for (const Medium& medium : kMedia) {
      media->addWidget(plat::MakeLabel(&d, medium.label), row, 0);
      media->addWidget(Edit(&d, medium.editId), row, 1);
      ++row;
    }
    // Column 3 takes the spare width, keeping the media columns narrow on the left.
    StretchColumn(media, 3);
    outer->addLayout(media);

    // Half a line of the dialog font separates the table from the choice below.
    outer->addSpacing(d.fontMetrics().height() / 2);
    auto* access = new QHBoxLayout;
    access->addWidget(plat::MakeLabel(&d, "Access alternate bioavailability parameters?"));
    access->addWidget(plat::MakeRadio(&d, "No", 1255));
    access->addWidget(plat::MakeRadio(&d, "Yes", 1254));
    access->addStretch(1);
    outer->addLayout(access);

    auto* advanced = new QGridLayout;
    // Per column: the heading label's id, then the edit's id.
    const int advancedIds[2][2] = {{1399, 1150}, {1400, 1151}};
    const char* const advancedTexts[2] = {"FRACTION PASSIVE/\nTOTAL ACCESSIBLE", "HALF SATURATION\nLevel (\xB5g/day)"};
    for (int c = 0; c < 2; ++c) {
      QLabel* heading = plat::MakeLabel(&d, advancedTexts[c], advancedIds[c][0]);
      heading->setAlignment(Qt::AlignCenter);
      // Both the heading and the edit of each column start disabled.
      heading->setEnabled(false);
      QLineEdit* edit = Edit(&d, advancedIds[c][1]);
      edit->setEnabled(false);
      advanced->addWidget(heading, 0, c, Qt::AlignBottom);
      advanced->addWidget(edit, 1, c);
    }
    StretchColumn(advanced, 2);
    outer->addLayout(advanced);

    outer->addSpacing(d.fontMetrics().height() / 2);
    // Help id 1401, with the Reset button.
    AddButtonRow(outer, &d, 1401, true);
  });
}

void RegisterGiBioNote() {
  plat::RegisterDialogTemplate(1197, [](QDialog& d) {
    QVBoxLayout* outer = StartDialog(d, "GI Values/Bioavailability");
    outer->addWidget(Paragraph(&d,
                               "The GI/Bioavailability Data entry screen allows the user to make adjustments in the "
                               "gastrointestinal absorption coefficients to account for site-specific information on "
                               "bioavailability."));
    outer->addWidget(Paragraph(&d,
                               "Bioavailability of soil Pb may vary depending on the Pb source.  Differences in "
                               "bioavailability are thought to reflect differences in gastrointestinal absorption of "
                               "specific Pb species and particle sizes, which vary depending on the source."));
    outer->addWidget(Paragraph(&d,
                               "ZAQ has released guidance on incorporating site specific bioavailability data for "
                               "lead.\nFor further details go here:"));
    // The hyperlink shows and opens this address.
    outer->addWidget(plat::MakeLabel(&d, kBioGuidanceSite, 1473));

    auto* buttons = new QHBoxLayout;
    // A stretch on each side centres the single OK button.
    buttons->addStretch(1);
    buttons->addWidget(plat::MakeButton(&d, "&OK", 1));
    buttons->addStretch(1);
    outer->addLayout(buttons);
  });
}

}  // namespace res::dialogs
