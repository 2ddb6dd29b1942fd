#include "app/DayChoice.h"

#include "app/ProfileFolder.h"
#include "app/UserSwitches.h"
#include "core/PathText.h"
#include "registry/Registry.h"
#include "registry/RegistryLayout.h"
#include "wallpaper/PictureChoice.h"
#include "wallpaper/RoundState.h"

namespace quellar {

namespace {

// A longer executable name picks a new picture on every run.
constexpr size_t kMaxKeepingNameBytes = 12;

// A new choice in place of `recorded`, from the pictures the choice draws from,
// into `day`; on N machines with the round to save where it counts as shown.
void ChooseNewPicture(Platform& platform, TRegistry& registry, const ProgramCopy& copy, const PictureFolder& folder,
                      const SuitsMonitor& suits, const std::string& recorded, bool countShown, DayChoice& day) {
  platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
  const std::string& programFolder = copy.programFolder;
  if (copy.machine == MachineKind::V) {
    day.chosenPath = programFolder + PickPictureName(folder.Names(), programFolder, recorded, platform.random);
    return;
  }
  // Where the profile folder cannot be used, the round starts afresh.
  const std::string statePath = RoundStatePath(registry, programFolder);
  ChoosingRound round = statePath.empty() ? ChoosingRound() : LoadRoundState(platform.files, statePath, programFolder);
  day.chosenPath = programFolder + round.Choose(folder.ChoicePictures(), programFolder, recorded, platform.random, suits);
  if (countShown && !statePath.empty()) {
    day.roundToSave = std::move(round);
    day.roundStatePath = statePath;
  }
}

}  // namespace

DayChoice ChooseDailyPicture(Platform& platform, TRegistry& registry, const ProgramCopy& copy,
                             const PictureFolder& folder, const SuitsMonitor& suits, bool next) {
  DayChoice day;
  day.today = platform.clock.TodayShortDate();
  // The menu's switches exist only beside the daily starts.
  const bool switches = copy.HasDailyStarts();
  if (switches) day.hour = HourText(platform.clock.LocalHour());
  const bool paused = switches && Paused(platform.registry);
  const bool hourly = switches && Hourly(platform.registry);
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, false);
  const std::string recorded = registry.ReadString(layout::kLastWallpaperValue);
  const bool keep = !next && folder.Lists(recorded) && platform.files.FileExists(recorded) &&
                    ExtractFileName(copy.exePath, platform.locale).size() <= kMaxKeepingNameBytes &&
                    (paused || (registry.ReadString(layout::kLastDateValue) == day.today &&
                                (!hourly || registry.ReadRecord(layout::kLastHourValue) == day.hour)));
  // Only a new day's (or hour's) choice counts for the round, whatever else
  // made this run choose. Read quietly: the day test reads the date only after
  // its other conditions hold, and the round must not turn a record of another
  // type into an error.
  const bool sameDay = registry.ReadRecord(layout::kLastDateValue) == day.today &&
                       (!hourly || registry.ReadRecord(layout::kLastHourValue) == day.hour);
  registry.CloseKey();
  day.pictureChanged = !keep || !folder.RecordedPictureCounts(recorded);
  day.chosenPath = recorded;
  if (day.pictureChanged) ChooseNewPicture(platform, registry, copy, folder, suits, recorded, !sameDay || next, day);
  return day;
}

DayChoice StepBackDay(Platform& platform, const ProgramCopy& copy, const std::vector<std::string>& picturePaths) {
  DayChoice day;
  day.today = platform.clock.TodayShortDate();
  if (copy.HasDailyStarts()) day.hour = HourText(platform.clock.LocalHour());
  day.chosenPath = picturePaths.front();
  day.pictureChanged = true;
  // For a monitor whose picture of then is gone.
  platform.random.Seed(platform.clock.UtcMillisecondsOfDay());
  day.otherPicturePaths.assign(picturePaths.begin() + 1, picturePaths.end());
  return day;
}

// Only after the picture is renamed, checked and converted: a run that fails
// before leaves the old record, and the next run chooses and converts again
// instead of keeping a choice whose Wallpaper1.bmp was never written.
void RecordChoice(Platform& platform, TRegistry& registry, const DayChoice& day, const PictureFolder& folder) {
  if (!day.pictureChanged) return;
  registry.SetRootKey(RegistryRoot::CurrentUser);
  registry.OpenKey(layout::kGeneralKey, true);
  registry.WriteString(layout::kLastWallpaperValue, day.chosenPath);
  registry.WriteString(layout::kLastDateValue, day.today);
  if (!day.hour.empty()) registry.WriteString(layout::kLastHourValue, day.hour);
  registry.CloseKey();
  // After the record, so a choice whose run failed on the way is not counted as
  // shown. Quietly: a round that cannot be kept only starts afresh.
  if (day.roundToSave) {
    SaveRoundState(platform.files, day.roundStatePath, *day.roundToSave, folder.Names(), folder.ProgramFolder());
  }
}

}  // namespace quellar
