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

  enum Problem { kNone, kMissing, kNotNumber, kNotWhole, kTooLarge, kExtra, kCutShort, kNulByte, kTooLong, kUnreadable };

  CNumberReader();
  // False when path is not a regular file that can be read (kUnreadable).
  bool Open(const std::string& path);
  // The next number; false, with the problem set, when there is none or the
  // next word is not one of that kind.
  bool ReadInt(int& value);
  bool ReadFloat(float& value);
  // True when nothing but blanks follows; otherwise false with the problem
  // (kExtra and the word that follows, or what stopped the reading). With
  // blankAfterLast, a last number that runs up to the end of the file is
  // kCutShort: the file may have been cut inside it.
  bool AtEnd(bool blankAfterLast = false);

  Problem problem() const { return m_problem; }
  // The word the problem is about (kNotNumber, kNotWhole, kTooLarge, kExtra, kCutShort).
  const std::string& Word() const { return m_word; }
  // How many numbers were read.
  int Count() const { return m_count; }
  // Whether the last number read ran up to the end of the file.
  bool LastEndedFile() const { return m_lastEndedFile; }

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

enum MediumSource { kUnreadable = -1, kNoFile = 0, kWorkingFile = 1, kDefaultFile = 2 };

// Reads a medium's numbers from its working file when that is there, else
// from its default file: `integers` whole numbers into ints, then `floats`
// numbers into values, and nothing after them. kNoFile when neither file is
// there (the built-in values then stand). A file that is there but cannot be
// read, or does not hold exactly those numbers, is kUnreadable, and what the
// arrays hold then means nothing.
MediumSource ReadMediumFile(const std::string& medium, int* ints, int integers, float* values, int floats);

// Whether a share kept as a fraction can be shown as a percent and written
// back as a number: its percent (the share times 100) is finite.
bool ShareFitsAsPercent(float share);

// A check's failure: message into g_strMessage and the field of the refused
// value into the object (0: no single field). Returns 0.
BOOL Refuse(CGenBase& object, int field, std::string message);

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
