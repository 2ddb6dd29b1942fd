/*
 * Gives each monitor its own picture and joins them all into one bitmap for the desktop.
 * TakeScreens names the monitors, ChooseMonitorPictures weighs the last run's records against
 * them, SaveAcrossMonitors writes the file and RecordScreens stores the outcome. The choice must
 * come before RecordScreens, which overwrites the records it compares with. Index 0 is the primary
 * throughout, so monitor i's picture stands at i - 1 in otherPicturePaths. The functions that use
 * the registry each set the root and open and close the key themselves, leaving no key open for
 * the next.
 */
#include "app/MonitorWallpapers.h"

#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/PictureLoader.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/MonitorChoice.h"
#include "wallpaper/SpanPicture.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

namespace {

// How many monitors a "LastScreens" text names.
size_t MonitorCount(const std::string& screensText) {
  // One more than the commas, so two commas mean three monitors; without this test an empty record
  // would count as one.
  if (screensText.empty()) return 0;
  size_t count = 1;
  for (char c : screensText) count += c == ',';
  return count;
}

std::string RecordedScreens(TRegistry& registry) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string recorded = registry.ReadRecord(layout::kLastScreensValue);
  registry.CloseKey();
  return recorded;
}

// A clean-up tool may delete Wallpaper1.bmp during the day: handed over missing,
// it would leave the desktop black until the next day.
bool ConvertedPictureIsGone(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens,
                            const std::string& chosenPath, const std::string& convertedPicturePath) {
  // Several monitors always share a converted file. A single one needs it only if its picture's
  // kind is converted; otherwise a missing Wallpaper1.bmp is no loss.
  const bool converted = screens.size() > 1 ||
                         ConvertedFormat(folder.KindOf(folder.ExtensionOf(chosenPath)), MachineKind::N).has_value();
  // A search, not FileExists: a file of any date is there.
  return converted && !convertedPicturePath.empty() && platform.files.Find(convertedPicturePath).empty();
}

// How a picture of the span is read: the span is one file, so every picture is
// converted, bitmaps too (by the system's decoder).
PictureSource SpanPictureSource(Platform& platform, const PictureFolder& folder, const std::string& path) {
  const std::string ext = folder.ExtensionOf(path);
  PictureSource source;
  source.path = path;
  source.background = platform.desktop.BackgroundColour();
  const std::optional<PictureFormat> format = ConvertedFormat(folder.KindOf(ext), MachineKind::N);
  source.format = format.value_or(PictureFormat::System);
  if (source.format == PictureFormat::System) {
    source.systemDecoders = &platform.decoders;
    source.formatName = ext.empty() ? "" : ext.substr(1);
  }
  return source;
}

}  // namespace

std::vector<Monitor> TakeScreens(Platform& platform, const ProgramCopy& copy) {
  // The empty list turns the work per monitor off: ChooseMonitorPictures and RecordScreens return
  // at once when given it.
  if (copy.machine != MachineKind::N || !MakesPicturesForScreen(copy.machine, copy.version)) return {};
  return MonitorsMadeFor(platform.screen.Monitors(), platform.screen.Size(), copy.version);
}

MonitorShapes ShapesOf(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens) {
  return MonitorShapes(
      platform.files,
      [&platform, &folder](const std::string& name) {
        return SpanPictureSource(platform, folder, folder.ProgramFolder() + name);
      },
      screens);
}

