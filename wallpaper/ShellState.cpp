/*
 * Builds the settings record from zeros, setting only the bytes that differ.
 */
#include "wallpaper/ShellState.h"

namespace quellar {

std::vector<uint8_t> ShellStateRecord(bool activeDesktop) {
  std::vector<uint8_t> record(28, 0);
  record[0] = 0x1C;
  // The two values differ only in bit 0x40.
  record[4] = activeDesktop ? 0x63 : 0x23;
  record[5] = 0x08;
  record[20] = 0x01;
  record[24] = 0x0A;
  return record;
}

}  // namespace quellar
