/*
 * Saves decoded JPEG pictures as bitmap files on an in-memory volume and compares the bytes with
 * the header layout, with rows decoded a second time and with what djpeg writes. It then makes
 * saves fail, or cuts the power after one, to show that the target holds either the whole old file
 * or the whole new one. The last part goes the other way and reads sizes back from good and
 * damaged headers. The fixture's helpers share one volume, so a test loads, saves and then reads.
 */
#include "picture/BitmapFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ErrorOf.h"
#include "PictureFixtures.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/JpegLoader.h"
#include "picture/PictureLoader.h"
#include "platform/memory/MemoryFileSystem.h"

namespace quellar {
namespace {

using testing::ErrorOf;

const std::string kFolder = "C:\\Local\\Microsoft\\";
const std::string kTarget = kFolder + "Wallpaper1.bmp";

// Reads four bytes lowest first, so 102, 0, 0, 0 gives 102. The top byte is widened before its
// shift because 128 or more shifted by 24 would not fit an int. There is no bounds check.
uint32_t At32(const Bytes& b, size_t i) { return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t{b[i + 3]} << 24; }
uint32_t At16(const Bytes& b, size_t i) { return b[i] | b[i + 1] << 8; }

class BitmapFiles : public ::testing::Test {
 protected:
  void SetUp() override { files.AddFolder("C:\\Local\\Microsoft"); }

  Bytes Saved() { return files.Get(kTarget)->bytes; }
  std::vector<std::string> FolderContent() { return files.FilesIn(kFolder); }

  // A checked JPEG picture, and the rows it decodes to.
  TBitmap Loaded(const JpegPicture& picture, CollectedPicture* rows = nullptr) {
    files.AddFile("C:\\p.jpg", EncodeJpeg(picture));
    TBitmap bitmap;
    CheckPicture(files, {"C:\\p.jpg"}, Turn::Upright, bitmap);
    if (rows) {
      EXPECT_TRUE(DecodeJpeg(files, "C:\\p.jpg", false, *rows));
    }
    return bitmap;
  }

  // The pixel rows a bitmap file keeps: bottom row first, padded to 4 bytes.
  static Bytes FileRows(const CollectedPicture& picture) {
    Bytes out;
    for (auto row = picture.rows.rbegin(); row != picture.rows.rend(); ++row) {
      out.insert(out.end(), row->begin(), row->end());
      // Rounds the total size up to a multiple of 4, not the row's; this works because each
      // earlier row already ended on such a boundary. With 15-byte rows the size goes from 15 to
      // 16, then from 31 to 32.
      out.resize((out.size() + 3) & ~size_t{3}, 0);
    }
    return out;
  }

