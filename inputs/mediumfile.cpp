/*
 * Reading rules shared by the medium files and saved sets: where each medium's working and default
 * files lie, a word-by-word number reader that names every way a file can fail, the layouts giving
 * each medium's counts of whole numbers, other numbers and shares, and the check and message
 * helpers the medium dialogs use. ReadMediumFile ties these together: it picks the working file or
 * the default, reads the layout through ReadMediumNumbers and then requires AtEnd, so a file
 * counts only when it holds exactly its numbers.
 */
#include "inputs/mediumfile.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <type_traits>
#include <utility>

#include "engine/appvalues.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"

std::string WorkingFilePath(const std::string& medium) {
  return AppValues().m_strProgramDir + medium + ".tmp";
}

std::string DefaultFilePath(const std::string& medium) {
  return AppValues().m_strInputDir + medium + ".inp";
}

CNumberReader::CNumberReader() { m_in.RefuseBinaryOrBeyond(kMaxFileBytes); }

bool CNumberReader::Open(const std::string& path) {
  // Every field is reset, so a reopened reader carries no earlier problem, count or word into the
  // new file.
  m_problem = kNone;
  m_count = 0;
  m_lastEndedFile = false;
  m_word.clear();
  const int opened = m_in.Open(path);
  if (opened == 1) return true;
  // A nonempty refusal text stays in m_word, and ProblemText returns it as the whole message for
  // kNotOwned.
  m_word = plat::RefusalAt(path);
  if (!m_word.empty()) {
    m_problem = kNotOwned;
    return false;
  }
  // A path that exists yet gave 0 from the token reader is reported as not a regular file; every
  // other failure, a missing path included, is kUnreadable.
  m_problem = opened == 0 && CGenBase::PathExists(path) ? kNotRegular : kUnreadable;
  return false;
}

bool CNumberReader::NextWord() {
  if (m_in.Next(m_word)) return true;
  // No word came: a refusal by the token reader wins, then a read failure, and only a clean end of
  // input is kMissing, which AtEnd takes as success.
  if (m_in.Refused() != plat::CTokenReader::kNotRefused)
    m_problem = m_in.Refused() == plat::CTokenReader::kNulByte ? kNulByte : kTooLong;
  else if (m_in.Failed())
    m_problem = kUnreadable;
  else
    m_problem = kMissing;
  return false;
}

namespace {

// A stream over one word, in the "C" locale, built once per thread: a number
// is taken from it exactly as the text streams take it.
class WordStream {
public:
  WordStream() : m_in(&m_buf) { m_in.imbue(std::locale::classic()); }
  std::istream& Over(const std::string& word) {
    m_buf.Set(word);
    m_in.clear();
    return m_in;
  }

private:
  struct Buf : std::streambuf {
    void Set(const std::string& word) {
      // setg takes char* although the stream only reads; the word must outlive the reads, which
      // m_word does for one Parse.
      char* p = const_cast<char*>(word.data());
      setg(p, p, p + word.size());
    }
  };
  Buf m_buf;
  std::istream m_in;
};

// A word that is a decimal number too large for its field (as "1e400"), as
// opposed to one that is no number at all.
bool IsDecimalNumber(const std::string& word) {
  if (word.find_first_not_of("+-.0123456789eE") != std::string::npos) return false;
  if (word.find_first_of("0123456789") == std::string::npos) return false;
  char* end = nullptr;
  std::strtod(word.c_str(), &end);
  // strtod must consume the whole word: "1e400" passes (it only overflows), while "e5" or "1-2"
  // stop early and are no number.
  return end != nullptr && *end == '\0';
}

}  // namespace

template <class T>
bool CNumberReader::Parse(T& value) {
  // Once a problem is set every later read fails at once, so the first problem and its word are
  // the ones reported.
  if (m_problem != kNone || !NextWord()) return false;
  thread_local WordStream words;
  std::istream& in = words.Over(m_word);
  T read{};
  in >> read;
  // The word counts only when the stream read it without failing and left nothing after the
  // number, so "1.5abc" is refused rather than read as 1.5.
  if (!in.fail() && in.peek() == std::char_traits<char>::eof()) {
    value = read;
    ++m_count;
    m_lastEndedFile = m_in.WordEndedFile();
    return true;
  }
  const bool number = IsDecimalNumber(m_word);
  // A whole-number field refuses "1.5" or "abc" as kNotWhole and "99999999999" as kTooLarge; a
  // float field refuses "abc" as kNotNumber and "1e400" as kTooLarge.
  if constexpr (std::is_integral_v<T>)
    m_problem = number && m_word.find_first_of(".eE") == std::string::npos ? kTooLarge : kNotWhole;
  else
    m_problem = number ? kTooLarge : kNotNumber;
  return false;
}

