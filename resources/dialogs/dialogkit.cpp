/*
 * Supplies the pieces the input dialogs are assembled from: compact number edits, hidden info
 * buttons, per-age grids with seven value columns, a GI/Bio group, the caption and the bottom
 * button row. Each piece registers ids through the platform helpers and adds itself to the layout
 * or parent it is given, so the dialog files only choose ids and positions. The per-age helpers
 * agree on one column scheme: labels in column 0, age bands in columns 1 to 7, info buttons in
 * column 8.
 */
#include "resources/dialogs/dialogkit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/qtdialogwindow.h"

namespace res::dialogs {

namespace {

// Qt sizes an edit for 17 'x' whatever it holds; numbers need far less. The
// hint follows the font, so the layout scales with it.
class NumberEdit final : public QLineEdit {
public:
  NumberEdit(QWidget* parent, int chars) : QLineEdit(parent), m_chars(chars) {}

  QSize sizeHint() const override { return WithDigits(m_chars); }

  // Squeezed by a small screen, an edit still shows five digits.
  QSize minimumSizeHint() const override { return WithDigits(std::min(m_chars, 5)); }

private:
  QSize WithDigits(int digits) const {
    // Qt's own hint, minus seventeen 'x' widths, plus `digits` '0' widths: if both characters are
    // 7 px wide, seven digits make the edit 49 - 119 = 70 px narrower.
    QSize size = QLineEdit::sizeHint();
    const QFontMetrics fm(font());
    size.rwidth() += fm.horizontalAdvance(QLatin1Char('0')) * digits - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    return size;
  }

  int m_chars;
};

// Headings of the seven age columns, in column order.
const char* const kYears[7] = {"0-1", "1-2", "2-3", "3-4", "4-5", "5-6", "6-7"};

}  // namespace

QLineEdit* Edit(QWidget* parent, int id, int chars) {
  auto* edit = new NumberEdit(parent, chars);
  // Apart from its size hints the edit is a plain QLineEdit carrying its control id.
  plat::SetControlId(edit, id);
  return edit;
}

void HideAndDisable(QWidget* widget) {
  widget->setEnabled(false);
  widget->hide();
}

QPushButton* InfoButton(QWidget* parent, int id) {
  QPushButton* button = plat::MakeButton(parent, "?", id);
  // A fixed size policy keeps the '?' button at its own size instead of widening with its column.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  HideAndDisable(button);
  return button;
}

QGridLayout* ValueGrid(QWidget* parent, int firstValueColumn, int valueColumns) {
  auto* grid = new QGridLayout(parent);
  // Equal stretch factors split the spare width evenly: with columns 1 to 7 at factor 1, each gets
  // a seventh.
  for (int c = firstValueColumn; c < firstValueColumn + valueColumns; ++c) grid->setColumnStretch(c, 1);
  return grid;
}

void StretchColumn(QGridLayout* grid, int column) {
  // An expanding spacer in row 0 together with stretch 1 lets this column take up the spare width.
  grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
  grid->setColumnStretch(column, 1);
}

void AddYearHeadings(QGridLayout* grid, QWidget* parent, int row) {
  grid->addWidget(plat::MakeLabel(parent, "AGE (Years)"), row, 0);
  // Heading i goes to column 1 + i, above AddYearRow's edit i.
  for (int i = 0; i < 7; ++i) grid->addWidget(plat::MakeLabel(parent, kYears[i]), row, 1 + i, Qt::AlignCenter);
}

YearRow AddYearRow(QGridLayout* grid, QWidget* parent, int row, const std::string& label, const YearIds& ids,
                   int labelId, int infoId) {
  YearRow result;
  // A label is made when there is text or an id; with "" and -1 column 0 stays empty and
  // result.label stays nullptr.
  if (!label.empty() || labelId >= 0) {
    result.label = plat::MakeLabel(parent, label, labelId);
    grid->addWidget(result.label, row, 0);
  }
  for (int i = 0; i < 7; ++i) {
    // Seven digits wide, narrower than the default of nine, so that seven edits fit in one row.
    result.edits[i] = Edit(parent, ids[i], 7);
    grid->addWidget(result.edits[i], row, 1 + i);
  }
  if (infoId >= 0) grid->addWidget(InfoButton(parent, infoId), row, 8);
  return result;
}

void AlignLabelColumns(std::initializer_list<QGridLayout*> grids) {
  int width = 0;
  // Takes the widest column-0 item across all grids; a hidden widget's item reports itself empty,
  // so hidden labels do not widen the column.
  for (QGridLayout* grid : grids)
    for (int r = 0; r < grid->rowCount(); ++r)
      if (QLayoutItem* item = grid->itemAtPosition(r, 0); item && !item->isEmpty())
        width = std::max(width, item->sizeHint().width());
  // Every grid gets the same minimum for column 0, so their column 1 starts at the same x.
  for (QGridLayout* grid : grids) grid->setColumnMinimumWidth(0, width);
}

QGroupBox* GiBioGroup(QWidget* parent, const std::string& title, int groupId, int labelId) {
  QGroupBox* group = plat::MakeGroup(parent, title, groupId);
  auto* row = new QHBoxLayout(group);
  // The button id 1055 is fixed; only the group and label ids vary between callers.
  row->addWidget(plat::MakeButton(group, "GI / Bio", 1055));
  row->addWidget(plat::MakeLabel(group, "Change Values", labelId));
  row->addStretch(1);
  return group;
}

QVBoxLayout* StartDialog(QDialog& dialog, const std::string& caption) {
  dialog.setWindowTitle(plat::FromCp1252(caption));
  return new QVBoxLayout(&dialog);
}

void AddButtonRow(QVBoxLayout* outer, QWidget* parent, int helpId, bool reset) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // The stretch added before the buttons pushes them to the right edge.
  row->addWidget(plat::MakeButton(parent, "&OK", 1));
  row->addWidget(plat::MakeButton(parent, "&Cancel", 2));
  if (reset) row->addWidget(plat::MakeButton(parent, "&Reset", 3));
  row->addWidget(plat::MakeButton(parent, "Help?", helpId));
  outer->addLayout(row);
}

}  // namespace res::dialogs
