/*
 * Keeps pictures in a simple file form of its own and plays them back as a system decoder would.
 * EncodeFakePicture writes a tag, the size, the orientation, an alpha flag and the raw pixels;
 * Open checks the tag, parses the same layout and hands the remaining bytes to a FakeFrame, which
 * serves row ranges from them. Each frame logs its copies in the list of the decoder that opened
 * it, so it must not outlive that decoder.
 */
#include "platform/memory/MemorySystemDecoders.h"

#include <algorithm>
#include <cstring>

namespace quellar {

namespace {

constexpr char kMagic[8] = {'F', 'A', 'K', 'E', 'P', 'I', 'C', '\0'};
// The tag, width, height, orientation and alpha flag: 8 + 4 + 4 + 1 + 1 = 18 bytes, with the
// pixels right after.
constexpr size_t kHeaderSize = sizeof(kMagic) + 4 + 4 + 1 + 1;

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t Get32(const uint8_t* at) {
  // The top byte is made unsigned before its shift, as 0x80 or more would otherwise reach the sign
  // bit of an int.
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

class FakeFrame : public SystemPicture {
 public:
  FakeFrame(SystemPictureInfo info, std::vector<uint8_t> pixels, std::vector<std::string>& copies)
      : info(info), pixels(std::move(pixels)), copies(copies) {}

  SystemPictureInfo Info() override { return info; }

  DecoderStatus CopyRows(int top, int count, uint8_t* out, size_t stride) override {
    // Logged before the checks, so refused requests are in the list too.
    copies.push_back(std::to_string(top) + "+" + std::to_string(count));
    const size_t rowBytes = static_cast<size_t>(info.width) * (info.hasAlpha ? 4 : 3);
    if (top < 0 || count < 0 || top + count > info.height) return DecoderStatus::Refused;
    // Pixels may hold fewer rows than the header claims. At width 2 without alpha a row is 6
    // bytes, so 12 bytes hold two rows and a request for top 1, count 2 needs 18 and is refused
    // before anything is written.
    if ((static_cast<size_t>(top) + static_cast<size_t>(count)) * rowBytes > pixels.size()) return DecoderStatus::Refused;
    for (int y = 0; y < count; ++y) {
      std::memcpy(out + static_cast<size_t>(y) * stride, pixels.data() + (static_cast<size_t>(top) + y) * rowBytes, rowBytes);
    }
    return DecoderStatus::Ok;
  }

 private:
  SystemPictureInfo info;
  std::vector<uint8_t> pixels;
  std::vector<std::string>& copies;
};

}  // namespace

std::vector<uint8_t> EncodeFakePicture(const FakePicture& picture) {
  std::vector<uint8_t> bytes(kMagic, kMagic + sizeof(kMagic));
  Put32(bytes, static_cast<uint32_t>(picture.width));
  Put32(bytes, static_cast<uint32_t>(picture.height));
  bytes.push_back(static_cast<uint8_t>(picture.orientation));
  bytes.push_back(picture.alpha ? 1 : 0);
  bytes.insert(bytes.end(), picture.pixels.begin(), picture.pixels.end());
  return bytes;
}

std::unique_ptr<SystemPicture> MemorySystemDecoders::Open(const std::string& path, DecoderStatus& status) {
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) {
    status = DecoderStatus::CannotOpen;
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(file->Size()));
  // Cut to what was really read, so that the header check and the pixels never count bytes the
  // file did not deliver.
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  if (bytes.size() < kHeaderSize || !std::equal(kMagic, kMagic + sizeof(kMagic), bytes.begin())) {
    status = DecoderStatus::Refused;
    return nullptr;
  }
  const uint8_t* header = bytes.data() + sizeof(kMagic);
  SystemPictureInfo info;
  info.width = static_cast<int>(Get32(header));
  info.height = static_cast<int>(Get32(header + 4));
  info.orientation = header[8];
  info.hasAlpha = header[9] != 0;
  status = DecoderStatus::Ok;
  return std::make_unique<FakeFrame>(info, std::vector<uint8_t>(bytes.begin() + kHeaderSize, bytes.end()), copies);
}

}  // namespace quellar
