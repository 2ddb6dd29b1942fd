// The run's step for an install for every user from a folder others can change.
#include "app/AutostartEntries.h"
#include "app/DailyStarts.h"
#include "app/Main.h"
#include "app/SharedFolderCheck.h"
#include "app/Texts.h"
#include "core/PathText.h"

namespace quellar {

bool TMainForm::RefuseFolderOthersCanChange() {
  // A user's own start runs only as that user; old Windows keeps no access lists.
  AutostartEntries entries(*registry, machine);
  if (machine != MachineKind::N || !entries.StartsForEveryUser(Quoted(exePath), platform.registry)) return false;
  if (!OthersCanReplace(platform.security, exePath, platform.process.UserSid(), platform.locale)) return false;
  // The next administrator to log on would run whatever was put in its place.
  entries.RemoveMachineWide(Quoted(exePath));
  if (dailyStarts) RemoveTaskStarting(platform, exePath);
  TellUser(texts::kFolderOthersCanChange, kMbOk | kMbIconError);
  return true;
}

}  // namespace quellar
