// The toolbar's button images, drawn here at run time.
#pragma once

#include <QIcon>

#include <optional>

#include "toolkit/coolmenu.h"

// The 35 x 36 image of a toolbar command; a plain tile for an unknown id.
QIcon ToolbarIcon(int id);

// Toolbar 1180 as the menus take its images: the buttons' images in a strip in
// button order (magenta where the face shows), separators left out; none for
// another id.
std::optional<CCoolMenuManager::ToolbarResource> ToolbarResource(int id);
