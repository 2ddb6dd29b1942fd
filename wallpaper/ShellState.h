#pragma once
#include <cstdint>
#include <vector>

namespace quellar {

// The shell's 28-byte settings record: size 28, then a flag word that shows all
// files, file name extensions, double-click in web view and info tips, plus the
// active desktop when `activeDesktop`; sort column 0, direction 1, version 10.
std::vector<uint8_t> ShellStateRecord(bool activeDesktop);

}  // namespace quellar
