// What the eight media share: where their working and default files are, how a
// reader picks between them, the changed-from-default test and the percent test.
#pragma once

#include <string>

#include "engine/genbase.h"

// "<name>.tmp" in the program folder.
std::string WorkingFilePath(const std::string& medium);
// "<name>.inp" in the Input folder.
std::string DefaultFilePath(const std::string& medium);

// Opens the object's input stream on the medium's working file when it
// exists, else on its default file when that exists. False when neither exists
// (the built-in values then stand). A file that exists but cannot be read
// leaves the stream failed, so the reader's extraction fails.
bool OpenMediumInput(CGenBase& object, const std::string& medium);

enum MediumSource { kNoFile = 0, kWorkingFile = 1, kDefaultFile = 2 };
// As OpenMediumInput, telling which file was opened.
MediumSource OpenMediumInputFrom(CGenBase& object, const std::string& medium);

// Sets the object's changed flag when value differs from its comparison value
// by more than 0.00001.
void MarkIfChanged(CGenBase& object, float value, double comparison);

// Below 0, or more than 0.00001 above 100.
bool PercentOutOfRange(float percent);
// A share kept as a fraction: below 0, or more than 0.00001 above 1.
bool ShareOutOfRange(float share);

// printf-style text for the messages that name a limit or an age year.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Plain text-to-number conversion: leading number of the text, 0 when there is none.
float TextToFloat(const std::string& text);
