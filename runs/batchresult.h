// The batch results: one child's record of a batch input file, its columns in
// the text result and the spreadsheet result, the per-file header blocks and
// the exceedance percentage. No model and no files here: the batch run feeds
// these pieces.
#pragma once

#include <cstdio>
#include <string>

// The fields of one record line as read, before any default is taken.
struct BatchFields {
  int fieldCount = 0;  // fields read, at most twelve
  std::string id;  // at most 14 characters; "---" when missing
  bool idMissing = true;
  int fam = 0, blk = 0, age = 0;
  bool famMissing = true, blkMissing = true, ageMissing = true;
  // SOIL, DUST, WATER, AIR, OTHER, PBB, ABSSoil, ABSDust, in this order.
  float value[8] = {};
  bool missing[8] = {true, true, true, true, true, true, true, true};
  // A value that is no number or too large to hold (FAM, BLK or AGE beyond an
  // int, a number beyond a float) or outside what its input dialog accepts
  // makes the record an error; one that is no number or too large to hold is
  // written "---".
  bool famOverflow = false, blkOverflow = false, ageOverflow = false;
  bool invalid[8] = {};
  bool overflow[8] = {};
};
enum BatchValue { kSoil, kDust, kWater, kAir, kOther, kPbB, kAbsSoil, kAbsDust };

// Splits a record line (its line break already removed) at runs of blanks
// and tabs.
// A field is missing when absent, when it starts with "*", or when negative.
// A field that is not wholly a decimal number (an integer for FAM, BLK and
// AGE), or too large to hold, makes the record an error and is written "---":
// "4OO", "12abc", "nan", "inf" or hex are no numbers.
BatchFields SplitBatchRecord(const std::string& line);

enum class BatchNumber { kNumber, kNone, kTooLarge };
// A field's decimal number: optional sign, digits with an optional point, an
// optional exponent, and nothing else. kNone when the text is anything else;
// a number too small for a double reads as 0.
BatchNumber ReadBatchNumber(const std::string& text, double& v);
// The same for an integer: a whole number (36 or 36.0); a negative number
// reads as -1.
BatchNumber ReadBatchInteger(const std::string& text, int& v);

// The record's age year: AGE / 12, limited to 0 to 6.
int BatchAgeYear(int age);

// What the record ran with: WATER, AIR (of the age year), OTHER (of the age
// year), ABSSoil and ABSDust as the inputs filled them in when missing.
struct BatchDefaults {
  float water = 0, air = 0, other = 0, absSoil = 0, absDust = 0;
};

// The record's columns from ID to PBB, as the text result and the spreadsheet
// result write them, and whether the record can run (AGE 1 to 84 and SOIL or
// DUST given). soil and dust receive the values the record runs with.
struct BatchColumns {
  std::string text;
  std::string sheet;
  bool runnable = false;
  float soil = 0, dust = 0;
};
BatchColumns FormatBatchColumns(const BatchFields& f, const BatchDefaults& d);

// PRED and P(PbB>C) of a record that ran; "---" for PRED of one that did not.
std::string TextPredColumns(float pred, double percent);
std::string SheetPredColumns(float pred, double percent);
std::string TextRecordErrorPred();
std::string SheetRecordErrorPred();

// The probability, in percent, that blood lead lognormal about pred with the
// GSD exceeds the cutoff.
double ExceedancePercent(float pred, float cutoff, double gsd);

// The header blocks of one input file: rows up to the column rule (text) and
// up to the column titles (spreadsheet).
struct BatchHeaderValues {
  std::string userName, date, siteName, operableUnit;
  bool siteRisk = false;
  double gsd = 1.6;
  float cutoff = 5.0f;
  std::string inputFile;  // bare name
};
std::string BatchTextHeader(const BatchHeaderValues& v);
std::string BatchSheetHeader(const BatchHeaderValues& v);

// The ends of one input file's block: the warning (text only, when a PRED
// exceeded 30) and the final line breaks.
std::string BatchTextEnd(bool highPbB);
std::string BatchSheetEnd();

// A batch input file read as a stream, line by line: a line ends at CR, LF
// or CR LF, whatever the editor wrote. A line longer than the limit is still
// one line: the reader hands out its first `limit` characters, says it was
// too long and skips the rest, so the next read is the next line.
class BatchLineReader {
public:
  BatchLineReader() = default;
  ~BatchLineReader() { Close(); }
  BatchLineReader(const BatchLineReader&) = delete;
  BatchLineReader& operator=(const BatchLineReader&) = delete;

  // False when the file is missing, not a regular file or cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return m_file != nullptr; }
  void Close();
  // False at the end or on a read error (Failed tells them apart). The line
  // comes without its line end.
  bool ReadLine(std::string& line, size_t limit, bool* tooLong = nullptr);
  // Line ends from the current position to the end; the position stays.
  int CountLineBreaks();
  bool Failed() const { return m_failed; }

private:
  bool Fill();
  std::FILE* m_file = nullptr;
  std::string m_buffer;
  size_t m_pos = 0, m_end = 0;
  bool m_failed = false;
};

// The longest record line read as a record; a longer one is a record error.
constexpr size_t kBatchLineLimit = 254;
