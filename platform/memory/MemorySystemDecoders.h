#pragma once
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SystemDecoders.h"

namespace quellar {

// A picture as the fake decoder reads it from a file (see EncodeFakePicture).
struct FakePicture {
  int width = 0;
  int height = 0;
  int orientation = 1;
  bool alpha = false;
  // Blue, green, red (and alpha) rows, top first. Rows the file does not hold
  // make the copy that reaches them fail, as a file cut short does.
  std::vector<uint8_t> pixels;
};

// The file's bytes for `picture`: what the fake decoder opens.
std::vector<uint8_t> EncodeFakePicture(const FakePicture& picture);

// System decoders in memory: a settable list of what the decoders claim, and one
// fake decoder that opens files of EncodeFakePicture's form, read through the
// in-memory volume (so its opens are logged and can be refused), and refuses
// every other file.
class MemorySystemDecoders : public SystemDecoders {
 public:
  explicit MemorySystemDecoders(FileSystem& files) : files(files) {}
  std::vector<std::string> ClaimedExtensions() override { return claimedExtensions; }
  std::unique_ptr<SystemPicture> Open(const std::string& path, DecoderStatus& status) override;

  std::vector<std::string> claimedExtensions;
  // Every copy asked of an opened picture, as "top+count", in order.
  std::vector<std::string> copies;

 private:
  FileSystem& files;
};

}  // namespace quellar
