// The run's steps for pictures made for the screens: which monitors, each
// monitor's picture, and Wallpaper1.bmp across them.
#include <string>

#include "app/Main.h"
#include "core/PathText.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/PictureLoader.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/MonitorChoice.h"
#include "wallpaper/Screens.h"
#include "wallpaper/SpanPicture.h"

namespace quellar {

namespace {

// How many monitors a "LastScreens" text names.
size_t MonitorCount(const std::string& screensText) {
  if (screensText.empty()) return 0;
  size_t count = 1;
  for (char c : screensText) count += c == ',';
  return count;
}

}  // namespace

void TMainForm::TakeScreens() {
  if (machine != MachineKind::N || !MakesPicturesForScreen(machine, platform.version.Number())) return;
  screens = MonitorsMadeFor(platform.screen.Monitors(), platform.screen.Size(), platform.version.Number());
}

bool TMainForm::MadeForOtherScreens() {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  const std::string recorded = registry->ReadRecord(layout::kLastScreensValue);
  registry->CloseKey();
  return recorded != ScreensText(screens);
}

// A clean-up tool may delete Wallpaper1.bmp during the day: handed over missing,
// it would leave the desktop black until the next day.
bool TMainForm::ConvertedPictureIsGone() {
  const bool converted = screens.size() > 1 || ConvertedFormat(KindOf(PictureExtension()), machine).has_value();
  // A search, not FileExists: a file of any date is there.
  return converted && !convertedPicturePath.empty() && platform.files.Find(convertedPicturePath).empty();
}

void TMainForm::ChooseMonitorPictures() {
  if (screens.empty()) return;
  remake = !pictureChanged && (MadeForOtherScreens() || ConvertedPictureIsGone());
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  const size_t recordedMonitors = MonitorCount(registry->ReadRecord(layout::kLastScreensValue));
  registry->CloseKey();
  std::vector<std::string> yesterday(screens.size());
  for (size_t i = 1; i < screens.size(); ++i) yesterday[i] = RecordedPictureOf(i);

  // A same-day run keeps every monitor's picture; a monitor that is new, or
  // whose picture is gone, gets a new one.
  std::vector<std::string> today = {chosenPath};
  bool seeded = pictureChanged;
  for (size_t i = 1; i < screens.size(); ++i) {
    std::string path = yesterday[i];
    // Judged as the primary's is: one of the pictures the choice draws from (so of
    // this folder, of the mode, not left out), and still there.
    const bool keep = !pictureChanged && i < recordedMonitors && IsChoicePicture(path) &&
                      platform.files.FileExists(path) && leftOutMonitor != i;
    if (!keep) {
      if (!seeded) platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
      seeded = true;
      path = programFolder + PickMonitorPictureName(choicePictures, programFolder, yesterday[i], today,
                                                    platform.random);
      remake = remake || !pictureChanged;
    }
    today.push_back(path);
    otherPicturePaths.push_back(path);
  }
}

void TMainForm::SaveAcrossMonitors() {
  std::vector<std::string> paths = {chosenPath};
  paths.insert(paths.end(), otherPicturePaths.begin(), otherPicturePaths.end());
  std::vector<MonitorPicture> pictures;
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string ext = UpperCaseAscii(FileListBox1.ExtensionOf(paths[i].substr(programFolder.size())));
    PictureSource source;
    source.path = paths[i];
    source.background = platform.desktop.BackgroundColour();
    // The span is one file: bitmaps are converted too, by the system's decoder.
    const std::optional<PictureFormat> format = ConvertedFormat(KindOf(ext), machine);
    source.format = format.value_or(PictureFormat::System);
    if (source.format == PictureFormat::System) {
      source.systemDecoders = &platform.decoders;
      source.formatName = ext.empty() ? "" : ext.substr(1);
    }
    TBitmap picture;
    CheckPicture(platform.files, std::move(source), Turn::Upright, picture, Check::BeforeConversion);
    pictures.push_back({screens[i], *picture.Source(), picture.Width(), picture.Height()});
  }
  SaveBitmapFile(platform.files, convertedPicturePath,
                 [&](RunSink& writer) { return MakeSpanPicture(platform.files, pictures, writer); });
}

// Quietly: a record of another type names no picture.
std::string TMainForm::RecordedPictureOf(size_t index) {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  const std::string path =
      registry->ReadRecord(layout::MonitorWallpaperValue(index));
  registry->CloseKey();
  return path;
}

void TMainForm::ForgetScreens() {
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, false);
  if (registry->ValueExists(layout::kLastScreensValue)) registry->DeleteValue(layout::kLastScreensValue);
  for (size_t i = 1; registry->ValueExists(layout::MonitorWallpaperValue(i)); ++i) registry->DeleteValue(layout::MonitorWallpaperValue(i));
  registry->CloseKey();
}

void TMainForm::RecordScreens() {
  if (screens.empty() || !(pictureChanged || remake)) return;
  registry->SetRootKey(RegistryRoot::CurrentUser);
  registry->OpenKey(layout::kGeneralKey, true);
  registry->WriteString(layout::kLastScreensValue, ScreensText(screens));
  for (size_t i = 1; i < screens.size(); ++i) registry->WriteString(layout::MonitorWallpaperValue(i), otherPicturePaths[i - 1]);
  for (size_t i = screens.size(); registry->ValueExists(layout::MonitorWallpaperValue(i)); ++i) {
    registry->DeleteValue(layout::MonitorWallpaperValue(i));
  }
  registry->CloseKey();
}

}  // namespace quellar