  MemoryFileSystem files;
};

TEST_F(BitmapFiles, Saves24BitPicturesInTheBitmapLayout) {
  CollectedPicture rows;
  const TBitmap bitmap = Loaded({5, 3}, &rows);  // 15 bytes of pixels, 1 of padding a row
  SaveBitmapFile(files, kTarget, bitmap);
  const Bytes b = Saved();
  // Headers of 14 and 40 bytes make 54, and three padded rows add 48: the 102 expected at offset
  // 2. This check is fatal because the reads below index into the bytes.
  ASSERT_EQ(b.size(), 54u + 16 * 3);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  // File size at 2, start of the rows at 10, width at 18, height at 22, compression at 30, image
  // size at 34. A positive height means the bottom row comes first. Planes and bit count are
  // 16-bit fields, so they are read separately.
  const std::pair<size_t, uint32_t> fields32[] = {
      {2, 102}, {6, 0}, {10, 54}, {14, 40}, {18, 5}, {22, 3}, {30, 0}, {34, 48}, {38, 0}, {42, 0}, {46, 0}, {50, 0}};
  for (const auto& [offset, value] : fields32) EXPECT_EQ(At32(b, offset), value) << "offset " << offset;
  EXPECT_EQ(At16(b, 26), 1u);
  EXPECT_EQ(At16(b, 28), 24u);
  EXPECT_EQ(Bytes(b.begin() + 54, b.end()), FileRows(rows));
  EXPECT_EQ(FolderContent(), std::vector<std::string>{"Wallpaper1.bmp"});
}

TEST_F(BitmapFiles, CarriesTheSamePixelRowsAsDjpeg) {
  // scripts/setup installs djpeg: without it this comparison must fail, not pass unseen.
  ASSERT_EQ(std::system("command -v djpeg >/dev/null 2>&1"), 0) << "djpeg is not installed";
  const JpegPicture picture{123, 45};
  const Bytes jpeg = EncodeJpeg(picture);
  const std::string jpegPath = ::testing::TempDir() + "quellar-djpeg.jpg";
  const std::string bmpPath = ::testing::TempDir() + "quellar-djpeg.bmp";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before djpeg opens it.
  std::ofstream(jpegPath, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  ASSERT_EQ(std::system(("djpeg -bmp -outfile " + bmpPath + " " + jpegPath).c_str()), 0);
  std::ifstream in(bmpPath, std::ios::binary);
  const Bytes reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(jpegPath.c_str());
  std::remove(bmpPath.c_str());

  SaveBitmapFile(files, kTarget, Loaded(picture));
  const Bytes ours = Saved();
  ASSERT_EQ(ours.size(), reference.size());
  // The reference's own offset field says where its rows begin, while ours have to begin at 54.
  EXPECT_EQ(Bytes(ours.begin() + 54, ours.end()), Bytes(reference.begin() + At32(reference, 10), reference.end()));
  // djpeg leaves the image size 0, which the format allows.
  for (size_t offset : {2, 10, 18, 22, 28}) EXPECT_EQ(At32(ours, offset), At32(reference, offset));
}

TEST_F(BitmapFiles, SavesPalettePicturesWith256EntriesAndIndices) {
  CollectedPicture rows;
  SaveBitmapFile(files, kTarget, Loaded({7, 2, JpegColour::Grey}, &rows));
  const Bytes b = Saved();
  // 256 palette entries of 4 bytes follow the 54 header bytes, so the rows begin at 1078; each
  // 7-byte row is padded to 8.
  ASSERT_EQ(b.size(), 1078u + 8 * 2);
  EXPECT_EQ(At32(b, 2), 1094u);
  EXPECT_EQ(At32(b, 10), 1078u);
  EXPECT_EQ(At16(b, 28), 8u);
  EXPECT_EQ(At32(b, 34), 16u);
  EXPECT_EQ(At32(b, 46), 256u);
  EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 62), (Bytes{0, 0, 0, 0, 1, 1, 1, 0}));  // first grey levels
  // Entry 235 is already white and the last 20 entries are zero, so an index is not simply its
  // grey level.
  EXPECT_EQ(Bytes(b.begin() + 54 + 4 * 235, b.begin() + 54 + 4 * 236), (Bytes{255, 255, 255, 0}));
  EXPECT_EQ(Bytes(b.begin() + 54 + 4 * 236, b.begin() + 1078), Bytes(4 * 20, 0));
  EXPECT_EQ(Bytes(b.begin() + 1078, b.end()), FileRows(rows));
}

TEST_F(BitmapFiles, AFailedSaveKeepsThePreviousPictureAndLeavesNoTemporaryFile) {
  // 64 rows of 192 bytes and 54 of headers make 12342 bytes, so 5000 free bytes run out part of
  // the way through.
  const TBitmap bitmap = Loaded({64, 64});
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> fault;
    std::string error;
  };
  const Case cases[] = {
      {"read-only picture", [](MemoryFileSystem& f) { f.Lookup(kTarget)->attributes |= kAttrReadOnly; },
       "Cannot create file " + kTarget},
      {"picture locked by another program", [](MemoryFileSystem& f) { f.Lock(kTarget); }, "Cannot create file " + kTarget},
      {"disk full half-way", [](MemoryFileSystem& f) { f.freeBytes = 5000; }, "Stream write error"},
      {"disk full at once", [](MemoryFileSystem& f) { f.freeBytes = 0; }, "Stream write error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old picture has to be there before the fault is set, since the first two faults act on
    // that file.
    files.AddFile(kTarget, {'o', 'l', 'd'});
    c.fault(files);
    EXPECT_EQ(ErrorOf([&] { SaveBitmapFile(files, kTarget, bitmap); }), c.error);
    EXPECT_EQ(Saved(), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(FolderContent(), std::vector<std::string>{"Wallpaper1.bmp"});
    // All faults are undone here, whichever was set, so the next case meets just its own.
    files.Lookup(kTarget)->locked = false;
    files.Lookup(kTarget)->attributes = 0;
    files.freeBytes = UINT64_MAX;
  }
  EXPECT_EQ(ErrorOf([&] { SaveBitmapFile(files, "C:\\Missing\\Wallpaper1.bmp", bitmap); }),
            "Cannot create file C:\\Missing\\Wallpaper1.bmp");
}

TEST_F(BitmapFiles, APowerCutRightAfterTheSaveLeavesTheWholeNewPicture) {
  files.AddFile(kTarget, {'o', 'l', 'd'});
  SaveBitmapFile(files, kTarget, Loaded({64, 64}));
  // Kept before the power cut, which could bring the old contents back.
  const Bytes saved = Saved();
  files.PowerCut();
  EXPECT_EQ(Saved(), saved);
  EXPECT_EQ(saved.size(), 54u + 64 * 3 * 64);
}

// The model the test above relies on: only a move made with write-through is
// on the disk when it returns, so a save that moves without it fails that test.
TEST(MemoryVolume, APowerCutUndoesAMoveMadeWithoutWriteThroughAndKeepsOneMadeWithIt) {
  MemoryFileSystem volume;
  volume.AddFile("C:\\a.bmp", {'o', 'l', 'd'});
  volume.AddFile("C:\\a.tmp", {'n', 'e', 'w'});
  ASSERT_TRUE(volume.Move("C:\\a.tmp", "C:\\a.bmp", kMoveReplaceExisting));
  volume.PowerCut();
  EXPECT_EQ(volume.Get("C:\\a.bmp")->bytes, (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(volume.Get("C:\\a.tmp")->bytes, (Bytes{'n', 'e', 'w'}));

  // The power cut has put both files back, so the same move can be repeated with the flag added;
  // this time the new contents stay and the source name stays gone.
  ASSERT_TRUE(volume.Move("C:\\a.tmp", "C:\\a.bmp", kMoveReplaceExisting | kMoveWriteThrough));
  volume.PowerCut();
  EXPECT_EQ(volume.Get("C:\\a.bmp")->bytes, (Bytes{'n', 'e', 'w'}));
  EXPECT_FALSE(volume.Exists("C:\\a.tmp"));
}

// One file and what reading its size has to give; width and height are compared only where no
// error is expected.
struct SizeCase {
  const char* name;
  Bytes bytes;
  int width, height;
  std::string error;
};

TEST_F(BitmapFiles, ReadsTheSizeFromTheHeadersAndChecksTheFileHoldsTheRows) {
  const std::string ok = "(nothing raised)";
  // A 24-bit row of 5 pixels is padded from 15 to 16 bytes, so 3 rows need 48 and 47 is one short.
  // 60000 by 60000 at 24 bits needs 10,800,000,000 bytes, which would turn negative in a signed
  // 32-bit sum and seem to fit. A height of -2^31 has no positive 32-bit counterpart, and rows of
  // 0 bits would fit a file of any length. Run-length data has no length that follows from width
  // and height, so its declared size is checked instead.
  const SizeCase cases[] = {
      {"24-bit", WithPixels(BitmapHeader(5, 3, 24), 48), 5, 3, ok},
      {"rows stored top first", WithPixels(BitmapHeader(5, -3, 24), 48), 5, 3, ok},
      {"old core header", WithPixels(BitmapHeader(4, 2, 8, 12, 26 + 768), 768 + 8), 4, 2, ok},
      {"8-bit with palette", WithPixels(BitmapHeader(3, 3, 8, 40, 1078), 1024 + 12), 3, 3, ok},
      {"empty file", {}, 0, 0, ok},
      {"no BM signature", WithPixels({'G', 'I', 'F', '8', '9', 'a'}, 100), 0, 0, "Bitmap image is not valid"},
      {"JPEG data named .bmp", EncodeJpeg({}), 0, 0, "Bitmap image is not valid"},
      {"unknown header size", WithPixels(BitmapHeader(5, 3, 24, 20), 48), 0, 0, "Bitmap image is not valid"},
      {"impossible bit count", WithPixels(BitmapHeader(5, 3, 7), 48), 0, 0, "Bitmap image is not valid"},
      {"cut inside the file header", {'B', 'M', 0, 0}, 0, 0, "Stream read error"},
      {"cut inside the info header", Truncated(BitmapHeader(5, 3, 24), 30), 0, 0, "Stream read error"},
      {"one byte of rows missing", WithPixels(BitmapHeader(5, 3, 24), 47), 0, 0, "Stream read error"},
      {"huge declared size", WithPixels(BitmapHeader(60000, 60000, 24), 100), 0, 0, "Stream read error"},
      {"height of -2^31", WithPixels(BitmapHeader(0, INT32_MIN, 24), 100), 0, 0, "Bitmap image is not valid"},
      {"unknown compression", WithCompression(BitmapHeader(60000, 60000, 24), 0x3B00, 0), 0, 0,
       "Bitmap image is not valid"},
      {"bit fields of 0 bits", WithCompression(BitmapHeader(52008, 10, 0), 3, 0), 0, 0, "Bitmap image is not valid"},
      {"run-length data of no declared size", WithCompression(BitmapHeader(100, 100, 8), 1, 0), 0, 0,
       "Bitmap image is not valid"},
      {"run-length data longer than the file", WithCompression(BitmapHeader(100, 100, 8), 1, 5000), 0, 0,
       "Stream read error"},
      {"JPEG data inside", WithPixels(WithCompression(BitmapHeader(5, 3, 0, 40, 54), 4, 10), 10), 0, 0,
       "Bitmap image is not valid"},
      {"PNG data inside", WithPixels(WithCompression(BitmapHeader(5, 3, 0, 40, 54), 5, 10), 10), 0, 0,
       "Bitmap image is not valid"},
      {"core header with 16 bits", WithPixels(BitmapHeader(4, 2, 16, 12, 26), 16), 0, 0, "Bitmap image is not valid"},
      {"core header with 32 bits", WithPixels(BitmapHeader(4, 2, 32, 12, 26), 32), 0, 0, "Bitmap image is not valid"},
      {"run-length rows stored top first", WithPixels(WithCompression(BitmapHeader(100, -100, 8, 40, 54), 1, 10), 10),
       0, 0, "Bitmap image is not valid"},
      {"run-length data that fits", WithPixels(WithCompression(BitmapHeader(100, 100, 8, 40, 54), 1, 10), 10), 100,
       100, ok},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    files.AddFile("C:\\p\\x.dib", c.bytes);
    TBitmap bitmap;
    EXPECT_EQ(ErrorOf([&] { LoadBitmapSize(files, "C:\\p\\x.dib", bitmap); }), c.error);
    if (c.error == ok) {
      EXPECT_EQ(bitmap.Width(), c.width);
      EXPECT_EQ(bitmap.Height(), c.height);
    }
  }
  EXPECT_EQ(ErrorOf([&] { TBitmap b; LoadBitmapSize(files, "C:\\p\\gone.bmp", b); }), "Cannot open file C:\\p\\gone.bmp");
}

}  // namespace
}  // namespace quellar
