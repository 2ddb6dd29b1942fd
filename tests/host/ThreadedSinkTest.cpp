// Rows handed to a sink on a thread of its own: the same result as without
// the thread, and every way either side can stop or fail ends cleanly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "picture/ComposedSink.h"
#include "picture/ThreadedSink.h"

namespace quellar {
namespace {

// Keeps what it is given; can stop or raise at a chosen row.
class KeptRows : public RowSink {
 public:
  const std::thread::id decoder = std::this_thread::get_id();
  int stopAt = -1, raiseAt = -1;
  std::vector<uint8_t> pixels;
  std::vector<int> rows;
  int width = 0;
  bool besideTheDecoder = false;

  bool Begin(int w, int, int, const std::vector<PaletteEntry>&) override {
    width = w;
    return true;
  }
  bool Row(int y, const uint8_t* row) override {
    if (y == raiseAt) throw std::runtime_error("row " + std::to_string(y));
    rows.push_back(y);
    besideTheDecoder = std::this_thread::get_id() != decoder;
    pixels.insert(pixels.end(), row, row + static_cast<size_t>(width) * 3);
    return y != stopAt;
  }
};

// A picture whose every row differs, as a decoder hands it on.
std::vector<uint8_t> RowOf(int width, int y) {
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 31 + static_cast<size_t>(y) * 17) % 256);
  return row;
}

// Feeds `height` rows; false when the sink stopped them.
bool Feed(RowSink& sink, int width, int height) {
  if (!sink.Begin(width, height, 24, {})) return false;
  for (int y = 0; y < height; ++y) {
    if (!sink.Row(y, RowOf(width, y).data())) return false;
  }
  return true;
}

// Pictures of more than 4 MB go through the thread.
constexpr int kTall = 300'000;

TEST(ThreadedSink, TheTargetGetsEveryRowInOrderNarrowWideOrSmall) {
  const struct {
    int width, height;
    bool beside;
  } cases[] = {
      {5, kTall, true},       // thousands of rows a batch
      {900, 2000, true},      // a few rows a batch
      {100'000, 20, false},   // rows too wide to queue
      {900, 400, false},      // too small to be worth a thread
  };
  for (const auto& c : cases) {
    KeptRows direct, threaded;
    ASSERT_TRUE(Feed(direct, c.width, c.height));
    ThreadedSink beside(threaded);
    ASSERT_TRUE(Feed(beside, c.width, c.height));
    ASSERT_TRUE(beside.Finish());
    EXPECT_EQ(threaded.besideTheDecoder, c.beside) << c.width;
    EXPECT_EQ(threaded.rows, direct.rows) << c.width;
    EXPECT_EQ(threaded.pixels, direct.pixels) << c.width;
  }
}

TEST(ThreadedSink, ComposesTheSamePictureByteForByte) {
  for (const int orientation : {1, 6}) {
    std::vector<uint8_t> pictures[2];
    for (const bool threaded : {false, true}) {
      KeptRows screen;
      ComposedSink composed(1400, 2000, orientation, 1.0, {64, 48}, screen);
      if (threaded) {
        ThreadedSink beside(composed);
        ASSERT_TRUE(Feed(beside, orientation == 6 ? 2000 : 1400, orientation == 6 ? 1400 : 2000));
        ASSERT_TRUE(beside.Finish());
      } else {
        ASSERT_TRUE(Feed(composed, orientation == 6 ? 2000 : 1400, orientation == 6 ? 1400 : 2000));
      }
      ASSERT_TRUE(composed.Finish());
      pictures[threaded] = screen.pixels;
    }
    EXPECT_EQ(pictures[0].size(), size_t{64} * 48 * 3);
    EXPECT_EQ(pictures[1], pictures[0]) << orientation;
  }
}

TEST(ThreadedSink, WhatTheTargetRaisesReachesTheDecoderAndNothingHangs) {
  for (const int raiseAt : {0, 5000, kTall - 1}) {
    KeptRows target;
    target.raiseAt = raiseAt;
    ThreadedSink beside(target);
    try {
      if (Feed(beside, 5, kTall)) beside.Finish();
      ADD_FAILURE() << "nothing raised at row " << raiseAt;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "row " + std::to_string(raiseAt));
    }
    EXPECT_EQ(target.rows.size(), static_cast<size_t>(raiseAt));
  }
}

TEST(ThreadedSink, ATargetThatStopsStopsTheDecoder) {
  for (const int stopAt : {0, 12000, kTall - 1}) {
    KeptRows target;
    target.stopAt = stopAt;
    ThreadedSink beside(target);
    const bool fed = Feed(beside, 5, kTall);
    EXPECT_FALSE(fed && beside.Finish()) << stopAt;
    EXPECT_EQ(target.rows.back(), stopAt);  // nothing after the row that stopped it
  }
}

TEST(ThreadedSink, ADecoderThatFailsMidwayLeavesNoThreadBehind) {
  for (const int failAt : {0, 10, 250'000}) {
    KeptRows target;
    try {
      ThreadedSink beside(target);
      beside.Begin(5, kTall, 24, {});
      for (int y = 0; y < kTall; ++y) {
        if (y == failAt) throw std::runtime_error("damaged");
        beside.Row(y, RowOf(5, y).data());
      }
    } catch (const std::runtime_error&) {
    }
    EXPECT_LE(target.rows.size(), static_cast<size_t>(failAt));
  }
}

}  // namespace
}  // namespace quellar
