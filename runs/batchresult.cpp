/*
 * Parses one child's record line from a batch input file and turns it into the text-result and
 * spreadsheet-result columns, computes the exceedance percentage, and builds each input file's
 * header and end blocks. SplitBatchRecord reads each field through ReadBatchInteger or
 * ReadBatchNumber into a BatchFields; FormatBatchColumns then combines those fields with the
 * defaults to build both column strings and decide whether the record can run; the PRED columns
 * are appended after the model has run. BatchLineReader keeps a 64 KiB buffer whose read position
 * and fill end are shared by Fill, ReadLine and CountLineBreaks, so Open must come before any
 * read.
 */
#include "runs/batchresult.h"

#include <cctype>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/genbase.h"
#include "platform/core/textfile.h"
#include "runs/resultcommon.h"

namespace {

// The format attribute lets the compiler check the arguments against the format; vsnprintf cuts
// the result to 511 characters.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof(buf), format, args);
  va_end(args);
  return buf;
}

// Only spaces are trimmed, not tabs: "  ab " gives "ab", and a string of spaces gives an empty
// string.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

const char kMissing[] = "---";

// A given value in its format, or "---" in its width when it was too large to hold.
std::string Given(const char* numberFormat, const char* textFormat, float v, bool overflow) {
  // An overflowed value keeps the column's width: with "%8s  " it becomes five spaces, "---" and
  // two spaces.
  return overflow ? Fmt(textFormat, kMissing) : Fmt(numberFormat, static_cast<double>(v));
}
// A value taken from the other of SOIL and DUST, as "%.1f" (or "---").
std::string Taken(float v, bool overflow) { return overflow ? std::string(kMissing) : Fmt("%.1f", static_cast<double>(v)); }

}  // namespace

// The grammar is checked by hand before from_chars runs, so only plain decimal text reaches it.
// For "+1.5e3" the sign is skipped, the digit counts are 1 and 1, the exponent is consumed, i
// reaches the end, and v becomes 1500.
BatchNumber ReadBatchNumber(const std::string& text, double& v) {
  v = 0;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digitsStart = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  size_t digits = i - digitsStart;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    digits += i - fraction;
  }
  // Digits before and after the point are counted together, so "5." and ".5" are accepted, while
  // "." or "-" alone is kNone.
  if (digits == 0) return BatchNumber::kNone;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const size_t exponentStart = e;
    while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
    if (e == exponentStart) return BatchNumber::kNone;
    i = e;
  }
  if (i != text.size()) return BatchNumber::kNone;
  // The text is plain decimal, so no locale, hex or infinity can creep in.
  const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(begin, last, v);
  // The sign of the exponent decides the case: "1e-999" reads as 0 and kNumber, while "1e999"
  // gives kTooLarge.
  if (error == std::errc::result_out_of_range) {
    // Too small a number underflows to 0; too large is refused.
    v = 0;
    const size_t e = text.find_first_of("eE");
    const bool negativeExponent = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
    return negativeExponent ? BatchNumber::kNumber : BatchNumber::kTooLarge;
  }
  // A partial parse is refused as well, although the hand scan has already checked the whole text.
  return error == std::errc() && end == last ? BatchNumber::kNumber : BatchNumber::kNone;
}

// Any number that does not read is passed through unchanged: "abc" gives kNone and "1e999" gives
// kTooLarge. Whole values are then narrowed: "36.0" gives 36, "36.5" gives kNone, and "3e9" gives
// kTooLarge.
BatchNumber ReadBatchInteger(const std::string& text, int& v) {
  v = 0;
  double d = 0;
  const BatchNumber read = ReadBatchNumber(text, d);
  if (read != BatchNumber::kNumber) return read;
  // The sign is tested before wholeness, so "-2.5" reads as -1 (missing) rather than as no number.
  if (d < 0) {
    v = -1;  // negative: missing, whatever it is
  } else if (d != std::floor(d)) {
    return BatchNumber::kNone;
  } else if (d > INT_MAX) {
    return BatchNumber::kTooLarge;
  } else {
    v = static_cast<int>(d);
  }
  return BatchNumber::kNumber;
}

