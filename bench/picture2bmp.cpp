// Converts pictures to a Windows bitmap file the way Quellar makes
// "Wallpaper1.bmp":
//   picture2bmp [--eighths] [--lockscreen LOCK] [--history-push|--history-back HISTORY] [--screen WxH] IN OUT
//   picture2bmp [--eighths] [--lockscreen LOCK] --screens WxH+X+Y[,WxH+X+Y...] IN1 IN2 ... OUT
//   picture2bmp [--eighths] [--lockscreen LOCK] --screens WxH+X+Y[,WxH+X+Y...] --draw FOLDER OUT
// With a screen, as on Windows 10 with a screen of that size: the picture made
// for the screen, exactly its size. With several monitors, the first one
// primary, as on Windows 10 with those monitors: one picture for each, in the
// same order, over the box of all of them. With --lockscreen, as while the
// lock screen follows the wallpaper: LOCK is then the primary monitor's part of
// OUT, as handed to the lock screen. With --eighths (first), nothing is written:
// the scale each picture would be decoded at is printed, "N/8" a line, as
// djpeg's -scale takes it. With --history-push, as a new day does, IN joins
// the history of changes HISTORY first; with --history-back, as "上一张壁纸"
// does, the history's latest step is taken from it first (an error where it
// has none). With --draw, each monitor's picture is drawn from FOLDER's
// ".jpg" files as a new day draws them (a fixed seed), of the monitor's shape
// where the monitors are of both, read from the headers of those drawn.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BenchPicture.h"
#include "PosixFiles.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/BitmapWindow.h"
#include "picture/PictureLoader.h"
#include "wallpaper/ChangeHistory.h"
#include "wallpaper/ChoosingRound.h"
#include "wallpaper/MonitorChoice.h"
#include "wallpaper/MonitorShape.h"
#include "wallpaper/ScreenPicture.h"
#include "wallpaper/Screens.h"
#include "wallpaper/SeededRandom.h"
#include "wallpaper/SpanPicture.h"

namespace {

// Where the lock screen's picture goes; null without --lockscreen.
const char* lockScreenPath = nullptr;
bool printEighths = false;
// The history of changes, and whether a step joins it or is taken back.
const char* historyPath = nullptr;
bool historyBack = false;

// What a run does with the history before its picture's work.
void KeepHistory(quellar::FileSystem& files, const char* picture) {
  if (!historyPath) return;
  std::vector<quellar::HistoryStep> steps = quellar::LoadHistory(files, historyPath, "bench\\");
  if (historyBack) {
    if (steps.empty()) throw quellar::Exception("no step back in " + std::string(historyPath));
    steps.pop_back();
  } else {
    steps.push_back({picture});
  }
  quellar::SaveHistory(files, historyPath, std::move(steps), "bench\\");
}

void PrintEighths(const quellar::TBitmap& bitmap, quellar::ScreenSize screen) {
  std::printf("%d/8\n", quellar::ScreenDecodeEighths(*bitmap.Source(), bitmap.Width(), bitmap.Height(), screen));
}

void SaveLockScreenPicture(quellar::FileSystem& files, const char* out, const quellar::PictureWindow& primary) {
  if (lockScreenPath) quellar::SaveBitmapWindow(files, out, primary, lockScreenPath);
}

// "WxH+X+Y" items separated by ","; none when any is malformed.
std::vector<quellar::Monitor> ParseMonitors(const std::string& text) {
  std::vector<quellar::Monitor> monitors;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(',', start);
    const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    quellar::Monitor m;
    int used = 0;
    if (std::sscanf(item.c_str(), "%dx%d%d%d%n", &m.width, &m.height, &m.x, &m.y, &used) != 4 ||
        used != static_cast<int>(item.size()) || m.width <= 0 || m.height <= 0 ||
        item.find_first_of("+-", item.find('x')) == std::string::npos) {
      return {};
    }
    m.primary = monitors.empty();
    monitors.push_back(m);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return monitors;
}

// Each monitor's picture from `folder`, primary first, as a new day draws them.
std::vector<std::string> DrawForMonitors(quellar::FileSystem& files, const std::vector<quellar::Monitor>& monitors,
                                         const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".jpg") names.push_back(entry.path().filename().string());
  }
  if (names.empty()) throw quellar::Exception("no .jpg in " + folder);
  std::sort(names.begin(), names.end());
  const std::string prefix = folder + "/";
  quellar::MonitorShapes shapes(
      files, [&](const std::string& name) { return quellar::BenchPicture(prefix + name); }, monitors);
  quellar::SeededRandom random;
  random.Seed(1);
  quellar::ChoosingRound round;
  std::vector<std::string> paths = {prefix + round.Choose(names, prefix, "", random, shapes.For(0))};
  for (size_t i = 1; i < monitors.size(); ++i) {
    paths.push_back(prefix + quellar::PickMonitorPictureName(names, prefix, "", paths, random, shapes.For(i)));
  }
  return paths;
}