bool CNumberReader::ReadInt(int& value) { return Parse(value); }
bool CNumberReader::ReadFloat(float& value) { return Parse(value); }

bool CNumberReader::ReadShare(float& value) {
  float share = 0;
  if (!Parse(share)) return false;
  // What could not be shown as a percent could not be written back as a number.
  if (!std::isfinite(share * 100.0f)) {
    // Parse already counted this share, and taking it back makes ProblemText name the share
    // itself. For example, 3e38 reads as a float, but times 100 it overflows to infinity.
    --m_count;
    m_problem = kNoPercent;
    return false;
  }
  value = share;
  return true;
}

bool CNumberReader::AtEnd() {
  if (m_problem != kNone) return false;
  if (NextWord()) {
    m_problem = kExtra;
    return false;
  }
  // Another failure, such as a NUL byte or an overlong file, stays as the problem; only a clean
  // end is turned back into kNone.
  if (m_problem != kMissing) return false;
  m_problem = kNone;
  return true;
}

namespace {

// A word as a message quotes it: short, and never the marker of an overlong word.
std::string Quoted(const std::string& word) {
  if (word == plat::CTokenReader::kOverlong)
    return FormatText("a word of more than %zu characters", plat::CTokenReader::kMaxToken);
  // Words longer than 40 characters are cut to their first 40 followed by "...".
  return "\"" + (word.size() > 40 ? word.substr(0, 40) + "..." : word) + "\"";
}

}  // namespace

std::string CNumberReader::ProblemText(const char* noun, int expected, const std::string& place) const {
  // The number a problem is about is the one after those read, so a refusal after three numbers
  // names number 4.
  const int n = m_count + 1;
  const std::string word = Quoted(m_word);
  switch (m_problem) {
    case kMissing:
      return FormatText("The %s ends after %d number%s; it must hold %d.", noun, m_count, m_count == 1 ? "" : "s",
                        expected);
    case kNotNumber:
      return FormatText("Number %d%s of the %s is not a number: %s.", n, place.c_str(), noun, word.c_str());
    case kNotWhole:
      return FormatText("Number %d%s of the %s must be a whole number: %s.", n, place.c_str(), noun, word.c_str());
    case kTooLarge:
      return FormatText("Number %d%s of the %s is too large: %s.", n, place.c_str(), noun, word.c_str());
    case kNoPercent:
      return FormatText("Number %d%s of the %s is a share whose percent is not finite: %s.", n, place.c_str(), noun,
                        word.c_str());
    case kExtra:
      return FormatText("The %s holds more after its %d number%s: %s.", noun, expected, expected == 1 ? "" : "s",
                        word.c_str());
    case kNulByte: return FormatText("The %s is not a text file: it holds a NUL byte.", noun);
    case kTooLong:
      return FormatText("The %s is longer than a file of numbers can be (more than %zu bytes).", noun, kMaxFileBytes);
    case kNotOwned: return m_word;
    case kNotRegular: return FormatText("The %s is not a regular file: a folder or a device stands there.", noun);
    default: return FormatText("The %s cannot be read.", noun);
  }
}

// Fields are name, whole numbers, other numbers, first share and share count, so Diet's shares are
// its floats 4 to 7. MediumNumbers' two ints and 29 floats fit the largest of these, Soil's and
// Air's.
const MediumLayout kAirFile = {"Air", 0, 29, 0, 0};
const MediumLayout kDietFile = {"Diet", 1, 15, 4, 4};  // the fish, vegetable, fruit and game shares
const MediumLayout kGiBioFile = {"GiBio", 0, 7, 0, 0};
const MediumLayout kMaternalFile = {"Maternal", 0, 1, 0, 0};
const MediumLayout kOtherFile = {"Other", 0, 7, 0, 0};
const MediumLayout kSoilFile = {"Soil", 2, 25, 0, 0};
const MediumLayout kWaterFile = {"Water", 1, 13, 4, 2};  // the first-draw and fountain shares
const MediumLayout kMultiFile = {"Multi", 1, 14, 0, 0};