namespace {

// Above what the input dialog of the value accepts (negative values are
// missing, so only the upper limit is left to test).
bool AboveDialogLimit(int k, float v) {
  // A negative value never reaches this test. WATER, OTHER and PBB have no upper limit here. For
  // the absorption percentages, a value is invalid only when it exceeds 100 by more than 0.00001.
  switch (k) {
    case kSoil: return v > 9100.0f;
    case kDust: return v > 27000.0f;
    case kAir: return v > 240.0f;
    case kAbsSoil:
    case kAbsDust: return static_cast<double>(v) - 100.0 > 0.00001;
    default: return false;
  }
}

}  // namespace

// A tab separates fields as a blank does.
static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// At most twelve fields are kept, and text after the twelfth is ignored. A field that is absent or
// starts with '*' gives a null pointer, so its value keeps its missing default. fields[k][0] is
// always readable because every stored field is non-empty.
BatchFields SplitBatchRecord(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size() && fields.size() < 12) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    fields.push_back(line.substr(start, i - start));
  }
  BatchFields f;
  f.fieldCount = static_cast<int>(fields.size());
  auto field = [&](size_t k) -> const std::string* {
    return k < fields.size() && fields[k][0] != '*' ? &fields[k] : nullptr;
  };
  if (const std::string* s = field(0)) {
    // IDs longer than 14 characters are cut; the rest of the field is dropped.
    f.id = s->substr(0, 14);
    f.idMissing = false;
  } else {
    f.id = kMissing;
  }
  int* ints[3] = {&f.fam, &f.blk, &f.age};
  bool* intMissing[3] = {&f.famMissing, &f.blkMissing, &f.ageMissing};
  bool* intOverflow[3] = {&f.famOverflow, &f.blkOverflow, &f.ageOverflow};
  // FAM, BLK and AGE are fields 1 to 3. A field that is no number, or too large, is flagged as
  // overflow and not missing, and its value stays 0 because ReadBatchInteger reset it.
  for (size_t k = 0; k < 3; ++k) {
    if (const std::string* s = field(k + 1)) {
      const BatchNumber read = ReadBatchInteger(*s, *ints[k]);
      if (read != BatchNumber::kNumber) {
        *intOverflow[k] = true;
        *intMissing[k] = false;
        continue;
      }
      *intMissing[k] = *ints[k] < 0;
    }
  }
  // The eight values are fields 4 to 11, in BatchValue order. A number that fits a double but not
  // a float, such as "1e39", becomes infinite when narrowed and is caught here.
  for (size_t k = 0; k < 8; ++k) {
    if (const std::string* s = field(k + 4)) {
      double v = 0;
      const bool held = ReadBatchNumber(*s, v) == BatchNumber::kNumber;
      const float x = static_cast<float>(v);
      if (!held || !std::isfinite(x)) {
        // Setting both flags means the field is written as "---" and also makes the record an
        // error.
        f.overflow[k] = f.invalid[k] = true;
        f.missing[k] = false;
        f.value[k] = 0;
        continue;
      }
      f.value[k] = x;
      f.missing[k] = x < 0;
      // Negative values count as missing and are exempt from the dialog limits.
      f.invalid[k] = !f.missing[k] && AboveDialogLimit(static_cast<int>(k), x);
    }
  }
  return f;
}

// Integer division gives 36 → 3, 84 → 7 → clamped to 6, and -1 → 0.
int BatchAgeYear(int age) {
  const int year = age / 12;
  return year < 0 ? 0 : year > 6 ? 6 : year;
}

