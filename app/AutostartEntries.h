#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/RegistryStore.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TRegistry;

// The "Quellar" values that start the program at logon: on V machines in the
// machine's RunServices key; on N machines in the machine's Run key, else in the
// user's own. The registry's root and open key are left changed.
class AutostartEntries {
 public:
  AutostartEntries(TRegistry& registry, MachineKind machine);

  // True when some place already starts `command`; otherwise writes it (a
  // refusal that cannot be worked around raises). Either way the user's own
  // entry then gives way to a machine-wide one. A machine-wide entry on an N
  // machine gets `userSid` as its maker where it has none (an older version
  // wrote it), as far as this user may write it.
  bool Register(const std::string& command, const std::string& userSid);
  // Deletes every entry, the user's own first; true when any was there. A
  // refused delete raises.
  bool RemoveAll();
  // Deletes the machine-wide entry where it starts `command`; a refusal is quiet.
  void RemoveMachineWide(const std::string& command);
  // Whether a write of a new entry would go to the machine-wide place (it is
  // open to this user), or the machine-wide place already starts `command`.
  bool StartsForEveryUser(const std::string& command, RegistryStore& store);
  // The root of the first place that starts `command`; nullopt when none does.
  std::optional<RegistryRoot> RootOf(const std::string& command);
  // Whom a run trusts besides the system's own accounts with the folder of a
  // machine-wide `command`: the user who made that entry, as recorded; else,
  // as for an install that is to come, `userSid`.
  std::string TrustedUser(const std::string& command, const std::string& userSid);

 private:
  // A registry key whose "Quellar" value logon runs start.
  struct Place {
    RegistryRoot root;
    const char* key;
    bool createKey;  // the key is made when missing, rather than taken as refused
  };

  // "Quellar" at `place`; empty when it or its key is missing.
  std::string Read(const Place& place);
  // Deletes "Quellar" at `place`; true when it was there. A refused delete
  // raises. The machine-wide entry's maker goes with it.
  bool Remove(const Place& place);
  // Into the first place that does not refuse it; past the machine-wide place
  // only while that holds no entry.
  void Write(const std::string& command, const std::string& userSid);
  // One logon run per user: while the machine-wide place holds an entry, the
  // user's own goes, whatever it starts (where its delete is allowed).
  void TakeOver();
  // The machine-wide entry's maker; empty where none is recorded.
  std::string Installer();
  // Records it, quietly: a run without the right keeps to the running user.
  void RecordInstaller(const std::string& userSid);

  TRegistry& registry;
  MachineKind machine;
  // Machine-wide first, then on N machines the user's own.
  std::vector<Place> places;
};

}  // namespace quellar
