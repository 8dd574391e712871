// Building blocks shared by the input-dialog layouts.
#pragma once

#include <array>
#include <string>

class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace res::dialogs {

using YearIds = std::array<int, 7>;

// An edit whose preferred width fits `chars` digits, so rows of seven stay compact.
QLineEdit* Edit(QWidget* parent, int id, int chars = 9);

// The small "?" information button: present under its id, hidden and disabled.
QPushButton* InfoButton(QWidget* parent, int id);

// Hides and disables a control; it keeps its place in the layout for when it is shown.
void HideAndDisable(QWidget* widget);

// The heading row of a per-year grid: "AGE (Years)" over the row labels, then "0-1" to "6-7".
void AddYearHeadings(QGridLayout* grid, QWidget* parent, int row);

struct YearRow {
  QLabel* label = nullptr;  // nullptr for a row without a label
  std::array<QLineEdit*, 7> edits{};
};
// One per-year row: the label in column 0, the seven edits in columns 1 to 7,
// an information button (infoId >= 0) in column 8.
YearRow AddYearRow(QGridLayout* grid, QWidget* parent, int row, const std::string& label, const YearIds& ids,
                   int labelId = -1, int infoId = -1);

// A grid whose value columns share the spare width evenly.
QGridLayout* ValueGrid(QWidget* parent, int firstValueColumn, int valueColumns);

// Gives the spare width to an otherwise empty column, so controls stay beside their labels.
void StretchColumn(QGridLayout* grid, int column);

// Makes the label columns of several grids equally wide, so their value columns line up.
void AlignLabelColumns(std::initializer_list<QGridLayout*> grids);

// The "GI Values / Bioavailability" group with the "GI / Bio" button 1055 and "Change Values".
QGroupBox* GiBioGroup(QWidget* parent, const std::string& title, int groupId = -1, int labelId = -1);

// The dialog's caption and its outer layout.
QVBoxLayout* StartDialog(QDialog& dialog, const std::string& caption);

// "&OK" 1, "&Cancel" 2, "&Reset" 3 (when reset) and "Help?" at the bottom right.
void AddButtonRow(QVBoxLayout* outer, QWidget* parent, int helpId, bool reset);

void RegisterAir();
void RegisterDiet();
void RegisterWater();
void RegisterSoilDust();
void RegisterMultipleSource();
void RegisterGiBio();
void RegisterGiBioNote();
void RegisterMaternal();
void RegisterAlternateSource();

}  // namespace res::dialogs
