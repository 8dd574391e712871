#pragma once
// Acts on a modal dialog of the real Qt windows once it is up: the dialog runs
// its own event loop, so the test answers it from a timer.
#include <functional>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/qtdialogwindow.h"

inline void WhenModal(const QString& title, std::function<void(plat::QtDialogWindow&)> act, int tries = 300) {
  QTimer::singleShot(10, [=] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && w->windowTitle() == title) return act(*w);
    if (tries > 0) return WhenModal(title, act, tries - 1);
    ADD_FAILURE() << "no dialog " << title.toStdString();
    if (w) w->reject();
  });
}
