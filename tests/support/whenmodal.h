#pragma once
// Acts on a modal dialog of the real Qt windows once it is up: the dialog runs
// its own event loop, so the test answers it from a timer. When the dialog does
// not come, the test fails there and whatever dialog is modal is closed, so a
// test never waits on a dialog nobody answers.
#include <functional>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/qt/qtdialogwindow.h"

template <class Dialog>
void WhenModalOf(std::function<bool(Dialog&)> wanted, std::function<void(Dialog&)> act, const std::string& what,
                 int tries = 300) {
  QTimer::singleShot(10, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* w = dynamic_cast<Dialog*>(modal);
    if (w && w->isVisible() && wanted(*w)) return act(*w);
    if (tries > 0) return WhenModalOf<Dialog>(wanted, act, what, tries - 1);
    ADD_FAILURE() << "no dialog " << what;
    if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
  });
}

inline void WhenModal(const QString& title, std::function<void(plat::QtDialogWindow&)> act, int tries = 300) {
  WhenModalOf<plat::QtDialogWindow>([title](plat::QtDialogWindow& w) { return w.windowTitle() == title; }, act,
                                    title.toStdString(), tries);
}
