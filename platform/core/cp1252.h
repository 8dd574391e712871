// Conversion between the 8-bit code page 1252 text the core keeps and UTF-8.
//
// A character the code page lacks (CJK, Greek, ...) is kept in the core's text
// as the bytes 0x81, its UTF-8 bytes, 0x8D. Both bytes are undefined in the
// code page and the sequence never occurs in UTF-8, so such a text is still
// plain code page 1252 wherever it can be, and converts back without loss: a
// folder or file name reaches the file system as it was, and a message shows
// it as it is. Only a file the program writes gets '?' in its place.
//
// A byte that is not UTF-8 (a file name made in another encoding) is kept the
// same way between the bytes 0x8F and 0x90, also undefined in the code page,
// so such a name still reaches the file system as the folder listed it, and a
// file the program writes holds that byte where the code page defines it.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

inline constexpr unsigned char kKeptOpen = 0x81;
inline constexpr unsigned char kKeptClose = 0x8D;
inline constexpr unsigned char kRawOpen = 0x8F;
inline constexpr unsigned char kRawClose = 0x90;

std::string Cp1252ToUtf8(const std::string& text);
// Characters without a code page 1252 byte, and bytes that are not UTF-8, are
// kept as above.
std::string Utf8ToCp1252(const std::string& text);
// The length of the kept character or byte at text[i], or 0 when none starts there.
size_t KeptCharAt(const char* text, size_t size, size_t i);
// What a file in the code page holds for the kept character or byte at
// text[i]: a kept byte that is a character of the code page is that byte, so a
// name made in another encoding keeps its own bytes; anything else is '?'.
char FileCharOfKept(const char* text, size_t size, size_t i);

// The characters of text that a file in the code page cannot hold, each once
// in the order met, as "東 (U+6771)" joined by ", "; empty when there are none.
std::string CharsOutsideCodePage(const std::string& text);

// A path of the core's text as the file system's bytes (UTF-8), and back.
// Every call that hands a path to the system converts it with FsPath; a name
// the system gives (a folder's entries, a link's target) comes in by CorePath.
std::string FsPath(const std::string& path);
std::string CorePath(const std::string& name);

}  // namespace plat
