// A dialog's controls carry their ids as a widget property, so code speaks of
// a control by the id its template gives it.
#pragma once

class QWidget;

namespace plat {

// Marks a widget as the control with this id.
void SetControlId(QWidget* widget, int id);
int ControlId(const QWidget* widget);  // -1 when none

}  // namespace plat
