#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PictureFolder.h"
#include "wallpaper/ChoosingRound.h"
#include "wallpaper/MonitorShape.h"

namespace quellar {

class TRegistry;

// The day's picture, as the choice record names it.
struct DayChoice {
  std::string today;       // the date it is recorded with
  std::string hour;        // and the hour, "00" to "23", where the daily starts exist
  std::string chosenPath;  // "LastWallpaper": before any ".jpe" rename
  bool pictureChanged = false;
  // A new choice that counts in the round (N machines): written with the record.
  std::optional<ChoosingRound> roundToSave;
  std::string roundStatePath;
  // A step back's pictures for the monitors after the primary.
  std::vector<std::string> otherPicturePaths;
};

// Keeps the recorded picture on the day it was chosen (and, while the user asks
// for a new one every hour, in its hour; while paused, on any day), or chooses
// another: at once with `next` (the menu's next picture, or leaving out the
// primary monitor's). On N machines a new choice is drawn from the pictures
// the round has not shown yet, of the primary monitor's shape where `suits`
// says; only a new day's or hour's counts as shown.
DayChoice ChooseDailyPicture(Platform& platform, TRegistry& registry, const ProgramCopy& copy,
                             const PictureFolder& folder, const SuitsMonitor& suits, bool next);

// "/previous": the pictures of a step back (primary first) are today's, not
// counted in the round.
DayChoice StepBackDay(Platform& platform, const ProgramCopy& copy, const std::vector<std::string>& picturePaths);

// Writes a new choice into the record, once the run's file work is done, and
// then the round.
void RecordChoice(Platform& platform, TRegistry& registry, const DayChoice& day, const PictureFolder& folder);

}  // namespace quellar
