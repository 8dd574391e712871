// The biokinetic variable dump: its heading, values in the stream's default
// format with the caller's separators, and the messages around it.
#include <gtest/gtest.h>

#include <filesystem>

#include "runs/writevarfile.h"
#include "tests/support/programfolder.h"

namespace fs = std::filesystem;

// Each value is followed by the caller's separator, and the default stream format writes 1250000
// as 1.25e+06. The newline reaches the file as CRLF, and open and close return 1 on success.
TEST(VarFile, HeadingThenValuesWithTheCallersSeparators) {
  ProgramFolder folder;
  CWriteVarFile dump;
  ASSERT_EQ(dump.OpenVarFile(), 1);
  dump.WriteVarHeader();
  dump.WriteVarValue(0, "\t");
  dump.WriteVarValue(0.5f, "\t");
  dump.WriteVarValue(1250000.0f, "\n");
  EXPECT_EQ(dump.CloseVarFile(), 1);
  EXPECT_EQ(folder.Read("Output/VarOut.txt"),
            "MONTH \tSTEP   \tMRBC    \tMKidney   \tMTTRAB   \tMCORT   \tMLIVER   \tMOTHER   \tMPLASM   \tPBPLASM   "
            "\tBLOOD\r\n0\t0.5\t1.25e+06\r\n");
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{
                "VarOut.txt has been placed in your\nOutput Directory for storage of\nBiokinetic Variables."});
}

// Opening truncates an earlier dump, so with nothing written the file ends up empty.
TEST(VarFile, OpeningEmptiesAnEarlierDump) {
  ProgramFolder folder;
  folder.Write("Output/VarOut.txt", "old lines\r\n");
  CWriteVarFile dump;
  ASSERT_EQ(dump.OpenVarFile(), 1);
  EXPECT_EQ(dump.CloseVarFile(), 1);
  EXPECT_EQ(folder.Read("Output/VarOut.txt"), "");
}

TEST(VarFile, MissingOutputFolderIsReported) {
  ProgramFolder folder;
  fs::remove_all(folder.Path("Output"));
  CWriteVarFile dump;
  // With no Output folder, opening returns 0 and the failure notice is the only message.
  EXPECT_EQ(dump.OpenVarFile(), 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"Could not open file."});
}
