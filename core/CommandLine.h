#pragma once
#include <string>

namespace quellar {

// Piece `index` of a process command line (0 is the program itself); empty when
// there are fewer pieces. Pieces are separated by bytes up to 32; double quotes
// group and are dropped; empty "" pairs before a piece are skipped; a piece holds
// at most 4096 characters.
std::string CommandLineArgument(const std::string& commandLine, int index);

}  // namespace quellar
