// Menus 2, 150 and 151, toolbar 1180, accelerator table 2 and the string
// table (status prompts, tooltips, the strings of resources 2, 150 and 151), as
// data the main frame builds from.
#pragma once

#include <string>
#include <vector>

#include "resources/ids.h"

namespace res {

// A separator has id 0 and no text; a popup has items.
struct MenuItem {
  int id = ID_SEPARATOR;
  std::string text;
  std::vector<MenuItem> items;

  bool IsSeparator() const { return id == ID_SEPARATOR && text.empty(); }
  bool IsPopup() const { return !items.empty(); }
};

// The popups of a menu bar resource (2, 150 or 151); empty for any other id.
const std::vector<MenuItem>& Menu(int resourceId);

// The buttons of toolbar 1180 in order, ID_SEPARATOR between groups.
const std::vector<int>& ToolbarButtons();
constexpr int kToolButtonWidth = 35;
constexpr int kToolButtonHeight = 36;

struct Accelerator {
  const char* keys;  // portable key sequence text, e.g. "Ctrl+Ins"
  int id;
};
const std::vector<Accelerator>& Accelerators();

// The string-table entry of a command: the status prompt and, after "\n", the
// tooltip. Both empty when the command has none.
struct CommandText {
  std::string prompt;
  std::string tooltip;
};
CommandText CommandString(int id);

// The frame's title.
inline const char* kFrameTitle = "VARDO Lead Model Version 2.0 Build1";

// The string-table entry of a frame or document resource: 2 holds the frame's
// title, 150 and 151 the text and graph document templates' strings (document
// name first, fields split by "\n"). Null for an id without one.
const char* ResourceString(int id);

}  // namespace res
