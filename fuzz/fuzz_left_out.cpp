// The user's list of pictures left out, which they edit in Notepad: any bytes
// at all are read without a fault, and a name added is read back from them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFileSystem.h"
#include "platform/memory/MemoryServices.h"
#include "wallpaper/LeftOutList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = "C:\\Users\\me\\AppData\\Local\\QuellarLeftOut-0000000000000000.txt";
  FuzzFileSystem files;
  quellar::MemoryLocale locale;
  files.AddFile(path, std::vector<uint8_t>(data, data + size));
  const std::vector<std::string> before = quellar::LoadLeftOut(files, path, locale);

  // A name the program lists (CP936) joins the list; whatever was there stays.
  const std::string name = "2019\\\xBA\xA3\xB1\xDF\\sea.jpg";
  const bool added = quellar::AddToLeftOut(files, path, name, locale);
  const std::vector<uint8_t>& after = *files.Bytes(path);
  FUZZ_CHECK(std::equal(data, data + size, after.begin()));
  const std::vector<std::string> read = quellar::LoadLeftOut(files, path, locale);
  FUZZ_CHECK(added == (std::find(before.begin(), before.end(), name) == before.end()));
  // A list the reader took something from takes the new line too (these inputs
  // are far below the limits of bytes and lines).
  if (added && (!before.empty() || size == 0)) FUZZ_CHECK(std::find(read.begin(), read.end(), name) != read.end());
  return 0;
}
