/*
 * Builds the three start-up dialogs and registers them as templates 102, 1201 and 100. The
 * Disclaimer and the About box share the kParagraphs texts and use the same helpers: word-wrapped
 * paragraphs and a horizontally centred single button. In both, empty plain-text labels with ids
 * receive text that this layout does not set. Choose User Mode pairs Beginner/Advanced radios with
 * an always-advanced check box. Each builder sets a minimum width or hands placement to plat, and
 * the wrapped text then flows within that width.
 */
#include "resources/dialogs/startupdialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "appicon/appicon.h"
#include "platform/qt/qtdialogwindow.h"

namespace {

// Word wrap lets a long paragraph take several lines within the dialog's width instead of forcing
// the dialog wider.
QLabel* Paragraph(QDialog& d, const char* text) {
  QLabel* l = plat::MakeLabel(&d, text);
  l->setWordWrap(true);
  return l;
}

// The link texts are the dialog's to fill; an empty static has no markup.
QLabel* Link(QDialog& d, int id) {
  // Plain text format makes whatever text is later set show literally, without Qt guessing it is
  // rich text.
  QLabel* l = plat::MakeLabel(&d, "", id);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// Equal stretches on both sides keep the widget centred at any dialog width.
QHBoxLayout* Centred(QWidget* w) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(w);
  row->addStretch();
  return row;
}

// The paragraphs the disclaimer and the About box share.
constexpr const char* kParagraphs[] = {
    "This software represents an ongoing effort of the sponsoring agency to provide a tool for estimating "
    "blood lead concentrations in children exposed to lead in their environment.",
    "It is to be used together with the user's guide and the technical reference manual of the Windows "
    "version of the model.",
    "The model and its guidance are updated from time to time."};

// "Disclaimer"
void BuildDisclaimer(QDialog& d) {
  d.setWindowTitle("Disclaimer");
  auto* v = new QVBoxLayout(&d);
  // The shared paragraphs come first, then the text that is only in the disclaimer.
  for (const char* p : kParagraphs) v->addWidget(Paragraph(d, p));
  v->addWidget(Paragraph(d, "Current information about the model is available at the web site:"));
  v->addWidget(Link(d, 1473));
  v->addSpacing(6);
  v->addWidget(Paragraph(d, "Questions about the use of the model and the interpretation of its results go to the "
                            "model's technical support centre."));
  auto* mail = new QHBoxLayout;
  mail->addWidget(plat::MakeLabel(&d, "Send questions via email to "));
  mail->addWidget(Link(d, 1474));
  mail->addStretch();
  v->addLayout(mail);
  v->addWidget(plat::MakeLabel(&d, "Submit problem reports to:"));
  v->addWidget(Link(d, 1475));
  v->addLayout(Centred(plat::MakeButton(&d, "&Close", 1)));
  // The minimum width bounds how narrow the wrapped paragraphs can get; below 460 pixels they
  // would wrap into more lines.
  d.setMinimumWidth(460);
}

// "Choose User Mode"
void BuildUserMode(QDialog& d) {
  d.setWindowTitle("Choose User Mode");
  plat::LeavePlacementToDesktop(d);
  auto* v = new QVBoxLayout(&d);
  v->addWidget(plat::MakeLabel(&d, "Please choose Beginner or Advanced User Mode?"));
  auto* radios = new QHBoxLayout;
  // Both radios are children of the dialog, so they exclude each other; &e and &A give Alt+E and
  // Alt+A.
  radios->addWidget(plat::MakeRadio(&d, "B&eginner", 1276));
  radios->addWidget(plat::MakeRadio(&d, "&Advanced", 1272));
  radios->addStretch();
  v->addLayout(radios);
  v->addWidget(plat::MakeCheck(&d, "Always Start in Advanced User Mode", 1181));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(plat::MakeButton(&d, "OK", 1));
  row->addWidget(plat::MakeButton(&d, "Help?", 2));
  v->addLayout(row);
}

// "About VARDO Lead Model "
void BuildAbout(QDialog& d) {
  d.setWindowTitle("About VARDO Lead Model ");
  auto* v = new QVBoxLayout(&d);
  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(&d);
  // The application icon is drawn at 32 by 32 pixels and pinned to the top, beside the text block.
  icon->setPixmap(ApplicationIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  auto* texts = new QVBoxLayout;
  // Like the link labels, the version line is an empty plain-text label with its own id.
  QLabel* version = plat::MakeLabel(&d, "", 1492);
  version->setTextFormat(Qt::PlainText);
  texts->addWidget(version);
  texts->addWidget(plat::MakeLabel(&d, "Developed for the sponsoring agency by its contractors."));
  // Stretch 1 gives the texts all width the icon does not use.
  top->addLayout(texts, 1);
  v->addLayout(top);
  for (const char* p : kParagraphs) v->addWidget(Paragraph(d, p));
  v->addWidget(Paragraph(d, "Current information about the model is available from the sponsoring agency."));
  v->addLayout(Centred(plat::MakeButton(&d, "OK", 1)));
  d.setMinimumWidth(420);
}

}  // namespace

void RegisterStartupDialogTemplates() {
  plat::RegisterDialogTemplate(102, BuildDisclaimer);
  plat::RegisterDialogTemplate(1201, BuildUserMode);
  plat::RegisterDialogTemplate(100, BuildAbout);
}
