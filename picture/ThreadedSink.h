#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "picture/RowSink.h"

namespace quellar {

// Hands a decoder's rows to `target` on a thread of its own, so that what the
// target does with them overlaps the decoding. Rows are copied into a small
// bounded queue and reach the target in order, so it makes the same result as
// when called directly. Rows too wide to queue, and pictures of a few
// megabytes or less, go to the target at once, on the decoder's thread.
class ThreadedSink : public RowSink {
 public:
  explicit ThreadedSink(RowSink& target);
  // Stops the thread, dropping whatever rows it has not taken yet.
  ~ThreadedSink() override;
  ThreadedSink(const ThreadedSink&) = delete;
  ThreadedSink& operator=(const ThreadedSink&) = delete;

  // Begins the target on the calling thread.
  bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override;
  // False once the target has stopped; raises again what the target raised.
  bool Row(int y, const uint8_t* pixels) override;
  PictureWindow Needs() const override { return target.Needs(); }
  // Waits until the target has taken every row: false when it stopped; raises
  // again what it raised.
  bool Finish();

 private:
  struct Batch {
    std::vector<int> rows;
    std::vector<uint8_t> pixels;
  };

  void Work();
  bool Hand();                  // queues the batch being filled; false once the target has stopped
  void Stop();

  RowSink& target;
  size_t rowBytes = 0;
  size_t rowsPerBatch = 1;
  std::vector<Batch> batches;   // a ring: `queued` batches from `head` wait for the thread
  size_t head = 0, filling = 0, queued = 0;
  std::mutex lock;
  std::condition_variable ready, taken;
  bool ending = false;          // no more rows: the thread takes the rest and ends
  bool dropping = false;        // the thread ends at once
  bool stopped = false;         // the target returned false
  std::exception_ptr raised;    // what the target raised
  std::thread worker;
};

}  // namespace quellar
