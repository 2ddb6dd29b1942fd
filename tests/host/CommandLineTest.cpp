/*
 * Checks how a raw command line is cut into pieces, where piece 0 is the program and piece 1 its
 * first argument. Blanks and control characters separate pieces; a quote mark suspends that until
 * the next one and is itself dropped.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

struct ArgumentCase {
  const char* name;
  std::string commandLine;
  std::string program;
  std::string first;
};

// An empty pair of quotes makes no piece, so it does not shift the numbering; a piece that is not
// there reads as an empty string.
const ArgumentCase kArgumentCases[] = {
    {"no argument", "C:\\p\\Quellar.exe", "C:\\p\\Quellar.exe", ""},
    {"plain argument", "C:\\p\\Quellar.exe /temp", "C:\\p\\Quellar.exe", "/temp"},
    {"quoted program with blanks", "\"C:\\my pics\\Quellar.exe\" /temp", "C:\\my pics\\Quellar.exe", "/temp"},
    {"unquoted blanks split", "C:\\my pics\\Quellar.exe /temp", "C:\\my", "pics\\Quellar.exe"},
    {"tabs and control characters separate", "a.exe\t\x01/temp\r\n", "a.exe", "/temp"},
    {"empty quote pairs are skipped", "a.exe \"\" \"\"/temp", "a.exe", "/temp"},
    {"quotes inside a piece are dropped", "a.exe /te\"m\"p", "a.exe", "/temp"},
    {"quoted stretch keeps blanks", "a.exe \"/te mp\"x", "a.exe", "/te mpx"},
    {"unclosed quote runs to the end", "a.exe \"/temp x", "a.exe", "/temp x"},
    {"leading blanks", "   a.exe    /temp   ", "a.exe", "/temp"},
    {"double-byte path", "\"C:\\\xCE\xD2\xB5\xC4 \xCD\xBC\\Q.exe\" /temp", "C:\\\xCE\xD2\xB5\xC4 \xCD\xBC\\Q.exe", "/temp"},
    {"empty", "", "", ""},
};

TEST(CommandLine, SplitsLikeTheSystemStartsPrograms) {
  for (const ArgumentCase& c : kArgumentCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CommandLineArgument(c.commandLine, 0), c.program);
    EXPECT_EQ(CommandLineArgument(c.commandLine, 1), c.first);
  }
}

TEST(CommandLine, CutsAPieceAt4096Characters) {
  std::string longPiece(5000, 'x');
  EXPECT_EQ(CommandLineArgument("a.exe " + longPiece + " b", 1), std::string(4096, 'x'));
  // The 904 characters beyond the limit are discarded, not made into a piece of their own, so b is
  // still piece 2.
  EXPECT_EQ(CommandLineArgument("a.exe " + longPiece + " b", 2), "b");
}

}  // namespace
}  // namespace quellar
