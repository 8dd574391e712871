// Pieces every result writer shares: the spreadsheet result header, the
// high-blood-lead warning block, year labels and right-aligned fields.
#pragma once

#include <ostream>
#include <string>

#include "engine/basecomp.h"
#include "engine/genbase.h"

// "6-12" for year 0, else "12k-12k+12".
std::string YearLabel(int year);

// text right-aligned in a field of width characters. A text that fills the
// field or is longer is kept whole after one blank, so a column never runs
// into the one before it however wide its values.
std::string Field(const std::string& text, int width);

// The user information the results print: the texts last accepted in its
// dialog, all empty before start-up has made the dialog.
ResultUser CurrentResultUser();

// The tab-separated header every spreadsheet result begins with. 0 after
// showing "I/O Error: Unable Write User Info to Spreadsheet Format File" when
// the stream failed.
BOOL WriteSpreadsheetHeader(CGenBase& writer);
BOOL WriteSpreadsheetHeader(plat::CTextOutFile& out);

// A result name that is no plain file name in the Output folder: "." or "..",
// or a name with a separator. Any other name is used as typed ("a..b" too).
bool NameLeavesOutputFolder(const std::string& name);
// What the run dialogs say when they refuse such a name.
extern const char* const g_szNameIsAPath;

// True when any of the values is above 30 µg/dL (30 itself is not).
bool AnyHighPbB(const float* values, int count);

// The five warning lines, plain or indented by five blanks.
void WriteHighPbBWarning(std::ostream& out, bool indented);

// The notice shown after a spreadsheet result was written.
extern const char* const g_szSpreadsheetNotice;
