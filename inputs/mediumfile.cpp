#include "inputs/mediumfile.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <type_traits>
#include <utility>

#include "engine/appvalues.h"

std::string WorkingFilePath(const std::string& medium) {
  return AppValues().m_strProgramDir + medium + ".tmp";
}

std::string DefaultFilePath(const std::string& medium) {
  return AppValues().m_strInputDir + medium + ".inp";
}

CNumberReader::CNumberReader() { m_in.RefuseBinaryOrBeyond(kMaxFileBytes); }

bool CNumberReader::Open(const std::string& path) {
  m_problem = kNone;
  m_count = 0;
  m_lastEndedFile = false;
  m_word.clear();
  if (m_in.Open(path) == 1) return true;
  m_problem = kUnreadable;
  return false;
}

bool CNumberReader::NextWord() {
  if (m_in.Next(m_word)) return true;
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
  return end != nullptr && *end == '\0';
}

}  // namespace

template <class T>
bool CNumberReader::Parse(T& value) {
  if (m_problem != kNone || !NextWord()) return false;
  thread_local WordStream words;
  std::istream& in = words.Over(m_word);
  T read{};
  in >> read;
  if (!in.fail() && in.peek() == std::char_traits<char>::eof()) {
    value = read;
    ++m_count;
    m_lastEndedFile = m_in.WordEndedFile();
    return true;
  }
  const bool number = IsDecimalNumber(m_word);
  if constexpr (std::is_integral_v<T>)
    m_problem = number && m_word.find_first_of(".eE") == std::string::npos ? kTooLarge : kNotWhole;
  else
    m_problem = number ? kTooLarge : kNotNumber;
  return false;
}

bool CNumberReader::ReadInt(int& value) { return Parse(value); }
bool CNumberReader::ReadFloat(float& value) { return Parse(value); }

bool CNumberReader::AtEnd(bool blankAfterLast) {
  if (m_problem != kNone) return false;
  if (blankAfterLast && m_lastEndedFile) {
    m_problem = kCutShort;
    return false;
  }
  if (NextWord()) {
    m_problem = kExtra;
    return false;
  }
  if (m_problem != kMissing) return false;
  m_problem = kNone;
  return true;
}

MediumSource ReadMediumFile(const std::string& medium, int* ints, int integers, float* values, int floats) {
  // Only a file that is not there falls back; one that is there but cannot
  // be read is the medium's read error.
  std::string path = WorkingFilePath(medium);
  MediumSource from = kWorkingFile;
  if (!CGenBase::PathExists(path)) {
    path = DefaultFilePath(medium);
    from = kDefaultFile;
    if (!CGenBase::PathExists(path)) return kNoFile;
  }
  CNumberReader in;
  if (!in.Open(path)) return kUnreadable;
  for (int i = 0; i < integers; ++i)
    if (!in.ReadInt(ints[i])) return kUnreadable;
  for (int i = 0; i < floats; ++i)
    if (!in.ReadFloat(values[i])) return kUnreadable;
  return in.AtEnd() ? from : kUnreadable;
}

bool ShareFitsAsPercent(float share) { return std::isfinite(share * 100.0f); }

BOOL Refuse(CGenBase& object, int field, std::string message) {
  g_strMessage = std::move(message);
  object.m_nRefusedField = field;
  return 0;
}

void MarkIfChanged(CGenBase& object, float value, double comparison) {
  if (std::fabs(static_cast<double>(value) - comparison) > 0.00001) object.m_bChanged = 1;
}

bool PercentOutOfRange(float percent) {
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
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

float TextToFloat(const std::string& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
