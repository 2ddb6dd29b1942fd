// The user's list of pictures left out, which they edit in Notepad and save in
// any of its encodings: any bytes at all are read without a fault, and a name
// added keeps every byte before it and is read back from them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFileSystem.h"
#include "core/TextEncoding.h"
#include "platform/memory/MemoryServices.h"
#include "wallpaper/LeftOutList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the byte-order mark put before the rest, so that every
  // encoding is reached: none, UTF-8, UTF-16 little end first, big end first.
  static const std::string kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  const std::string& mark = kMarks[data[0] % 4];
  std::vector<uint8_t> list(mark.begin(), mark.end());
  list.insert(list.end(), data + 1, data + size);

  const std::string path = "C:\\Users\\me\\AppData\\Local\\QuellarLeftOut-0000000000000000.txt";
  FuzzFileSystem files;
  quellar::MemoryLocale locale;
  files.AddFile(path, list);
  const std::vector<std::string> before = quellar::LoadLeftOut(files, path, locale);

  // A name the program lists (CP936) joins the list; whatever was there stays.
  const std::string name = "2019\\\xBA\xA3\xB1\xDF\\sea.jpg";
  const bool added = quellar::AddToLeftOut(files, path, name, locale);
  const std::vector<uint8_t>& after = *files.Bytes(path);
  FUZZ_CHECK(after.size() >= list.size() && std::equal(list.begin(), list.end(), after.begin()));
  FUZZ_CHECK(added != (after.size() == list.size()));
  const std::vector<std::string> read = quellar::LoadLeftOut(files, path, locale);
  // Not added only where a line names it already (in any spelling the file
  // system takes). No line holds "\n", so that picture is never left out.
  FUZZ_CHECK(added == (quellar::WithoutLeftOut({name, "\n"}, before, locale).size() == 2));
  // These inputs are far below the limits of bytes and lines: every list
  // takes the new line, in whatever encoding it is.
  if (added) FUZZ_CHECK(std::find(read.begin(), read.end(), name) != read.end());
  // What was read before is still read, in the same order; but for the last
  // line of a UTF-16 list with an odd byte at its end, which that byte joins.
  const quellar::TextEncoding encoding = quellar::DetectEncoding(std::string(list.begin(), list.end()));
  const bool oddUnit = list.size() % 2 != 0 && (encoding == quellar::TextEncoding::Utf16LittleEndian ||
                                                encoding == quellar::TextEncoding::Utf16BigEndian);
  if (!oddUnit) {
    FUZZ_CHECK(read.size() == before.size() + (added ? 1 : 0));
    FUZZ_CHECK(std::equal(before.begin(), before.end(), read.begin()));
  }
  return 0;
}
