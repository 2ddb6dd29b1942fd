#include "core/CommandLine.h"

namespace quellar {

namespace {

constexpr size_t kMaxPieceLength = 4096;

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Reads one piece starting at `pos`, leaves `pos` after it.
std::string NextPiece(const std::string& line, size_t& pos) {
  for (;;) {
    while (pos < line.size() && IsSeparator(line[pos])) ++pos;
    if (line.compare(pos, 2, "\"\"") == 0) {
      pos += 2;
    } else {
      break;
    }
  }
  std::string piece;
  while (pos < line.size() && !IsSeparator(line[pos])) {
    if (line[pos] == '"') {
      ++pos;
      while (pos < line.size() && line[pos] != '"') piece += line[pos++];
      if (pos < line.size()) ++pos;
    } else {
      piece += line[pos++];
    }
  }
  if (piece.size() > kMaxPieceLength) piece.resize(kMaxPieceLength);
  return piece;
}

}  // namespace

std::string CommandLineArgument(const std::string& commandLine, int index) {
  // A NUL ends the command line as it would end the system's C string.
  std::string line = commandLine.substr(0, commandLine.find('\0'));
  size_t pos = 0;
  std::string piece;
  for (int i = 0; i <= index; ++i) {
    piece = NextPiece(line, pos);
  }
  return piece;
}

}  // namespace quellar
