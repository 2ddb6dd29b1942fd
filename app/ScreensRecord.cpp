/*
 * Formats the primary screen's size as a one-screen record, 1920 by 1080 becoming "1920x1080+0+0".
 */
#include "app/ScreensRecord.h"

namespace quellar {

std::string ScreensRecord(Screen& screen) {
  const ScreenSize size = screen.Size();
  return std::to_string(size.width) + "x" + std::to_string(size.height) + "+0+0";
}

}  // namespace quellar
