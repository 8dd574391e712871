/*
 * Converts between code page 1252 text and UTF-8, and finds the kept sequences the header
 * describes. Utf8ToCp1252 decodes with Utf8Char and wraps each character without a code page byte,
 * and each byte that is not UTF-8, in its open and close bytes. Cp1252ToUtf8 unwraps them and maps
 * the other bytes through kHigh. KeptCharAt, FileCharOfKept and CharsOutsideCodePage read the same
 * wrapped forms, so callers can find, replace or name them. FsPath and CorePath skip conversion
 * for ASCII text, whose bytes are the same in both encodings.
 */
#include "platform/core/cp1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace plat {
namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page leaves a byte undefined.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The range of the code point picks a one- to four-byte form; 0xE9 is below 0x800 and gives 0xC3
// 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// One UTF-8 character at text[i]: its length, or 0 when the bytes there are
// not a whole, shortest-form character.
size_t Utf8Char(const char* text, size_t size, size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len;
  if (c < 0x80) { cp = c; return 1; }
  // Lead bytes 0xC0 and 0xC1 could only begin overlong two-byte forms, so the range starts at
  // 0xC2. Longer forms are checked once decoded.
  if (c >= 0xC2 && c <= 0xDF) { cp = c & 0x1F; len = 2; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
  else if (c >= 0xF0 && c <= 0xF4) { cp = c & 0x07; len = 4; }
  else return 0;
  if (i + len > size) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Refuses overlong three- and four-byte forms and values above the Unicode range.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  return len;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

static size_t KeptCharAt(const char* text, size_t size, size_t i, char32_t& cp) {
  // A kept character needs the open byte, at least two UTF-8 bytes and the close byte, hence at
  // least four bytes from i. The len < 2 test rejects a single ASCII byte between the markers.
  if (static_cast<unsigned char>(text[i]) != kKeptOpen || i + 3 >= size) return 0;
  const size_t len = Utf8Char(text, size, i + 1, cp);
  if (len < 2 || i + 1 + len >= size || static_cast<unsigned char>(text[i + 1 + len]) != kKeptClose) return 0;
  return len + 2;
}

// A raw byte is exactly three bytes: the open byte, a byte of 0x80 or above, and the close byte.
static size_t RawByteAt(const char* text, size_t size, size_t i) {
  return static_cast<unsigned char>(text[i]) == kRawOpen && i + 2 < size &&
                 static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 2]) == kRawClose
             ? 3
             : 0;
}

size_t KeptCharAt(const char* text, size_t size, size_t i) {
  char32_t cp;
  // The two forms begin with different bytes, so at most one of them can match.
  if (const size_t raw = RawByteAt(text, size, i)) return raw;
  return KeptCharAt(text, size, i, cp);
}

char FileCharOfKept(const char* text, size_t size, size_t i) {
  if (!RawByteAt(text, size, i)) return '?';
  const unsigned char byte = static_cast<unsigned char>(text[i + 1]);
  // A kept byte of 0xA0 or above, or one from 0x80 to 0x9F with a kHigh entry, is written as it
  // is. A kept character fails the raw test and becomes '?'.
  return byte >= 0xA0 || kHigh[byte - 0x80] ? static_cast<char>(byte) : '?';
}

std::string Cp1252ToUtf8(const std::string& text) {
  std::string out;
  // A quarter extra is reserved for bytes that grow into several UTF-8 bytes.
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = c;
    if (c == kKeptOpen) {
      if (const size_t kept = KeptCharAt(text.data(), text.size(), i, cp)) {
        AppendUtf8(out, cp);
        i += kept - 1;
        continue;
      }
    }
    if (c == kRawOpen && RawByteAt(text.data(), text.size(), i)) {
      // The kept byte goes out unencoded, giving the file system back the name's own byte.
      out.push_back(text[i + 1]);
      i += 2;
      continue;
    }
    // A 0x80 to 0x9F byte maps through kHigh. One without an entry keeps its own value as the code
    // point, so a lone 0x81 that opens no kept sequence becomes U+0081.
    if (c >= 0x80 && c < 0xA0) cp = kHigh[c - 0x80] ? kHigh[c - 0x80] : c;
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8ToCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    const size_t len = Utf8Char(text.data(), text.size(), i, cp);
    if (len == 0) {
      // Not UTF-8 (a lone lead byte, or one cut short at the end): kept as it is.
      out.push_back(static_cast<char>(kRawOpen));
      out.push_back(text[i]);
      out.push_back(static_cast<char>(kRawClose));
      ++i;
      continue;
    }
    // Code points below 0x80 and from 0xA0 to 0xFF equal their code page byte. Any other code
    // point is searched for in kHigh and wrapped when not found.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
    } else {
      char mapped = 0;
      // The match at entry k gives the byte 0x80 + k.
      for (int k = 0; k < 32; ++k)
        if (kHigh[k] == cp) { mapped = static_cast<char>(0x80 + k); break; }
      if (mapped) {
        out.push_back(mapped);
      } else {
        out.push_back(static_cast<char>(kKeptOpen));
        out.append(text, i, len);
        out.push_back(static_cast<char>(kKeptClose));
      }
    }
    i += len;
  }
  return out;
}

// Uses the overload that yields the code point. That overload matches kept characters only, so raw
// bytes, which FileCharOfKept can write, are never listed. Repeats are found by comparing their
// bytes.
std::string CharsOutsideCodePage(const std::string& text) {
  std::string names;
  std::vector<std::string> seen;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp;
    const size_t kept = KeptCharAt(text.data(), text.size(), i, cp);
    if (!kept) continue;
    std::string one = text.substr(i, kept);
    i += kept - 1;
    if (std::find(seen.begin(), seen.end(), one) != seen.end()) continue;
    seen.push_back(one);
    char code[16];
    // At least four hex digits, as in "U+6771".
    std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(cp));
    names += (names.empty() ? "" : ", ") + one + code;
  }
  return names;
}

// ASCII text is the same in both encodings, so it passes through unconverted.
std::string FsPath(const std::string& path) { return IsAscii(path) ? path : Cp1252ToUtf8(path); }

std::string CorePath(const std::string& name) { return IsAscii(name) ? name : Utf8ToCp1252(name); }

}  // namespace plat