bool ReadMediumNumbers(CNumberReader& in, const MediumLayout& layout, int* ints, float* values) {
  for (int i = 0; i < layout.integers; ++i)
    if (!in.ReadInt(ints[i])) return false;
  for (int i = 0; i < layout.floats; ++i) {
    // Only floats in [firstShare, firstShare + shares) go through ReadShare; for Water that is
    // floats 4 and 5.
    const bool share = i >= layout.firstShare && i < layout.firstShare + layout.shares;
    if (!(share ? in.ReadShare(values[i]) : in.ReadFloat(values[i]))) return false;
  }
  return true;
}

namespace {
bool ReadWholeFile(const std::string& path, const MediumLayout& layout, MediumNumbers& numbers) {
  CNumberReader in;
  return in.Open(path) && numbers.Read(in, layout) && in.AtEnd();
}
}  // namespace

bool DepartsFromDefault(const MediumLayout& layout) {
  const std::string working = WorkingFilePath(layout.name);
  if (!CGenBase::PathExists(working)) return false;
  MediumNumbers now, defaults;
  if (!ReadWholeFile(working, layout, now) || !ReadWholeFile(DefaultFilePath(layout.name), layout, defaults))
    return true;
  for (int i = 0; i < layout.integers; ++i)
    if (now.ints[i] != defaults.ints[i]) return true;
  for (int i = 0; i < layout.floats; ++i) {
    const double a = now.values[i], b = defaults.values[i];
    // Equal values never depart. Otherwise the gap must exceed 1e-5 of the larger magnitude, so
    // 1.0 against 1.000005 counts as the same and 1.0 against 1.001 departs.
    if (a != b && std::fabs(a - b) > 1e-5 * std::max(std::fabs(a), std::fabs(b))) return true;
  }
  return false;
}

bool InputsDepartFromDefaults() {
  for (const MediumLayout* m : {&kAirFile, &kDietFile, &kGiBioFile, &kMaternalFile, &kOtherFile, &kSoilFile,
                                &kWaterFile, &kMultiFile})
    if (DepartsFromDefault(*m)) return true;
  return false;
}

MediumSource ReadMediumFile(const MediumLayout& layout, int* ints, float* values, std::string* problem) {
  // Only a file that is not there falls back; one that is there but cannot
  // be read is the medium's read error.
  std::string path = WorkingFilePath(layout.name);
  // Inputs a failed change left half put back are never read as they stand,
  // nor passed over for the defaults.
  if (const std::string heldBack = CWorkingFilesAside::HeldBack({path}); !heldBack.empty()) {
    if (problem) *problem = heldBack;
    return kUnreadable;
  }
  MediumSource from = kWorkingFile;
  if (!CGenBase::PathExists(path)) {
    path = DefaultFilePath(layout.name);
    from = kDefaultFile;
    if (!CGenBase::PathExists(path)) return kNoFile;
  }
  CNumberReader in;
  if (in.Open(path) && ReadMediumNumbers(in, layout, ints, values) && in.AtEnd()) return from;
  // A refusal names the file itself.
  if (problem) *problem = (in.problem() == CNumberReader::kNotOwned ? std::string() : path + "\n") +
                          in.ProblemText("file", layout.Numbers());
  return kUnreadable;
}

std::string ReadErrorText(const char* text, const std::string& problem) {
  // Every reader at start-up meets the same file: it is told once then.
  std::string message = text + ("\n\n" + problem);
  plat::ShowOnceWhileOn(message);
  return message;
}

BOOL Refuse(CGenBase& object, int field, std::string message) {
  return Refuse(object, std::vector<int>{field}, std::move(message));
}

BOOL Refuse(CGenBase& object, std::vector<int> fields, std::string message) {
  g_strMessage = std::move(message);
  object.m_refusedFields = std::move(fields);
  return 0;
}

void MarkIfChanged(CGenBase& object, float value, double comparison) {
  // The flag is only set here, never cleared, so one changed value among many keeps the object
  // marked; 1.5 against 1.0 sets it.
  if (std::fabs(static_cast<double>(value) - comparison) > 0.00001) object.m_bChanged = 1;
}

bool PercentOutOfRange(float percent) {
  // Exactly 100 passes and 100.1 is refused; the tolerance only absorbs rounding just above 100.
  return percent < 0 || static_cast<double>(percent) - 100.0 > 0.00001;
}

bool ShareOutOfRange(float share) {
  return share < 0 || static_cast<double>(share) - 1.0 > 0.00001;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // The first pass only measures the text and uses up args, hence the copy for the second pass
  // that writes.
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative length, which is an encoding error, gives an empty string; size() + 1 lets
  // vsnprintf put its terminating NUL in the string's own terminator slot.
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

float TextToFloat(const std::string& text) {
  // "12abc" gives 12 and "abc" gives 0, and no error is reported either way.
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
