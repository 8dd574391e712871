// Shared by the dialog tests: a program folder with the shipped default files,
// the real dialog layouts on offscreen Qt windows, and a way to act on the
// modal dialog with a given caption once it is up.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "engine/runmode.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/inputdialogs.h"
#include "tests/inputs/media_fixture.h"

using Window = plat::QtDialogWindow;

// Acts on the modal dialog with this caption once it is up (polled, as a
// dialog may come up inside another one's handler).
inline void WhenModal(const QString& title, std::function<void(Window&)> act, int tries = 300) {
  QTimer::singleShot(5, [=] {
    auto* w = dynamic_cast<Window*>(QApplication::activeModalWidget());
    if (w && w->isVisible() && w->windowTitle() == title) return act(*w);
    if (tries > 0) return WhenModal(title, act, tries - 1);
    ADD_FAILURE() << "no dialog " << title.toStdString();
    if (w) w->reject();
  });
}

inline QLineEdit* EditOf(Window& w, int id) { return qobject_cast<QLineEdit*>(w.Control(id)); }
inline std::string TextOf(Window& w, int id) { return EditOf(w, id)->text().toStdString(); }
inline bool EnabledOf(Window& w, int id) { return w.Control(id)->isEnabled(); }
inline bool Yellow(Window& w, int id) {
  return EditOf(w, id)->palette().color(QPalette::Base) == QColor(255, 250, 205);
}

// Types text over what the edit holds, key by key.
inline void Type(Window& w, int id, const char* text) {
  QLineEdit* e = EditOf(w, id);
  e->selectAll();
  QTest::keyClicks(e, QString::fromUtf8(text));
}
inline void Click(Window& w, int id) { qobject_cast<QAbstractButton*>(w.Control(id))->click(); }

struct DialogFolder : ShippedFolder {
  DialogFolder() {
    res::RegisterInputDialogTemplates();
    g_nRunMode = kRunModeResearch;
  }
  ~DialogFolder() {
    plat::SetWindowFactory(previous);
    g_nRunMode = kRunModeResearch;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
  // The last message box: its title and text.
  std::pair<std::string, std::string> LastMessage() {
    for (auto calls = Services().Calls(); !calls.empty(); calls.pop_back())
      if (calls.back().kind == "MessageBox") return {calls.back().title, calls.back().text};
    return {};
  }
  int Prompts() {
    int n = 0;
    for (const auto& c : Services().Calls()) n += c.kind == "PromptComment";
    return n;
  }

  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
};
