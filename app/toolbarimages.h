// The toolbar's button images, drawn here at run time.
#pragma once

#include <QIcon>

#include <optional>

#include "toolkit/coolmenu.h"

// The 35 x 36 image of a toolbar command; a plain tile for an unknown id.
QIcon ToolbarIcon(int id);

// Toolbar 1180 as the menus take its images: its buttons (0 a separator) and
// their images in a strip in button order, magenta where the face shows; none
// for another id.
std::optional<CCoolMenuManager::ToolbarResource> ToolbarResource(int id);
// The same toolbar as the main frame's toolbar takes it: light grey where the
// face shows.
std::optional<CCoolMenuManager::ToolbarResource> ToolbarBitmap(int id);
