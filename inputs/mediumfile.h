// What the eight media share: where their working and default files are, how a
// reader picks between them, the changed-from-default test and the percent test.
#pragma once

#include <string>

#include "engine/genbase.h"
#include "platform/core/boundedread.h"

// "<name>.tmp" in the program folder.
std::string WorkingFilePath(const std::string& medium);
// "<name>.inp" in the Input folder.
std::string DefaultFilePath(const std::string& medium);

// The numbers of a medium file or a saved set, one blank-separated word at a
// time, in bounded memory. A number is read as the text streams read it and
// must be the whole word: "1,5", "0x10" and "1.5abc" are no numbers, at the
// end of a file as anywhere else.
class CNumberReader {
public:
  // Far more than any file of numbers the program reads can need; a longer
  // file, or one holding a NUL byte, is refused where that is found.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  enum Problem {
    kNone, kMissing, kNotNumber, kNotWhole, kTooLarge, kNoPercent, kExtra, kNulByte, kTooLong, kNotRegular, kUnreadable,
    kNotOwned  // another user's file, or link, in a folder others can write to
  };

  CNumberReader();
  // False when path is not a regular file that can be read (kNotRegular, kUnreadable, kNotOwned).
  bool Open(const std::string& path);
  // Right after Open: a UTF-8 byte-order mark at the start is not a word.
  void SkipByteOrderMark() { m_in.SkipByteOrderMark(); }
  // The next number; false, with the problem set, when there is none or the
  // next word is not one of that kind.
  bool ReadInt(int& value);
  bool ReadFloat(float& value);
  // A share kept as a fraction and shown as a percent: also refused
  // (kNoPercent) when its percent would not be finite.
  bool ReadShare(float& value);
  // True when nothing but blanks follows; otherwise false with the problem
  // (kExtra and the word that follows, or what stopped the reading).
  bool AtEnd();

  Problem problem() const { return m_problem; }
  // The word the problem is about (kNotNumber, kNotWhole, kTooLarge, kNoPercent, kExtra).
  const std::string& Word() const { return m_word; }
  // How many numbers were read.
  int Count() const { return m_count; }
  // Whether the last number read ran up to the end of the file.
  bool LastEndedFile() const { return m_lastEndedFile; }
  // What keeps the file (noun: "file" or "set") from being read, as a message
  // says it; expected is how many numbers it must hold, and place (as
  // " (Diet, value 6)") follows the number the problem is about.
  std::string ProblemText(const char* noun, int expected, const std::string& place = std::string()) const;

private:
  bool NextWord();
  template <class T>
  bool Parse(T& value);

  plat::CTokenReader m_in;
  std::string m_word;
  Problem m_problem = kNone;
  int m_count = 0;
  bool m_lastEndedFile = false;  // the last number read ran up to the end of the file
};

// What a medium's file holds: its whole numbers, then its other numbers, of
// which `shares` from `firstShare` on are shares shown as percents.
struct MediumLayout {
  const char* name;  // "Air": the files are Air.tmp and Air.inp
  int integers;
  int floats;
  int firstShare;
  int shares;
  int Numbers() const { return integers + floats; }
};
// The eight media, in the order a saved set holds them.
extern const MediumLayout kAirFile, kDietFile, kGiBioFile, kMaternalFile, kOtherFile, kSoilFile, kWaterFile,
    kMultiFile;

// Reads a medium's numbers as its reader takes them, into ints and values;
// false, with the reader's problem, at the first one it refuses.
bool ReadMediumNumbers(CNumberReader& in, const MediumLayout& layout, int* ints, float* values);

// Room for any medium's numbers.
struct MediumNumbers {
  int ints[2] = {};
  float values[29] = {};
  bool Read(CNumberReader& in, const MediumLayout& file) { return ReadMediumNumbers(in, file, ints, values); }
};

// True when a medium's working file holds other values than its default
// file (beyond the six digits a working file keeps); a working file or a
// default file that cannot be read counts as departing, since nothing says
// otherwise. No working file: the defaults are in force.
bool DepartsFromDefault(const MediumLayout& layout);
// Whether any of the eight media departs from its default.
bool InputsDepartFromDefaults();

enum MediumSource { kUnreadable = -1, kNoFile = 0, kWorkingFile = 1, kDefaultFile = 2 };

// Reads a medium's numbers from its working file when that is there, else
// from its default file, and nothing after them. kNoFile when neither file
// is there (the built-in values then stand). A file that is there but cannot
// be read, or does not hold exactly numbers its reader takes, is kUnreadable:
// what the arrays hold then means nothing, and problem names the file and
// what is wrong with it, for the medium's read message.
MediumSource ReadMediumFile(const MediumLayout& layout, int* ints, float* values, std::string* problem = nullptr);
// A medium's read message with the problem ReadMediumFile gave.
std::string ReadErrorText(const char* text, const std::string& problem);

// A check's failure: message into g_strMessage and the field of the refused
// value into the object, or the fields of a check about several together.
// Returns 0.
BOOL Refuse(CGenBase& object, int field, std::string message);
BOOL Refuse(CGenBase& object, std::vector<int> fields, std::string message);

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