// The text and sheet strings are built side by side, each with its own widths; error collects
// every reason the record cannot run. c.soil and c.dust end up holding the values the record runs
// with.
BatchColumns FormatBatchColumns(const BatchFields& f, const BatchDefaults& d) {
  BatchColumns c;
  std::string& t = c.text;
  std::string& s = c.sheet;
  bool error = false;

  // The ID is right-aligned in 7 characters; a longer ID widens this row's column instead of being
  // cut. The sheet gets the ID without padding.
  const std::string idText = Fmt("%7s ", f.idMissing ? kMissing : f.id.c_str());
  t += idText;
  s += (f.idMissing ? std::string(kMissing) : Trim(idText)) + "\t";

  // "%3.3d" zero-pads to three digits, so 7 is written as "007". An overflowed FAM or BLK is a
  // record error, but a missing one is not.
  for (int k = 0; k < 2; ++k) {
    const bool overflow = k == 0 ? f.famOverflow : f.blkOverflow;
    const bool missing = overflow || (k == 0 ? f.famMissing : f.blkMissing);
    const std::string v = missing ? Fmt("%s ", kMissing) : Fmt("%3.3d ", k == 0 ? f.fam : f.blk);
    t += v;
    s += v + "\t";
    if (overflow) error = true;
  }

  // AGE must be present and between 1 and 84 months; 0 or 85 makes the record an error.
  if (f.ageMissing || f.ageOverflow) {
    t += std::string(kMissing) + " ";
    s += std::string(kMissing) + "\t";
    error = true;
  } else {
    t += Fmt("%3d", f.age) + " ";
    s += Fmt("%3d", f.age) + "\t";
    if (f.age < 1 || f.age > 84) error = true;
  }

  const bool soilMissing = f.missing[kSoil], dustMissing = f.missing[kDust];
  c.soil = f.value[kSoil];
  c.dust = f.value[kDust];
  // SOIL
  if (!soilMissing) {
    t += Given("%8.1f  ", "%8s  ", c.soil, f.overflow[kSoil]);
    s += Given("%8.1f  ", "%8s  ", c.soil, f.overflow[kSoil]) + "\t";
  } else if (!dustMissing) {
    c.soil = c.dust;
    const std::string v = Taken(c.dust, f.overflow[kDust]);
    t += Fmt("%8s%c ", v.c_str(), '*');
    s += Fmt("%8s%c", v.c_str(), '*') + "\t";
  } else {
    t += Fmt("%8s  ", kMissing);
    s += Fmt("%8s%c", kMissing, ' ') + "\t";
    error = true;
  }
  // DUST
  if (!dustMissing) {
    t += Given("%9.1f  ", "%9s  ", c.dust, f.overflow[kDust]);
    s += Given("%9.1f   ", "%9s   ", c.dust, f.overflow[kDust]) + "\t";
  } else if (!soilMissing) {
    c.dust = c.soil;
    const std::string v = Taken(c.soil, f.overflow[kSoil]);
    t += Fmt("%9s%c ", v.c_str(), '*');
    s += Fmt("%9s%c ", v.c_str(), '*') + "\t";
  } else {
    const std::string v = Fmt("%s  ", kMissing);
    t += Fmt("%9s  ", v.c_str());
    s += Fmt("%9s   ", v.c_str()) + "\t";
  }
  // WATER
  if (!f.missing[kWater]) {
    t += Given("%6.2f        ", "%6s        ", f.value[kWater], f.overflow[kWater]);
    s += Given("%6.2f       ", "%6s       ", f.value[kWater], f.overflow[kWater]) + "\t";
  } else {
    // A missing WATER is written as the default from d, marked with '*'.
    const std::string v = Fmt("%.2f", d.water);
    t += Fmt("%6s%c       ", v.c_str(), '*');
    s += Fmt("%6s%c       ", v.c_str(), '*') + "\t";
  }
  // AIR
  if (!f.missing[kAir]) {
    t += Given("%5.2f     ", "%5s     ", f.value[kAir], f.overflow[kAir]);
    s += Given("%5.2f     ", "%5s     ", f.value[kAir], f.overflow[kAir]) + "\t";
  } else {
    const std::string v = Fmt("%.2f", d.air);
    t += Fmt("%5s%c      ", v.c_str(), '*');
    s += Fmt("%5s%c", v.c_str(), '*') + "\t";
  }
  // OTHER
  if (!f.missing[kOther]) {
    t += Given("%6.3f   ", "%6s   ", f.value[kOther], f.overflow[kOther]);
    s += Given("%6.3f    ", "%6s    ", f.value[kOther], f.overflow[kOther]) + "\t";
  } else {
    const std::string v = Fmt("%6.3f", d.other);
    t += Fmt("%6s%c ", v.c_str(), '*');
    s += Fmt("%6s%c", v.c_str(), '*') + "\t";
  }
  // ABSSoil, ABSDust
  for (int k : {kAbsSoil, kAbsDust}) {
    if (!f.missing[k]) {
      t += Given("%6.3f  ", "%6s  ", f.value[k], f.overflow[k]);
      s += Given("%6.3f    ", "%6s    ", f.value[k], f.overflow[k]) + "\t";
    } else {
      const std::string v = Fmt("%6.3f", k == kAbsSoil ? d.absSoil : d.absDust);
      t += Fmt("%6s%c ", v.c_str(), '*');
      s += Fmt("%5s%c", v.c_str(), '*') + "\t";
    }
  }
  // PBB
  if (!f.missing[kPbB]) {
    t += Given("%5.1f    ", "%5s    ", f.value[kPbB], f.overflow[kPbB]);
    s += Given("%5.1f   ", "%5s   ", f.value[kPbB], f.overflow[kPbB]) + "\t";
  } else {
    t += Fmt("%5s    ", kMissing);
    s += Fmt("%5s   ", kMissing) + "\t";
  }
  // The invalid flags, set for values that overflowed or exceeded a dialog limit, also block the
  // run.
  for (bool bad : f.invalid) error = error || bad;
  c.runnable = !error;
  return c;
}

