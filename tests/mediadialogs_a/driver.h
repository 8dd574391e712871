// Drives the media dialogs: a program folder of their own, Qt windows or
// scripted ones, the run mode, and the dialog that is up when a step runs.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <string>

#include "engine/runmode.h"
#include "tests/support/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
#include "tests/inputs/media_fixture.h"

namespace dlgtest {

using Act = std::function<void(plat::QtDialogWindow&)>;

// Runs act on the modal dialog with this caption as soon as it is up.
inline void WhenShown(const QString& caption, Act act, int tries = 300) {
  QTimer::singleShot(tries == 300 ? 0 : 10, [caption, act, tries] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && w->windowTitle() == caption) {
      act(*w);
      return;
    }
    if (tries > 0) {
      WhenShown(caption, act, tries - 1);
      return;
    }
    ADD_FAILURE() << "never shown: " << caption.toStdString();
    if (w) w->done(2);
  });
}

inline QLineEdit* EditOf(plat::QtDialogWindow& w, int id) { return qobject_cast<QLineEdit*>(w.Control(id)); }
inline std::string Text(plat::QtDialogWindow& w, int id) { return EditOf(w, id)->text().toStdString(); }
inline void Type(plat::QtDialogWindow& w, int id, const char* text) { EditOf(w, id)->setText(QString::fromUtf8(text)); }
inline void Click(plat::QtDialogWindow& w, int id) { qobject_cast<QAbstractButton*>(w.Control(id))->click(); }
inline bool Checked(plat::QtDialogWindow& w, int id) { return qobject_cast<QAbstractButton*>(w.Control(id))->isChecked(); }
inline bool Enabled(plat::QtDialogWindow& w, int id) { return w.Control(id)->isEnabled(); }
inline bool LightYellow(plat::QtDialogWindow& w, int id) {
  return w.Control(id)->palette().color(QPalette::Base) == QColor(255, 250, 205);
}

// A program folder with Qt windows; the run mode is put back afterwards.
struct QtFolder : ProgramFolder {
  QtFolder() { previousFactory = plat::SetWindowFactory(&factory); }
  ~QtFolder() {
    plat::SetWindowFactory(previousFactory);
    g_nRunMode = previousMode;
  }
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previousFactory = nullptr;
  int previousMode = g_nRunMode;
};

// A program folder with scripted windows.
struct FakeFolder : ProgramFolder {
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  int previousMode = g_nRunMode;
  ~FakeFolder() { g_nRunMode = previousMode; }
};

inline std::vector<std::string> Titles(const std::vector<plat::ScriptedServices::Record>& calls) {
  std::vector<std::string> titles;
  for (const auto& c : calls)
    if (c.kind == "MessageBox") titles.push_back(c.title);
  return titles;
}

}  // namespace dlgtest
