/*
 * Builds the soil concentration search dialog and supplies the progress reporting for its search.
 * The dialog is a grid of labelled edits and an age group combo above a note and the
 * Find/Cancel/Help row. During a search, each Update call refreshes a modal progress window that
 * is shown only after the search has run 300 ms, and returns whether the user has cancelled.
 * Registration installs both the layout and the factory that makes the progress reporter from a
 * search dialog.
 */
#include "resources/dialogs/findsoildialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/qt/qtdialogwindow.h"
#include "runs/findsoilconc.h"

namespace {

// "Find Soil Pb Concentration"
void BuildFindSoilConc(QDialog& d) {
  d.setWindowTitle("Find Soil Pb Concentration");
  auto* v = new QVBoxLayout(&d);

  auto* grid = new QGridLayout;
  // Twelve '0' advances of the dialog font, the minimum width of every edit added by addRow.
  const int editWidth = d.fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12;
  // Returns the edit it adds; a null unit leaves column 2 of that row empty.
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
  // Copies the first kAgeGroupCount items of the age group table into the strings the combo takes.
  std::vector<std::string> ages(FindSoilConc::kAgeGroupItems,
                                FindSoilConc::kAgeGroupItems + FindSoilConc::kAgeGroupCount);
  grid->addWidget(plat::MakeCombo(&d, FindSoilConc::IDC_AGE_GROUP, ages), 3, 1, 1, 2);
  QLineEdit* result = addRow(4, "Soil and/or Dust Concentration", FindSoilConc::IDC_RESULT, "PPM");
  // The result edit only displays a value; the user cannot type into it.
  result->setReadOnly(true);
  v->addLayout(grid);

  auto* row = new QHBoxLayout;
  QLabel* note = plat::MakeLabel(&d, "Depending on the values entered, calculating the PRG may take a few moments.");
  // Word wrap plus stretch 1 lets the note take the spare width and wrap beside the buttons.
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

// Shown over the search dialog while a search runs: how far it got and Cancel.
// Modal, so nothing else can start while the UI thread keeps painting.
class ProgressWindow final : public QDialog {
public:
  explicit ProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("FindSoilProgress");
    setWindowTitle("Find Soil Pb Concentration");
    // ApplicationModal blocks input to every other window while this one is shown.
    setWindowModality(Qt::ApplicationModal);
    auto* v = new QVBoxLayout(this);
    m_text = plat::MakeLabel(this, "Searching for the soil concentration...");
    v->addWidget(m_text);
    m_bar = new QProgressBar(this);
    // A range of 0 to 1000 gives the bar tenth-of-a-percent steps; Show maps mean / target onto
    // it.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);
    v->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = plat::MakeButton(this, "Cancel", CDialog::IDCANCEL);
    // Clicking Cancel goes through the overridden reject, so it does not close the window.
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::reject);
    row->addWidget(m_cancel);
    v->addLayout(row);
  }
  // Esc and the close box as well; the search closes the window as it ends.
  void reject() override {
    // Unlike QDialog::reject, this leaves the window open; it records the request and disables
    // Cancel, so it is pressed only once.
    m_cancelled = true;
    m_cancel->setEnabled(false);
  }
  bool Cancelled() const { return m_cancelled; }
  void Show(long tried, double mean, double target) {
    m_text->setText(plat::FromCp1252("Concentrations tried: %1\nGeometric mean: %2 \xB5g/dL of the target %3 \xB5g/dL")
                        .arg(tried)
                        .arg(mean, 0, 'f', 4)
                        .arg(target, 0, 'f', 4));
    // Mean 2.5 against target 10 gives 0.25, so the bar shows 250; a mean above the target clamps
    // to 1000, and a target of 0 or less sets 0 without dividing.
    m_bar->setValue(target > 0 ? static_cast<int>(std::clamp(mean / target, 0.0, 1.0) * 1000) : 0);
  }

private:
  QLabel* m_text;
  QProgressBar* m_bar;
  QPushButton* m_cancel;
  bool m_cancelled = false;
};

// The window appears only when a search takes a moment; until then the UI
// thread, waiting for the search, paints but takes no input, so the search
// dialog cannot be used again while its search runs.
class QtFindSoilProgress final : public IFindSoilProgress {
public:
  // The clock starts with the reporter, so the delay counts from the start of the search.
  explicit QtFindSoilProgress(QWidget* parent) : m_window(parent) { m_clock.start(); }
  bool Update(long tried, double mean, double target) override {
    // The text is refreshed even while the window is hidden, so it is current when it first
    // appears.
    m_window.Show(tried, mean, target);
    // Updates at 100 ms and 250 ms leave the window hidden; the first one at or after 300 ms shows
    // it.
    if (!m_window.isVisible() && m_clock.elapsed() >= kShowAfterMs) m_window.show();
    // True until the user has cancelled.
    return !m_window.Cancelled();
  }

private:
  static constexpr int kShowAfterMs = 300;
  // The window is a member, so it is destroyed together with the reporter.
  ProgressWindow m_window;
  QElapsedTimer m_clock;
};

}  // namespace

std::unique_ptr<IFindSoilProgress> MakeFindSoilProgressWindow(FindSoilConc& dialog) {
  // dynamic_cast yields nullptr when Window() is null or not a QWidget, and the progress window
  // then has no parent.
  return std::make_unique<QtFindSoilProgress>(dynamic_cast<QWidget*>(dialog.Window()));
}

void RegisterFindSoilDialogTemplates() {
  plat::RegisterDialogTemplate(FindSoilConc::IDD, BuildFindSoilConc);
  // Hands MakeFindSoilProgressWindow to SetFindSoilProgress along with the layout registration.
  SetFindSoilProgress(MakeFindSoilProgressWindow);
}
