// What a test program on the shared main (qttestmain.cpp) may give it.
#pragma once

#include <QString>

// Pictures for a person to look at, saved into a folder ("--pictures <folder>",
// scripts/pictures.sh) in place of running the tests: a program that makes
// them names its maker once, at static initialisation.
using PictureMaker = void (*)(const QString& folder);
bool RegisterPictureMaker(PictureMaker maker);