std::string TextPredColumns(float pred, double percent) { return Fmt("%7.2f     ", pred) + Fmt("%8.3f", percent); }
std::string SheetPredColumns(float pred, double percent) {
  return Fmt("%7.2f     ", pred) + "\t" + Fmt("%8.3f", percent);
}
std::string TextRecordErrorPred() { return Fmt("%7s     ", kMissing); }
std::string SheetRecordErrorPred() { return Fmt("%7s      ", kMissing) + "\t"; }

double ExceedancePercent(float pred, float cutoff, double gsd) {
  const float lnCutoff = static_cast<float>(std::log(static_cast<double>(cutoff)));
  const float lnPred = static_cast<float>(std::log(static_cast<double>(pred)));
  const float lnGsd = static_cast<float>(std::log(gsd));
  const float z = (lnCutoff - lnPred) / lnGsd;
  const float az = std::fabs(z);
  const float t = 1.0f / (1.0f + 0.2316419f * az);
  const float phi = static_cast<float>(std::exp(static_cast<double>(-(z * z) / 2.0f))) /
                    static_cast<float>(std::sqrt(6.283185307179586));
  const float t3 = static_cast<float>(std::pow(static_cast<double>(t), 3.0));
  const float t4 = static_cast<float>(std::pow(static_cast<double>(t), 4.0));
  const float t5 = static_cast<float>(std::pow(static_cast<double>(t), 5.0));
  const float q = phi * (0.31938154f * t - 0.35656378f * (t * t) + 1.7814779f * t3 - 1.8212558f * t4 +
                         1.3302745f * t5);
  const float p = z >= 0 ? q : 1.0f - q;
  return 100.0 * static_cast<double>(p);
}

