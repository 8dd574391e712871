// The program's window icon, drawn here at run time.
#pragma once

#include <QIcon>

// The splash's motif in small: the curve of a child's blood lead on a blue tile.
QIcon ApplicationIcon();
