// System colours and the two style globals, set per test and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <tuple>

#include "toolkit/colors.h"

using Rgb = std::tuple<int, int, int>;

// Two overloads let a QColor returned by a helper and a QRgb read from an image be compared with
// the same tuple. The alpha of a QRgb is dropped.
inline Rgb RgbOf(const QColor& c) { return {c.red(), c.green(), c.blue()}; }
inline Rgb RgbOf(QRgb c) { return {qRed(c), qGreen(c), qBlue(c)}; }

// Highlights under which the three schemes are recognised (HighlightPlus10 matches).
inline const QColor kBlueHighlight(49, 106, 197);
inline const QColor kOliveHighlight(147, 160, 112);
inline const QColor kSilverHighlight(178, 180, 191);
inline const QColor kPlainHighlight(10, 36, 106);  // no scheme

// The default face, shadow and button highlight, which the tests' expected colours assume.
inline const QColor kFace(212, 208, 200);
inline const QColor kShadow(128, 128, 128);
inline const QColor kButtonHighlight(255, 255, 255);

// The palette is application-wide and the style values are globals, so TearDown must restore them
// or one test's settings would carry into the next.
class ToolkitColours : public ::testing::Test {
protected:
  void SetUp() override {
    m_saved = QApplication::palette();
    SetSystemColours(kFace, kShadow, kButtonHighlight, kPlainHighlight);
    g_bThemeActive = 0;
    g_nVisualStyle = kGuiStyleFlat;
  }
  void TearDown() override {
    QApplication::setPalette(m_saved);
    g_bThemeActive = 0;
    g_nVisualStyle = kGuiStyleFlat;
  }

  static void SetSystemColours(const QColor& face, const QColor& shadow, const QColor& buttonHighlight,
                               const QColor& highlight) {
    // The current palette is copied first, so roles other than Button, Dark, Light and Highlight
    // keep their values.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Dark, shadow);
    p.setColor(QPalette::Light, buttonHighlight);
    p.setColor(QPalette::Highlight, highlight);
    QApplication::setPalette(p);
  }
  static void SetHighlight(const QColor& highlight) { SetSystemColours(kFace, kShadow, kButtonHighlight, highlight); }

private:
  QPalette m_saved;
};