// Each text row starts with its own line break, so the block ends with the 124-dash rule and no
// newline.
std::string BatchTextHeader(const BatchHeaderValues& v) {
  std::string h;
  h += Fmt("%s\n\n", ("\n" + std::string(35, ' ') + "LEAD BATCH MODE OUTPUT FILE").c_str());
  h += "     \n";
  h += "     \n\n";
  h += "     While VARDO Model output is generally written with three digits to the right of the\n";
  h += "     decimal point, the true precision of the output is strongly influenced by least precise\n";
  h += "     input values.\n\n";
  h += "     " + std::string(79, '=') + "\n";
  h += "     Model Version: " + g_strVersion + " " + g_strBuild + "\n";
  h += "     User Name: " + v.userName + "\n";
  h += "     Date: " + v.date + "\n";
  h += "     Site Name: " + v.siteName + "\n";
  h += "     Operable Unit: " + v.operableUnit + "\n";
  h += std::string("     Run Mode: ") + (v.siteRisk ? "Site Risk Assessment" : "Research") + "\n";
  h += "     " + std::string(82, '-') + "\n\n";
  h += "     * : signify default values used in place of missing input data.\n";
  h += "     ---: signify missing input data.\n";
  h += "     PBB & PRED are the observed and predicted blood Pb levels in \xB5g/dL.\n\n";
  h += "     Percent exceedance was calculated using values of GSD and PbB Cutoff as follows:\n";
  h += Fmt("     GSD = %.3f\n", v.gsd);
  h += Fmt("     PbB Cutoff ( C ) = %.3f \xB5g/dL\n\n", static_cast<double>(v.cutoff));
  h += "     Input File: " + v.inputFile + "\n\n";
  h += " ID     FAM BLK  AGE    SOIL     DUST      WATER       AIR         OTHER    ABSSoil  ABSDust    PBB       "
       "PRED       P(PbB>C)\n";
  h += "                 (mon)  (\xB5g/g)   (\xB5g/g)    (\xB5g/L)      (\xB5g/m\xB3)     (\xB5g/day) (%)      (%)     "
       "   (\xB5g/dL)   (\xB5g/dL)    (%)\n";
  h += " " + std::string(124, '-');
  return h;
}

std::string BatchSheetHeader(const BatchHeaderValues& v) {
  // With default stream formatting, a GSD of 1.6 prints as "1.6" and a cutoff of 5 as "5", where
  // the text header prints "5.000".
  std::ostringstream o;  // default formatting: six significant digits
  o << "LEAD BATCH MODE OUTPUT FILE\n"
    << "Model Version: " << g_strVersion << " " << g_strBuild << "\n\n"
    << "User Name:\t" << v.userName << "\n"
    << "Date:\t" << v.date << "\n"
    << "Site Name:\t" << v.siteName << "\n"
    << "Operable Unit:\t" << v.operableUnit << "\n"
    << "Run Mode:\t" << (v.siteRisk ? "Site Risk Assessment" : "Research") << "\n\n"
    << "* : signify default values used in place of missing input data.\n"
    << "# : signify surrogate values entered (determined) by user.\n"
    << "---: signify missing input data.\n"
    << "PBB & PRED are the observed and predicted blood Pb levels in \xB5g/dL.\n\n"
    << "Percent exceedance was calculated using values of GSD and PbB Cutoff as follows:\n"
    << "GSD = " << v.gsd << "\n"
    << "PbB Cutoff ( C ) = " << v.cutoff << " \xB5g/dL\n\n"
    << "Input File: " << v.inputFile << "\n\n"
    << "ID\tFAM\tBLK\tAGE (mon)\tSOIL (\xB5g/g)\tDUST (\xB5g/g)\tWATER (\xB5g/L)\tAIR (\xB5g/m\xB3)\t"
    << "Other (\xB5g/day)\tABSSoil (%)\tABSDust (%)\tPBB (\xB5g/dL)\tPRED (\xB5g/dL)\tP(PbB>C) (%)\n";
  return o.str();
}

std::string BatchTextEnd(bool highPbB) {
  std::ostringstream o;
  if (highPbB) WriteHighPbBWarning(o, false);
  o << "\n";
  return o.str();
}

std::string BatchSheetEnd() { return "\n\n"; }

