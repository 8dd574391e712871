// The toolbar's button images, drawn here at run time.
#pragma once

#include <QIcon>

// The 35 x 36 image of a toolbar command; a plain tile for an unknown id.
QIcon ToolbarIcon(int id);
