// The toolbar's button images as drawn.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <vector>

#include "app/toolbarimages.h"
#include "resources/ids.h"
#include "resources/menus.h"

namespace {

QImage Drawn(int id) {
  return ToolbarIcon(id).pixmap(res::kToolButtonWidth, res::kToolButtonHeight).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How dark the darkest twentieth of what a button draws is (0 black, 255 white).
int Darkest(const QImage& image) {
  std::vector<int> grays;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) >= 128) grays.push_back(qGray(image.pixel(x, y)));
  if (grays.empty()) return 255;
  std::sort(grays.begin(), grays.end());
  return grays[grays.size() / 20];
}

// The air button is drawn as firmly as the others: its darkest strokes are
// no paler than those of the palest other button, so it does not look
// disabled beside them.
TEST(ToolbarImages, AirIsAsDarkAsTheOthers) {
  const int air = Darkest(Drawn(res::ID_TB_AIR));
  int palest = 0;
  for (int id : res::ToolbarButtons()) {
    if (id == res::ID_SEPARATOR || id == res::ID_TB_AIR) continue;
    const int other = Darkest(Drawn(id));
    RecordProperty("button" + std::to_string(id), other);
    palest = std::max(palest, other);
  }
  RecordProperty("air", air);
  EXPECT_LE(air, palest);
}

}  // namespace
