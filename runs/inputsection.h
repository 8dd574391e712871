// The blocks the single run and the multiple runs both write into their text
// and spreadsheet results: the year columns, the diet, drinking water, soil
// and dust (with the multiple source analysis), alternate intake and
// maternal blocks, and the two tables of uptakes and blood lead. The two
// results differ in a few labels, spacings and the value they print; the
// callers pass those, so every byte stays as each result has always had it.
#pragma once

#include <ostream>
#include <string>

#include "engine/basecomp.h"

namespace inputsection {

// The label that begins a row of a year table (year 0 carries its own lead).
using RowStart = std::string (*)(int year);
std::string SingleRunTextRow(int year);  // "       6-12 ", then "\n     12-24"...
std::string MultiRunTextRow(int year);   // "        6-12", then "\n     12-24"...
std::string SheetRow(int year);          // "6-12\t", then "\n12-24\t"...

// One value a year right-aligned in width (width + 1 after year 0).
void WriteTextYears(std::ostream& o, RowStart row, const float* values, int width);
void WriteSheetYears(std::ostream& o, const float* values);

// A text or spreadsheet line: how it begins, what stands between a label and
// its value, and what follows each value.
struct Lines {
  const char* lead;
  const char* const* separators;
  const char* const* units;
};

// The eight alternate diet values, under heading.
extern const Lines kSingleRunTextAltDiet, kMultiRunTextAltDiet, kSheetAltDiet;
void WriteAltDietValues(std::ostream& o, const char* heading, const Lines& lines);

// The five alternate drinking water values.
extern const Lines kTextAltWater, kSheetAltWater;
void WriteAltWaterValues(std::ostream& o, const Lines& lines);

// The text diet block: reads the diet working file; the alternate values
// when that option is on and the run's diet came from a source.
void WriteTextDiet(std::ostream& o, RowStart row, const std::string& columns, const BaseComp& run,
                   const Lines& altLines);
// The spreadsheet diet block.
void WriteSheetDiet(std::ostream& o, const std::string& heading, const char* columns, const BaseComp& run);

// The text drinking water block: reads the water working file. altHeading
// opens the alternate values; without them the concentration is *swept when
// given, else the file's.
void WriteTextWater(std::ostream& o, RowStart row, int ruleWidth, const char* altHeading, const float* swept);

// With the multiple source analysis as the dust option: its text block (reads
// its working file) with the average of the analysis the run used
// (BaseComp::m_fMsaAverage). sourcesGap stands before the alternate dust sources.
void WriteTextMultiSource(std::ostream& o, float average, const char* sourcesGap);
// Its spreadsheet block.
void WriteSheetMultiSourceBlock(std::ostream& o, float average);
// The spreadsheet soil and dust block: the analysis, then soil and dust by year.
void WriteSheetSoilDust(std::ostream& o, const std::string& heading, const BaseComp& run);

// The alternate intake by year and the maternal blood lead.
void WriteTextAltIntake(std::ostream& o, RowStart row, int headWidth, int ruleWidth, int width, const BaseComp& run);
void WriteSheetAltIntake(std::ostream& o, const std::string& heading, const BaseComp& run);
void WriteTextMaternal(std::ostream& o, const BaseComp& run);
void WriteSheetMaternal(std::ostream& o, const std::string& heading, const BaseComp& run);

// The uptake table (air, diet, alternate, water) and the soil+dust, total and
// blood lead table, each under its column heads.
void WriteTextUptakes(std::ostream& o, RowStart row, const std::string& uptakeHeads, const std::string& bloodHeads,
                      const BaseComp& run);
void WriteSheetUptakes(std::ostream& o, const BaseComp& run);

}  // namespace inputsection