int ConvertForMonitors(int argc, char** argv) {
  const std::vector<quellar::Monitor> monitors = ParseMonitors(argv[2]);
  if (monitors.empty()) {
    std::fprintf(stderr, "picture2bmp: monitors WxH+X+Y[,WxH+X+Y...] expected, not %s\n", argv[2]);
    return 2;
  }
  const bool draw = argc == 6 && std::strcmp(argv[3], "--draw") == 0;
  if (!draw && static_cast<size_t>(argc) != 4 + monitors.size()) {
    std::fprintf(stderr, "picture2bmp: %zu monitors need %zu pictures and OUT\n", monitors.size(), monitors.size());
    return 2;
  }
  const char* out = argv[argc - 1];
  return quellar::ReportErrors([&] {
    quellar::PosixFiles files;
    const std::vector<std::string> paths =
        draw ? DrawForMonitors(files, monitors, argv[4]) : std::vector<std::string>(argv + 3, argv + argc - 1);
    std::vector<quellar::MonitorPicture> pictures;
    for (size_t i = 0; i < monitors.size(); ++i) {
      quellar::TBitmap bitmap;
      quellar::CheckPicture(files, quellar::BenchPicture(paths[i]), quellar::Turn::Upright, bitmap,
                            quellar::Check::BeforeConversion);
      if (printEighths) PrintEighths(bitmap, {monitors[i].width, monitors[i].height});
      pictures.push_back({monitors[i], *bitmap.Source(), bitmap.Width(), bitmap.Height()});
    }
    if (printEighths) return;
    quellar::SaveBitmapFile(files, out,
                            [&](quellar::RunSink& writer) { return quellar::MakeSpanPicture(files, pictures, writer); });
    SaveLockScreenPicture(files, out, quellar::PrimaryWindow(monitors));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--eighths") == 0) {
    printEighths = true;
    argv[1] = argv[0];
    ++argv;
    --argc;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--lockscreen") == 0) {
    lockScreenPath = argv[2];
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc >= 3 && (std::strcmp(argv[1], "--history-push") == 0 || std::strcmp(argv[1], "--history-back") == 0)) {
    historyBack = std::strcmp(argv[1], "--history-back") == 0;
    historyPath = argv[2];
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--screens") == 0) {
    if (argc < 5) {
      std::fprintf(stderr, "usage: picture2bmp [--eighths] [--lockscreen LOCK] --screens WxH+X+Y[,WxH+X+Y...] "
                           "(IN1 IN2 ... | --draw FOLDER) OUT\n");
      return 2;
    }
    return ConvertForMonitors(argc, argv);
  }
  std::optional<quellar::ScreenSize> screen;
  if (argc == 5 && std::strcmp(argv[1], "--screen") == 0) {
    quellar::ScreenSize size;
    if (std::sscanf(argv[2], "%dx%d", &size.width, &size.height) != 2 || size.width <= 0 || size.height <= 0) {
      std::fprintf(stderr, "picture2bmp: screen size WxH expected, not %s\n", argv[2]);
      return 2;
    }
    screen = size;
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture2bmp [--eighths] [--lockscreen LOCK] [--screen WxH] IN OUT\n");
    return 2;
  }
  const quellar::PictureSource source = quellar::BenchPicture(argv[1]);
  return quellar::ReportErrors([&] {
    quellar::PosixFiles files;
    KeepHistory(files, argv[1]);
    quellar::TBitmap bitmap;
    quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap, quellar::Check::BeforeConversion);
    if (printEighths) {
      PrintEighths(bitmap, screen.value_or(quellar::ScreenSize{bitmap.Width(), bitmap.Height()}));
      return;
    }
    if (screen) {
      quellar::SaveScreenPicture(files, argv[2], bitmap, *screen);
    } else {
      quellar::SaveBitmapFile(files, argv[2], bitmap);
    }
    SaveLockScreenPicture(files, argv[2], {});
  });
}
