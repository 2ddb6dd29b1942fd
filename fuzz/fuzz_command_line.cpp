// The process command line, which whoever starts the program writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  // Only quotes can carry a separator into a piece.
  const bool quoted = line.find('"') != std::string::npos;
  for (int index = 0; index <= 3; ++index) {
    const std::string piece = quellar::CommandLineArgument(line, index);
    FUZZ_CHECK(piece.size() <= 4096);
    FUZZ_CHECK(piece.find('"') == std::string::npos);
    if (!quoted) {
      for (char c : piece) FUZZ_CHECK(static_cast<unsigned char>(c) > 32);
    }
  }
  return 0;
}
