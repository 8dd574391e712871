// The window icon of the program and of its help viewer, drawn at run time; a
// library of its own so the viewer need not link the whole program.
#pragma once

#include <QIcon>

// The splash's motif in small: the curve of a child's blood lead on a blue tile.
QIcon ApplicationIcon();