MonitorPictures ChooseMonitorPictures(Platform& platform, TRegistry& registry, const PictureFolder& folder,
                                      const std::vector<Monitor>& screens, MonitorShapes& shapes, const DayChoice& day,
                                      std::optional<size_t> leftOutMonitor, const std::string& convertedPicturePath) {
  MonitorPictures monitors;
  if (screens.empty()) return monitors;
  const bool changed = day.pictureChanged;
  // Asked only on a day that keeps its picture: other screens than those recorded, or a converted
  // file that has gone, call for a new Wallpaper1.bmp though the choice stands.
  monitors.remake = !changed && (RecordedScreens(registry) != ScreensText(screens) ||
                                 ConvertedPictureIsGone(platform, folder, screens, day.chosenPath, convertedPicturePath));
  const size_t recordedMonitors = MonitorCount(RecordedScreens(registry));
  std::vector<std::string> yesterday(screens.size());
  // Entry 0 stays empty and is not read: the primary's picture comes from the day's choice.
  for (size_t i = 1; i < screens.size(); ++i) yesterday[i] = RecordedPictureOf(registry, i);

  std::vector<std::string> today = {day.chosenPath};
  bool seeded = changed;
  const std::string& programFolder = folder.ProgramFolder();
  for (size_t i = 1; i < screens.size(); ++i) {
    // A step back brings back each monitor's picture of then.
    const bool back = i - 1 < day.otherPicturePaths.size();
    // With two paths in the step, monitors 1 and 2 take theirs, while monitor 3 starts from its
    // recorded picture.
    std::string path = back ? day.otherPicturePaths[i - 1] : yesterday[i];
    // Judged as the primary's is: one of the pictures the choice draws from (so of
    // this folder, of the mode, not left out), and still there.
    const bool keep = (!changed || back) && (back || i < recordedMonitors) && folder.IsChoicePicture(path) &&
                      platform.files.FileExists(path) && leftOutMonitor != i;
    // Without a step back, a record stays only on an unchanged day and only if the recorded
    // screens covered this monitor: with two recorded, monitor 2 is new and draws, even if a value
    // for it is still there.
    if (!keep) {
      // Seeded at most once in this loop: seeding again within the same millisecond would start
      // the same sequence over for the next monitor.
      if (!seeded) platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
      seeded = true;
      // The draw is told this monitor's recorded picture and those already given out in this run,
      // which is why every path, kept or drawn, joins `today` below.
      path = programFolder + PickMonitorPictureName(folder.ChoicePictures(), programFolder, yesterday[i], today,
                                                    platform.random, shapes.For(i));
      // The primary's picture stayed but this one did not, so the joined file no longer matches.
      monitors.remake = monitors.remake || !changed;
    }
    today.push_back(path);
    monitors.otherPicturePaths.push_back(path);
  }
  return monitors;
}

void SaveAcrossMonitors(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens,
                        const std::string& primaryPath, const MonitorPictures& monitors,
                        const std::string& convertedPicturePath) {
  // `monitors` must have been chosen for these same `screens`: the loop below reads one path for
  // each screen, and a shorter list would be read past its end.
  std::vector<std::string> paths = {primaryPath};
  paths.insert(paths.end(), monitors.otherPicturePaths.begin(), monitors.otherPicturePaths.end());
  std::vector<MonitorPicture> pictures;
  for (size_t i = 0; i < screens.size(); ++i) {
    TBitmap picture;
    // Every picture is checked before the file is begun, so one that throws here ends the save
    // with Wallpaper1.bmp not yet touched.
    CheckPicture(platform.files, SpanPictureSource(platform, folder, paths[i]), Turn::Upright, picture,
                 Check::BeforeConversion);
    pictures.push_back({screens[i], *picture.Source(), picture.Width(), picture.Height()});
  }
  SaveBitmapFile(platform.files, convertedPicturePath,
                 [&](RunSink& writer) { return MakeSpanPicture(platform.files, pictures, writer); });
}

void RecordScreens(TRegistry& registry, const std::vector<Monitor>& screens, const MonitorPictures& monitors,
                   bool made) {
  // When no picture was made the old records stand, so changed screens still differ from them at
  // the next run and ask for a remake.
  if (screens.empty() || !made) return;
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, true);
  registry.WriteString(layout::kLastScreensValue, ScreensText(screens));
  for (size_t i = 1; i < screens.size(); ++i) {
    registry.WriteString(layout::MonitorWallpaperValue(i), monitors.otherPicturePaths[i - 1]);
  }
  // Drops the records of monitors that have gone: from four screens to two, values 2 and 3 are
  // deleted and the search ends at 4.
  for (size_t i = screens.size(); registry.ValueExists(layout::MonitorWallpaperValue(i)); ++i) {
    registry.DeleteValue(layout::MonitorWallpaperValue(i));
  }
  registry.CloseKey();
}

// Quietly: a record of another type names no picture.
std::string RecordedPictureOf(TRegistry& registry, size_t index) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string path = registry.ReadRecord(layout::MonitorWallpaperValue(index));
  registry.CloseKey();
  return path;
}

void ForgetScreens(TRegistry& registry) {
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  if (registry.ValueExists(layout::kLastScreensValue)) registry.DeleteValue(layout::kLastScreensValue);
  // RecordScreens numbers these values from 1 without a gap, so the first missing one ends the
  // list. The primary's record, index 0, is not removed here.
  for (size_t i = 1; registry.ValueExists(layout::MonitorWallpaperValue(i)); ++i) {
    registry.DeleteValue(layout::MonitorWallpaperValue(i));
  }
  registry.CloseKey();
}

}  // namespace quellar
