#include "picture/ThreadedSink.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace quellar {

namespace {

// A batch is a few tens of kilobytes, so the threads meet once for many rows
// of a narrow picture, and a handful of them lets either side run ahead a little.
constexpr size_t kBatchBytes = 64 * 1024;
constexpr size_t kBatches = 4;
// Past this a row is handed on in place: a queue of copies would hold more
// than the decoder itself.
constexpr size_t kMostQueuedRowBytes = 4 * kBatchBytes;
// Under this a picture goes to the target in place too: starting a thread
// would take about as long as what it could overlap.
constexpr uint64_t kFewestBytesForAThread = uint64_t{4} << 20;

}  // namespace

ThreadedSink::ThreadedSink(RowSink& target) : target(target) {}

ThreadedSink::~ThreadedSink() { Stop(); }

void ThreadedSink::Stop() {
  if (!worker.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(lock);
    dropping = true;
  }
  ready.notify_one();
  worker.join();
}

bool ThreadedSink::Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) {
  if (!target.Begin(width, height, bitsPerPixel, palette)) return false;
  rowBytes = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(bitsPerPixel / 8);
  if (rowBytes == 0 || rowBytes > kMostQueuedRowBytes ||
      rowBytes * static_cast<uint64_t>(std::max(height, 0)) < kFewestBytesForAThread) {
    return true;
  }
  rowsPerBatch = std::max<size_t>(1, kBatchBytes / rowBytes);
  batches.resize(kBatches);
  for (Batch& batch : batches) {
    batch.rows.reserve(rowsPerBatch);
    batch.pixels.resize(rowsPerBatch * rowBytes);
  }
  try {
    worker = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    batches.clear();  // no thread to be had: the rows go to the target directly
  }
  return true;
}

bool ThreadedSink::Row(int y, const uint8_t* pixels) {
  if (!worker.joinable()) return target.Row(y, pixels);
  Batch& batch = batches[filling];
  std::memcpy(&batch.pixels[batch.rows.size() * rowBytes], pixels, rowBytes);
  batch.rows.push_back(y);
  return batch.rows.size() < rowsPerBatch || Hand();
}

bool ThreadedSink::Hand() {
  std::unique_lock<std::mutex> guard(lock);
  taken.wait(guard, [this] { return queued < batches.size() - 1 || stopped || raised; });
  if (raised) std::rethrow_exception(raised);
  if (stopped) return false;
  ++queued;
  filling = (filling + 1) % batches.size();
  guard.unlock();
  ready.notify_one();
  return true;
}

bool ThreadedSink::Finish() {
  if (!worker.joinable()) return !stopped;
  const bool handed = batches[filling].rows.empty() || Hand();
  {
    std::lock_guard<std::mutex> guard(lock);
    ending = true;
  }
  ready.notify_one();
  worker.join();
  if (raised) std::rethrow_exception(raised);
  return handed && !stopped;
}

void ThreadedSink::Work() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    ready.wait(guard, [this] { return queued > 0 || ending || dropping; });
    if (dropping || queued == 0) return;
    Batch& batch = batches[head];
    guard.unlock();
    bool going = true;
    try {
      for (size_t i = 0; i < batch.rows.size() && going; ++i) going = target.Row(batch.rows[i], &batch.pixels[i * rowBytes]);
    } catch (...) {
      guard.lock();
      raised = std::current_exception();
      taken.notify_one();
      return;
    }
    batch.rows.clear();
    guard.lock();
    if (!going) {
      stopped = true;
      taken.notify_one();
      return;
    }
    head = (head + 1) % batches.size();
    --queued;
    taken.notify_one();
  }
}

}  // namespace quellar
