/*
 * Writes the input and uptake sections of a run's report in two forms. The text form uses
 * fixed-width fields and a RowStart function for each row's label; the spreadsheet form uses
 * tab-separated lines. Each label list is paired with a Lines bundle holding a line lead, per-item
 * separators and per-item units, and WriteLines walks these index by index. Several writers
 * construct CDiet, CWater or CMulti as a local before reading the matching globals; the diet
 * comment says this loads the diet working file into the diet values. Other values come from the
 * BaseComp run passed in.
 */
#include "runs/inputsection.h"

#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "runs/resultcommon.h"
#include "runs/runsteps.h"

namespace inputsection {

using runsteps::B;
using runsteps::T;

namespace {

const char kMicrogramsPerGram[] = " \xB5g/g";

// Lines of label, separator, value and unit, the first after firstLead.
void WriteLines(std::ostream& o, const char* firstLead, const Lines& lines, const char* const* labels,
                const float* values, int count) {
  // labels, values, lines.separators and lines.units each need at least count entries. Only the
  // first item gets firstLead, so passing lines.lead as firstLead gives every line the same start.
  for (int i = 0; i < count; ++i)
    o << (i == 0 ? firstLead : lines.lead) << labels[i] << lines.separators[i] << T(values[i]) << lines.units[i];
}

const char* const kAltDietLabels[8] = {
    "Home grown fruits concentration", "Home grown vegetables concentration", "Fish from fishing concentration",
    "Game animals from hunting concentration", "Home grown fruits factor", "Home grown vegetables factor",
    "Fish from fishing factor", "Game animals from hunting factor"};
const char* const kAllColons[8] = {": ", ": ", ": ", ": ", ": ", ": ", ": ", ": "};
// With these separators only the two concentration labels take a colon; the other six labels are
// followed by a single space.
const char* const kFirstTwoColons[8] = {": ", ": ", " ", " ", " ", " ", " ", " "};
const char* const kSheetFirstTwoColons[8] = {":\t", ":\t", "\t", "\t", "\t", "\t", "\t", "\t"};
const char* const kSingleRunDietUnits[8] = {kMicrogramsPerGram, kMicrogramsPerGram, kMicrogramsPerGram,
                                            kMicrogramsPerGram, " % of all fruits",  " % of all vegetables",
                                            " %of all meat",    " % of all meat"};
const char* const kMultiRunDietUnits[8] = {kMicrogramsPerGram, kMicrogramsPerGram, kMicrogramsPerGram,
                                           kMicrogramsPerGram, " % of all fruits",  " % of all vegetables",
                                           " % of all meat",   " % of all meat"};
const char* const kSheetDietUnits[8] = {kMicrogramsPerGram, kMicrogramsPerGram,      kMicrogramsPerGram,
                                        kMicrogramsPerGram, "\t% of all fruits", "\t% of all vegetables",
                                        "\t%of all meat",   "\t% of all meat"};

const char* const kAltWaterLabels[5] = {
    "Percent of Total Consumed as First Draw", "Concentration of Lead in First Draw",
    "Concentration of Lead in Flushed", "Percentage of Total Consumed from Fountains",
    "Concentration of Lead in Fountain Water"};
const char* const kTextColons[5] = {": ", ": ", ": ", ": ", ": "};
const char* const kSheetColons[5] = {":\t", ":\t", ":\t", ":\t", ":\t"};
const char* const kTextWaterUnits[5] = {"%", " \xB5g/L", " \xB5g/L", " %", " \xB5g/L"};
const char* const kSheetWaterUnits[5] = {"\t%", "\t\xB5g/L", "\t\xB5g/L", "\t%", "\t\xB5g/L"};

const char* const kDustSourceLabels[12] = {
    "Household dust concentration",
    "Secondary occupational dust Pb concentration",
    "Dust at school Pb concentration",
    "Dust at daycare Pb concentration",
    "Second home dust Pb concentration",
    "Lead-based paint in home Pb concentration",
    "Household dust (average) exposure factor",
    "Secondary occupational dust exposure factor",
    "Dust at school exposure factor",
    "Dust at daycare exposure factor",
    "Second home dust exposure factor",
    "Lead-based paint in home exposure factor"};
const char* const kTextSourceColons[12] = {": ", ": ", ": ", ": ", ": ", ": ", ": ", ": ", ": ", ": ", ": ", ": "};
const char* const kSheetSourceColons[12] = {":\t", ":\t", ":\t", ":\t", ":\t", ":\t",
                                            ":\t", ":\t", ":\t", ":\t", ":\t", ":\t"};
const char* const kTextSourceUnits[12] = {kMicrogramsPerGram, kMicrogramsPerGram, kMicrogramsPerGram,
                                          kMicrogramsPerGram, kMicrogramsPerGram, kMicrogramsPerGram,
                                          "%", "%", "%", "%", "%", "%\n"};
const char* const kSheetSourceUnits[12] = {"\t\xB5g/g", "\t\xB5g/g", "\t\xB5g/g", "\t\xB5g/g", "\t\xB5g/g",
                                           "\t\xB5g/g", "\t%",       "\t%",       "\t%",       "\t%",
                                           "\t%",       "%\n"};
// The text form indents each dust line by five spaces after its newline; the sheet form starts
// each at the line's beginning.
const Lines kTextDustSources{"\n     ", kTextSourceColons, kTextSourceUnits};
const Lines kSheetDustSources{"\n", kSheetSourceColons, kSheetSourceUnits};

// The six alternate indoor dust sources' concentrations and exposure shares.
void WriteDustSources(std::ostream& o, const char* firstLead, const Lines& lines) {
  // Exposure fractions are held as shares and printed as percentages, so 0.25 shows as 25.
  const float values[12] = {g_fHouseholdDustConc,        g_fOccupationalDustConc,        g_fSchoolDustConc,
                            g_fDaycareDustConc,          g_fSecondHomeDustConc,          g_fPaintDustConc,
                            g_fHouseholdFraction * 100,  g_fOccupationalFraction * 100, g_fSchoolFraction * 100,
                            g_fDaycareFraction * 100,    g_fSecondHomeFraction * 100,    g_fPaintFraction * 100};
  WriteLines(o, firstLead, lines, kDustSourceLabels, values, 12);
}

}  // namespace

const Lines kSingleRunTextAltDiet{"\n     ", kAllColons, kSingleRunDietUnits};
const Lines kMultiRunTextAltDiet{"\n     ", kFirstTwoColons, kMultiRunDietUnits};
const Lines kSheetAltDiet{"\n", kSheetFirstTwoColons, kSheetDietUnits};
const Lines kTextAltWater{"\n     ", kTextColons, kTextWaterUnits};
const Lines kSheetAltWater{"\n", kSheetColons, kSheetWaterUnits};

// Year 0 is the 6-12 month row and takes no leading newline; later rows start a new line with
// YearLabel. The single-run and multi-run text forms differ only in how year 0 is padded.
std::string SingleRunTextRow(int year) { return year == 0 ? "       6-12 " : "\n     " + YearLabel(year); }
std::string MultiRunTextRow(int year) { return year == 0 ? "        6-12" : "\n     " + YearLabel(year); }
// The sheet row label ends with a tab, so the value lands in the next column.
std::string SheetRow(int year) { return year == 0 ? "6-12\t" : "\n" + YearLabel(year) + "\t"; }

void WriteTextYears(std::ostream& o, RowStart row, const float* values, int width) {
  // Writes kYears rows, so values must hold that many entries. Year 0's field is width wide and
  // each later one width+1: width 11 gives 11, then 12.
  for (int y = 0; y < kYears; ++y) o << row(y) << Field(T(values[y]), y == 0 ? width : width + 1);
}

void WriteSheetYears(std::ostream& o, const float* values) {
  for (int y = 0; y < kYears; ++y) o << SheetRow(y) << T(values[y]);
}

void WriteAltDietValues(std::ostream& o, const char* heading, const Lines& lines) {
  const float values[8] = {g_fHomeFruitConc,    g_fHomeVegConc,    g_fFishConc,    g_fGameConc,
                           g_fHomeFruitPercent, g_fHomeVegPercent, g_fFishPercent, g_fGamePercent};
  o << heading;
  WriteLines(o, lines.lead, lines, kAltDietLabels, values, 8);
}

void WriteAltWaterValues(std::ostream& o, const Lines& lines) {
  const float values[5] = {g_fFirstDrawPercent, g_fFirstDrawConc, g_fFlushedConc, g_fFountainPercent,
                           g_fFountainConc};
  WriteLines(o, lines.lead, lines, kAltWaterLabels, values, 5);
}

void WriteTextDiet(std::ostream& o, RowStart row, const std::string& columns, const BaseComp& run,
                   const Lines& altLines) {
  CDiet diet;  // the diet working file into the diet values
  o << "\n\n     ****** Diet ******\n\n" << columns;
  WriteTextYears(o, row, run.m_fDietIntake, 11);
  // Alternative diet values print only when the option is 1 and the run's m_nDietSource is
  // nonzero.
  if (g_nAltDietOption == 1 && run.m_nDietSource != 0)
    WriteAltDietValues(o, "\n     Alternative Dietary Values", altLines);
}

void WriteSheetDiet(std::ostream& o, const std::string& heading, const char* columns, const BaseComp& run) {
  CDiet diet;
  o << "\n\n" << heading << "\n\n" << columns;
  WriteSheetYears(o, run.m_fDietIntake);
  if (g_nAltDietOption == 1 && run.m_nDietSource != 0)
    WriteAltDietValues(o, "\nAlternative Dietary Values", kSheetAltDiet);
}

void WriteTextWater(std::ostream& o, RowStart row, int ruleWidth, const char* altHeading, const float* swept) {
  // Constructed before any water global is read, the same order WriteTextDiet keeps with CDiet.
  CWater water;
  o << "\n\n     ****** Drinking Water ******\n\n"
    << "     Water Consumption: \n"
    << "     Month     Water (L/day)\n"
    << "     " << std::string(static_cast<size_t>(ruleWidth), '-') << "\n";
  WriteTextYears(o, row, g_fWaterConsumption, 11);
  if (g_nAltWaterOption == 1) {
    o << altHeading;
    WriteAltWaterValues(o, kTextAltWater);
  } else {
    // When swept is non-null, its value replaces g_fWaterConc as the concentration printed.
    o << "\n\n     Drinking Water Concentration: " << T(swept ? *swept : g_fWaterConc) << " \xB5g Pb/L\n";
  }
}

void WriteTextMultiSource(std::ostream& o, float average, const char* sourcesGap) {
  // Only dust option 2 writes the multiple-source block; any other option writes nothing here.
  if (g_nDustOption != 2) return;
  CMulti multi;
  o << "\n     Multiple Source Analysis Used"
    << "\n     Average multiple source concentration: " << T(average) << " \xB5g/g\n"
    << "\n     Mass fraction of outdoor soil to indoor dust conversion factor: " << T(g_fMsdSoilToDust)
    << "\n     Outdoor airborne lead to indoor household dust lead concentration: " << T(g_fAirToDustFactor)
    << "\n     Use alternate indoor dust Pb sources? " << (g_nAltDustSourceOption == 1 ? "Yes" : "No") << "\n";
  // sourcesGap is the text before the first dust source line; later lines use the five-space lead
  // from kTextDustSources.
  if (g_nAltDustSourceOption == 1) WriteDustSources(o, sourcesGap, kTextDustSources);
}

void WriteSheetMultiSourceBlock(std::ostream& o, float average) {
  if (g_nDustOption != 2) return;
  CMulti multi;
  o << "\n\nMultiple Source Analysis Used"
    << "\nAverage multiple source concentration:\t" << T(average) << " \xB5g/g\n"
    << "\nMass fraction of outdoor soil to indoor dust conversion factor:\t" << T(g_fMsdSoilToDust)
    << "\nOutdoor airborne lead to indoor household dust lead concentration:\t" << T(g_fAirToDustFactor)
    << "\nUse alternate indoor dust Pb sources?\t" << (g_nAltDustSourceOption == 1 ? "Yes" : "No");
  // The sheet form always opens the dust sources with a blank line.
  if (g_nAltDustSourceOption == 1) WriteDustSources(o, "\n\n", kSheetDustSources);
}

void WriteSheetSoilDust(std::ostream& o, const std::string& heading, const BaseComp& run) {
  o << "\n\n" << heading << "\n\n";
  WriteSheetMultiSourceBlock(o, run.m_fMsaAverage);
  // House dust is the dust the run used (a value derived from soil would
  // misreport every dust sweep).
  o << "Age\tSoil (\xB5g Pb/g)\tHouse Dust (\xB5g Pb/g)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(run.m_fSoilConcByYear[y]) << "\t" << T(run.m_fDustConcByYear[y]);
}

void WriteTextAltIntake(std::ostream& o, RowStart row, int headWidth, int ruleWidth, int width, const BaseComp& run) {
  o << "\n\n     ****** Alternate Intake ******\n\n"
    << "     Month" << Field("Alternate (\xB5g Pb/day)\n", headWidth) << "     "
    << std::string(static_cast<size_t>(ruleWidth), '-') << "\n";
  WriteTextYears(o, row, run.m_fAltSourceIntake, width);
}

void WriteSheetAltIntake(std::ostream& o, const std::string& heading, const BaseComp& run) {
  o << "\n\n" << heading << "\n\n"
    << "Age\tAlternate (\xB5g Pb/day)\n";
  WriteSheetYears(o, run.m_fAltSourceIntake);
}

void WriteTextMaternal(std::ostream& o, const BaseComp& run) {
  o << "\n\n     ****** Maternal Contribution: Infant Model ******\n\n"
    << "     Maternal Blood Concentration: " << T(run.m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
}

void WriteSheetMaternal(std::ostream& o, const std::string& heading, const BaseComp& run) {
  o << "\n\n" << heading << "\n\n"
    << "Maternal Blood Concentration:\t" << T(run.m_fMaternalPbB) << " \xB5g Pb/dL \n\n";
}

void WriteTextUptakes(std::ostream& o, RowStart row, const std::string& uptakeHeads, const std::string& bloodHeads,
                      const BaseComp& run) {
  // Rows of m_fYearlyUptake follow the sheet headings: 0 air, 1 soil+dust, 2 diet, 3 water, 4
  // alternate, 5 total. The first text table prints air, diet, alternate and water; the second
  // prints soil+dust, total and blood.
  const auto& u = run.m_fYearlyUptake;
  o << uptakeHeads;
  for (int y = 0; y < kYears; ++y)
    o << row(y) << Field(T(u[0][y]), y == 0 ? 13 : 14) << Field(T(u[2][y]), 20) << Field(T(u[4][y]), 20)
      << Field(T(u[3][y]), 15);
  o << "\n\n" << bloodHeads;
  for (int y = 0; y < kYears; ++y)
    o << row(y) << Field(T(u[1][y]), y == 0 ? 13 : 14) << Field(T(u[5][y]), 20)
      << Field(B(run.m_fYearlyPbB[y]), 19);
}

void WriteSheetUptakes(std::ostream& o, const BaseComp& run) {
  const auto& u = run.m_fYearlyUptake;
  o << "\nCALCULATED BLOOD LEAD AND LEAD UPTAKES:\n\n"
    << "Year\t" << "Air (\xB5g/day)\t" << "Diet (\xB5g/day)\t" << "Alternate (\xB5g/day)\t" << "Water (\xB5g/day)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(u[0][y]) << "\t" << T(u[2][y]) << "\t" << T(u[4][y]) << "\t" << T(u[3][y]);
  // The second sheet table has the same rows as the first: soil+dust, total and blood, with blood
  // again through B.
  o << "\n\nYear" << "\t" << "Soil+Dust (\xB5g/day)\t" << "Total (\xB5g/day)\t" << "Blood (\xB5g/dL)\n";
  for (int y = 0; y < kYears; ++y)
    o << SheetRow(y) << T(u[1][y]) << "\t" << T(u[5][y]) << "\t" << B(run.m_fYearlyPbB[y]);
}

}  // namespace inputsection
