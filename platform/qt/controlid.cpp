/*
 * Stores a control's id as a named dynamic property on its widget and reads it back, giving -1
 * when none was set.
 */
#include "platform/qt/controlid.h"

#include <QVariant>
#include <QWidget>

namespace plat {

namespace {
const char kIdProperty[] = "vardoControlId";
}  // namespace

void SetControlId(QWidget* widget, int id) { widget->setProperty(kIdProperty, id); }

int ControlId(const QWidget* widget) {
  const QVariant v = widget->property(kIdProperty);
  return v.isValid() ? v.toInt() : -1;
}

}  // namespace plat