// Closing first releases any earlier file; m_pos and m_end are set to 0 so the first ReadLine
// calls Fill.
bool BatchLineReader::Open(const std::string& path) {
  Close();
  m_failed = false;
  m_file = plat::OpenRegularFile(path);
  if (!m_file) return false;
  m_buffer.resize(1 << 16);
  m_pos = m_end = 0;
  return true;
}

void BatchLineReader::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_pos = m_end = 0;
}

// Fill overwrites the whole buffer and restarts at 0, so it is called only when everything before
// m_end has been consumed. A read error is told apart from the end of the file only when no bytes
// came back, and once m_failed is set, no further reads are made.
bool BatchLineReader::Fill() {
  if (!m_file || m_failed) return false;
  m_pos = 0;
  m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
  if (m_end == 0 && std::ferror(m_file)) m_failed = true;
  return m_end > 0;
}

// Returns false only when no bytes remain at the start of the call or a read failed. A last line
// without a line end still returns true. For "ab\r\ncd" the calls give "ab", then "cd", then
// false.
bool BatchLineReader::ReadLine(std::string& line, size_t limit, bool* tooLong) {
  line.clear();
  if (tooLong) *tooLong = false;
  if (!m_file) return false;
  if (m_pos >= m_end && !Fill()) return false;
  bool over = false;
  for (;;) {
    if (m_pos >= m_end && !Fill()) break;  // a last line without a line end
    const char* begin = m_buffer.data() + m_pos;
    const char* stop = begin;
    const char* bufEnd = m_buffer.data() + m_end;
    while (stop < bufEnd && *stop != '\n' && *stop != '\r') ++stop;
    const size_t n = static_cast<size_t>(stop - begin);
    // Example: with limit 254, 250 characters already stored and a run of 10 more, only 4 are
    // appended and the line is marked too long; the rest is skipped up to the line end.
    const size_t room = line.size() < limit ? limit - line.size() : 0;
    line.append(begin, std::min(n, room));
    if (n > room) over = true;
    m_pos += n;
    // The line end is not in this buffer yet: refill and keep scanning the same line.
    if (stop == bufEnd) continue;
    const char end = *stop;
    ++m_pos;
    // A CR may be followed by its LF in the next buffer, so the buffer is refilled before the LF
    // is looked for.
    if (end == '\r') {
      if (m_pos >= m_end) Fill();
      if (m_pos < m_end && m_buffer[m_pos] == '\n') ++m_pos;
    }
    break;
  }
  if (tooLong) *tooLong = over;
  return !m_failed;
}

// CR, LF and CR LF each count as one break. For "a\r\nb\nc" the count is 2: a final line with no
// line end is not counted. The rest of the file is read into a separate chunk, so m_buffer and
// m_pos stay as they were.
int BatchLineReader::CountLineBreaks() {
  if (!m_file || m_failed) return 0;
  const long here = std::ftell(m_file);
  if (here < 0) return 0;
  int n = 0;
  bool afterCr = false;
  // afterCr carries over between the buffered part and each chunk, so a CR LF pair split across
  // them still counts once.
  auto count = [&](const char* p, size_t len) {
    for (size_t i = 0; i < len; ++i) {
      if (p[i] == '\r') {
        ++n;
        afterCr = true;
      } else {
        if (p[i] == '\n' && !afterCr) ++n;
        afterCr = false;
      }
    }
  };
  count(m_buffer.data() + m_pos, m_end - m_pos);
  std::string chunk(1 << 16, '\0');
  size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), m_file)) > 0) count(chunk.data(), got);
  if (std::ferror(m_file)) m_failed = true;
  // Reading to the end set the stream's indicators; clearing them lets Fill's later ferror test
  // see only new errors, and a failure found here is already kept in m_failed.
  std::clearerr(m_file);
  // Seeking back to the position after the buffered data lets the next Fill continue exactly where
  // the buffer ends.
  std::fseek(m_file, here, SEEK_SET);
  return n;
}
