// The date check of the user information, in the user's locale.
#pragma once

#include <QLocale>

#include <string>

// True when text (code page 1252) reads as a date, or a date followed by a
// time, in the user's locale; a two-digit year in the locale's format also
// takes four digits. Under the "C" locale, month/day/year. The time is the
// locale's, or hours and minutes (seconds too) on the 24-hour clock or with
// the locale's AM/PM.
bool IsLocaleDate(const std::string& text);
bool IsDateInLocale(const std::string& text, const QLocale& locale);

// The user's short date form as a hint ("(mm/dd/yyyy)", "(dd.mm.yyyy)", ...),
// in code page 1252; the whole year, since the check takes four digits too.
std::string LocaleDateHint();
