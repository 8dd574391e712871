// The date check of the user information, in the user's locale.
#pragma once

#include <string>

// True when text (code page 1252) reads as a date, or a date and time, in the
// user's locale; a two-digit year in the locale's format also takes four
// digits. Under the "C" locale, month/day/year.
bool IsLocaleDate(const std::string& text);

// The user's short date form as a hint ("(mm/dd/yyyy)", "(dd.mm.yyyy)", ...),
// in code page 1252; the whole year, since the check takes four digits too.
std::string LocaleDateHint();
