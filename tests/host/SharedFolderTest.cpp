// An install for every user only from a folder that no one but the trusted
// can change: the access rule, and the runs that refuse.
#include <gtest/gtest.h>

#include <functional>

#include "PngFixtures.h"
#include "TestMachine.h"
#include "app/SharedFolderCheck.h"
#include "core/AccessEntry.h"
#include "core/TaskXml.h"

namespace quellar {
namespace {

using namespace quellar::testing;

const std::string kExe = "C:\\Photos\\2019\\Quellar.exe";
const std::string kUser = "S-1-5-21-1004336348-1177238915-682003330-1001";
const std::string kOtherUser = "S-1-5-21-1004336348-1177238915-682003330-1002";
const std::string kAuthenticatedUsers = "S-1-5-11";
const std::string kAdministrators = "S-1-5-32-544";
// Compared byte for byte with what the program shows, so any change to that message must be made
// here too. A hex escape runs on through every hex digit that follows it; the plain "!" after \xB0
// is none and ends it.
const std::string kRefused =
    "\xB2\xBB\xC4\xDC\xB0\xB2\xD7\xB0!\xC6\xE4\xCB\xFB\xD3\xC3\xBB\xA7\xBF\xC9\xD2\xD4\xD0\xDE\xB8\xC4\xB1\xBE"
    "\xC8\xED\xBC\xFE\xCB\xF9\xD4\xDA\xB5\xC4\xC4\xBF\xC2\xBC\xA3\xAC\xC7\xEB\xB0\xD1\xB1\xBE\xC8\xED\xBC\xFE"
    "\xBA\xCD\xCD\xBC\xC6\xAC\xD2\xC6\xD6\xC1\xD6\xBB\xD3\xD0\xB9\xDC\xC0\xED\xD4\xB1\xC4\xDC\xD0\xDE\xB8\xC4"
    "\xB5\xC4\xC4\xBF\xC2\xBC\xD6\xD0\xA3\xAC\xD4\xD9\xCA\xD4\xD2\xBB\xB4\xCE!";

// What Windows gives an administrator's folder: SYSTEM and Administrators write,
// users read, the creator's entry for the children only, and one more entry.
SecurityInfo ListWith(AllowEntry extra, std::string owner = kAdministrators) {
  SecurityInfo info;
  // Has to be set: a SecurityInfo{} left at its defaults is what the cases use for a list that
  // cannot be read, and that alone counts as a way in.
  info.readable = true;
  info.ownerSid = std::move(owner);
  // Each entry is SID, mask and whether it is for children only. The first four must never be a
  // way in themselves, or a case could not lay its answer to `extra` or `owner`.
  info.allowed = {{"S-1-5-18", kGenericAll, false},
                  {kAdministrators, kGenericAll, false},
                  {"S-1-5-32-545", 0x1200A9, false},
                  {"S-1-3-0", kGenericAll, true},
                  std::move(extra)};
  return info;
}

// Gives one level of the path a list of its own and asks whether others can replace the program.
// The same right changes meaning with the level: kFileWriteData lets others in at the file and at
// its folder, but not at C:\Photos, where a new file touches nothing on the program's path.
TEST(SharedFolder, TheRightsThatLetOthersReplaceTheProgramAtEachLevel) {
  const std::string file = kExe, folder = "C:\\Photos\\2019", above = "C:\\Photos", root = "C:\\";
  const struct {
    const char* name;
    std::string path;
    SecurityInfo info;
    // True where somebody besides the running user, SYSTEM, Administrators or TrustedInstaller
    // could swap the program through this list.
    bool wayIn;
  } cases[] = {
      {"the file: write data", file, ListWith({kAuthenticatedUsers, kFileWriteData, false}), true},
      {"the file: append data", file, ListWith({kAuthenticatedUsers, kFileAppendData, false}), true},
      {"the file: delete", file, ListWith({kAuthenticatedUsers, kDelete, false}), true},
      {"the file: write the access list", file, ListWith({kAuthenticatedUsers, kWriteDac, false}), true},
      {"the file: take ownership", file, ListWith({kAuthenticatedUsers, kWriteOwner, false}), true},
      {"the file: generic write", file, ListWith({kAuthenticatedUsers, kGenericWrite, false}), true},
      {"the file: generic all", file, ListWith({kAuthenticatedUsers, kGenericAll, false}), true},
      {"the file: read and run only", file, ListWith({kAuthenticatedUsers, 0x1200A9, false}), false},
      {"the file: delete a child means nothing there", file, ListWith({kAuthenticatedUsers, kFileDeleteChild, false}),
       false},
      {"its folder: add a file", folder, ListWith({kAuthenticatedUsers, kFileWriteData, false}), true},
      {"its folder: add a subfolder", folder, ListWith({kAuthenticatedUsers, kFileAppendData, false}), true},
      {"its folder: delete a child", folder, ListWith({kAuthenticatedUsers, kFileDeleteChild, false}), true},
      {"its folder: delete", folder, ListWith({kAuthenticatedUsers, kDelete, false}), true},
      {"its folder: write the access list", folder, ListWith({kAuthenticatedUsers, kWriteDac, false}), true},
      {"its folder: the creator's entry, for children only", folder, ListWith({"S-1-3-0", kGenericAll, true}),
       false},
      {"its folder: another user's entry for children only", folder, ListWith({kOtherUser, kGenericAll, true}),
       false},
      {"a folder above: add a file is no way in", above, ListWith({kAuthenticatedUsers, kFileWriteData, false}),
       false},
      {"a folder above: generic write is no way in", above, ListWith({kAuthenticatedUsers, kGenericWrite, false}),
       false},
      {"a folder above: delete a child", above, ListWith({kAuthenticatedUsers, kFileDeleteChild, false}), true},
      {"a folder above: delete", above, ListWith({kAuthenticatedUsers, kDelete, false}), true},
      {"a folder above: take ownership", above, ListWith({kAuthenticatedUsers, kWriteOwner, false}), true},
      {"the drive's root: generic all", root, ListWith({kAuthenticatedUsers, kGenericAll, false}), true},
      {"the installing user may", folder, ListWith({kUser, kGenericAll, false}), false},
      {"TrustedInstaller may",
       file, ListWith({"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", kGenericAll, false}), false},
      {"an owner who is another user", folder, ListWith({kAdministrators, kGenericAll, false}, kOtherUser), true},
      {"the installing user as owner", folder, ListWith({kAdministrators, kGenericAll, false}, kUser), false},
      {"no access list at all (FAT)", above, [] {
         SecurityInfo info = ListWith({kAdministrators, kGenericAll, false});
         // In Windows a missing access list grants everyone full access, while an empty one grants
         // nobody any. The flag has to tell them apart, as `allowed` is empty in both.
         info.nullDacl = true;
         info.allowed.clear();
         return info;
       }(), true},
      {"an access list that cannot be read", root, SecurityInfo{}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSecurity security;
    // The other levels keep the fake's own answer. The cases that expect false also show that this
    // answer is no way in.
    security.Set(c.path, c.info);
    MemoryLocale locale;
    EXPECT_EQ(OthersCanReplace(security, kExe, kUser, locale), c.wayIn);
    EXPECT_EQ(security.read.back(), c.wayIn ? c.path : root);  // it reads down to the root unless stopped
  }
}

using EntryBytes = std::vector<uint8_t>;

// An access entry as Windows lays it out: type, flags, size, mask, then `rest`.
EntryBytes Entry(uint8_t type, uint8_t flags, uint32_t mask, const EntryBytes& rest) {
  // Eight bytes are one of type, one of flags, two of size and four of mask. With the 28-byte SID
  // below the size is 36, written low byte first as 0x24, 0x00; the mask 0x1301BF becomes BF 01 13
  // 00.
  const size_t size = 8 + rest.size();
  EntryBytes entry = {type, flags, static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                      static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask >> 16),
                      static_cast<uint8_t>(mask >> 24)};
  entry.insert(entry.end(), rest.begin(), rest.end());
  return entry;
}

// Takes `first` by value, so the shared constants stay as they are and calls can be nested to
// build an entry from several parts.
EntryBytes Then(EntryBytes first, const EntryBytes& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// S-1-5-21-1004336348-1177238915-682003330-1002, the other user.
const EntryBytes kOtherUserSid = {1, 5, 0, 0, 0, 0, 0, 5, 21, 0, 0, 0, 0xDC, 0xF4, 0xDC, 0x3B, 0x83, 0x3D, 0x2B, 0x46,
                                  0x82, 0x8B, 0xA6, 0x28, 0xEA, 0x03, 0x00, 0x00};
// Filler that cannot pass for a SID: a reader that forgets to step over the GUID finds revision
// 0xAB instead of 1.
const EntryBytes kGuid(16, 0xAB);
// With these bytes behind it, the SID's end has to come from its own count of sub-authorities, not
// from the entry's size.
const EntryBytes kCondition = {'a', 'r', 't', 'x', 0, 0, 0, 0};  // a conditional expression follows the SID

TEST(SharedFolder, EveryAllowEntryTypeCountsWithItsSidAndAnUnreadableSidIsAnotherUsers) {
  // One mask for all entries, so that only the layout and the type differ between cases.
  const uint32_t modify = 0x1301BF;
  const struct {
    const char* name;
    // Object entries put four bytes of flags before the SID, then a GUID for each of the bits 1
    // and 2. Flags 3 mean two GUIDs, so the SID starts at 8 + 4 + 32 = 44; flags 2 mean one, so it
    // starts at 28.
    EntryBytes entry;
    // Nothing for an entry that allows nothing or is too short to hold a mask. An allow entry with
    // a damaged SID still comes back, with an empty `sid`, since dropping it would hide a right
    // that somebody holds. The header flags 0x0B include 0x08, inherit only, hence the one true.
    std::optional<AllowEntry> read;
  } cases[] = {
      {"allowed", Entry(0x0, 0, modify, kOtherUserSid), AllowEntry{kOtherUser, modify, false}},
      {"allowed, for children only", Entry(0x0, 0x0B, modify, kOtherUserSid), AllowEntry{kOtherUser, modify, true}},
      {"allowed on a condition", Entry(0x9, 0, modify, Then(kOtherUserSid, kCondition)),
       AllowEntry{kOtherUser, modify, false}},
      {"allowed for an object type",
       Entry(0x5, 0, modify, Then(Then({3, 0, 0, 0}, Then(kGuid, kGuid)), kOtherUserSid)),
       AllowEntry{kOtherUser, modify, false}},
      {"allowed for an object type on a condition",
       Entry(0xB, 0, modify, Then(Then({2, 0, 0, 0}, kGuid), Then(kOtherUserSid, kCondition))),
       AllowEntry{kOtherUser, modify, false}},
      {"allowed, a SID cut short", Entry(0x0, 0, modify, EntryBytes(kOtherUserSid.begin(), kOtherUserSid.end() - 1)),
       AllowEntry{"", modify, false}},
      {"allowed, a SID of another revision", Entry(0x0, 0, modify, Then({2}, EntryBytes(kOtherUserSid.begin() + 1,
                                                                                         kOtherUserSid.end()))),
       AllowEntry{"", modify, false}},
      {"denied", Entry(0x1, 0, modify, kOtherUserSid), std::nullopt},
      {"audited", Entry(0x2, 0, modify, kOtherUserSid), std::nullopt},
      {"shorter than a header and a mask", EntryBytes{0, 0, 6, 0, 0xBF, 0x01}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AllowEntry> read = ReadAllowEntry(c.entry.data(), c.entry.size());
    // An ASSERT, because the lines below dereference both sides once `read` holds a value.
    ASSERT_EQ(read.has_value(), c.read.has_value());
    if (!read) continue;
    EXPECT_EQ(read->sid, c.read->sid);
    EXPECT_EQ(read->mask, c.read->mask);
    EXPECT_EQ(read->inheritOnly, c.read->inheritOnly);
  }
  EXPECT_EQ(SidText(kOtherUserSid.data(), kOtherUserSid.size()), kOtherUser);
  // The six authority bytes are stored high byte first, the sub-authorities low byte first. An
  // authority that does not fit 32 bits is written in hex, while the 5 in the other user's SID
  // stays decimal.
  const EntryBytes bigAuthority = {1, 1, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 7, 0, 0, 0};
  EXPECT_EQ(SidText(bigAuthority.data(), bigAuthority.size()), "S-1-0x123456789ABC-7");

  // An entry whose SID cannot be read may be anyone's: a way in, whoever runs.
  for (const std::string& runningUser : {kUser, std::string()}) {
    MemoryFileSecurity security;
    // When the running user's SID is unknown as well, both strings are empty and equal. A bare
    // comparison would then take the unreadable entry for the user's own, so the empty SID has to
    // be ruled out first.
    security.Set(kExe, ListWith({"", kFileWriteData, false}));
    MemoryLocale locale;
    EXPECT_TRUE(OthersCanReplace(security, kExe, runningUser, locale));
  }
}

// An administrator's machine (the machine-wide Run key open to it) with the
// program in C:\Photos\2019 and the folder open to every signed-in user.
std::unique_ptr<MemoryPlatform> OpenFolder(Kind kind = Kind::N) {
  auto m = std::make_unique<MemoryPlatform>();
  SetUpMachine(*m, kind, kExe);
  m->version.number = {10, 0};
  m->process.userSid = kUser;
  m->files.AddFile("C:\\Photos\\2019\\a.png", FlatPng(40, 30, 1, 2, 3));
  m->files.AddFile("C:\\Photos\\2019\\b.png", FlatPng(40, 30, 4, 5, 6));
  // Only the folder is opened, not the file, so the refusals come from the second level of the
  // path. A later Set on the same path replaces this list, which FolderOfAnAdministratorsAccount
  // relies on.
  m->security.Set("C:\\Photos\\2019", ListWith({kAuthenticatedUsers, 0x1301BF, false}));  // Modify
  return m;
}

// A refused run must also take back what an earlier install left: the Run entry, the daily task,
// the desktop menu and the uninstall entry. It sets no wallpaper either.
TEST(SharedFolder, AnInstallForEveryUserFromAnOpenFolderIsRefusedAndUndone) {
  auto m = OpenFolder();
  // Installed while the folder was safe: the entry, the task and today's picture.
  Register(*m, Kind::N);
  // Put straight into the fake's tasks, under a name that ends in the user's SID, so the refused
  // run has a task to remove.
  m->tasks.tasks["Quellar-" + kUser] = DailyTaskXml({kUser, kExe, "/daily"});
  StartProgram(*m);
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kRefused});
  EXPECT_EQ(m->shell.messages[0].flags, kMbOk | kMbIconError);
  EXPECT_FALSE(m->registry.Value(kHklm, layout::kRunKey, layout::kAutostartValue).has_value());
  EXPECT_TRUE(m->tasks.tasks.empty());
  EXPECT_TRUE(m->desktop.wallpapers.empty());
  EXPECT_FALSE(m->registry.KeyExists(kHkcu, "Software\\Classes\\DesktopBackground\\Shell\\Quellar"));
  EXPECT_FALSE(m->registry.KeyExists(kHklm, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quellar"));

  // A first install there writes nothing at all.
  auto fresh = OpenFolder();
  StartProgram(*fresh);
  EXPECT_EQ(MessageTexts(*fresh), std::vector<std::string>{kRefused});
  // Looks at the log of registry changes rather than at the end state, so a value written and then
  // removed again would fail here.
  EXPECT_TRUE(fresh->registry.mutations.empty());
  EXPECT_TRUE(fresh->tasks.registered.empty());
}

TEST(SharedFolder, TheMenusSwitchesKeepNoStartsInAFolderOthersCanChange) {
  for (const char* argument : {"/pause", "/hourly"}) {
    SCOPED_TRACE(argument);
    auto m = OpenFolder();
    // The menu has to be there first, as these switches are chosen from it; the refusal then
    // removes it along with the starts.
    Register(*m, Kind::N);
    StartProgram(*m, argument);
    EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kRefused});
    EXPECT_TRUE(m->tasks.registered.empty());
    EXPECT_FALSE(m->registry.KeyExists(kHkcu, "Software\\Classes\\DesktopBackground\\Shell\\Quellar"));
    // The setting must not be stored either. The argument is compared as a std::string because ==
    // on two char pointers compares addresses, not text.
    EXPECT_FALSE(m->registry.Value(kHkcu, layout::kGeneralKey, argument == std::string("/pause") ? "Paused" : "Hourly"));
  }
}

// An administrator's folder made without elevation: their own account owns it
// and holds the entry CREATOR OWNER handed it; Users only read.
std::unique_ptr<MemoryPlatform> FolderOfAnAdministratorsAccount() {
  auto m = OpenFolder();
  // Both the owner and the extra entry are kUser, so the list is harmless while kUser runs and a
  // way in, twice over, for anybody else unless kUser is known as the installer.
  m->security.Set("C:\\Photos\\2019", ListWith({kUser, kGenericAll, false}, kUser));
  // The folder above needs the same list, since its owner and its rights are judged too.
  m->security.Set("C:\\Photos", ListWith({kUser, kGenericAll, false}, kUser));
  return m;
}

// Another user logs on: a standard user, who may not write below HKEY_LOCAL_MACHINE.
void LogOnAsAnotherUser(MemoryPlatform& m) {
  // The machine itself is kept, so this user meets the files and registry values that the first
  // user's install left behind.
  m.process.userSid = kOtherUser;
  m.registry.DenyFullAccess(kHklm, layout::kRunKey);
  // With this key closed, the logon can read who installed the program but cannot name itself
  // instead.
  m.registry.DenyFullAccess(kHklm, layout::kInstallerKey);
  // Emptied so that later checks count only what this user's own runs do.
  m.shell.messages.clear();
  m.desktop.wallpapers.clear();
}

TEST(SharedFolder, AnInstallForEveryUserTrustsTheUserWhoMadeItAtEveryUsersLogon) {
  auto m = FolderOfAnAdministratorsAccount();
  StartProgram(*m);
  ASSERT_EQ(MessageTexts(*m), std::vector<std::string>{"\xB0\xB2\xD7\xB0\xB3\xC9\xB9\xA6!"});  // 安装成功!
  EXPECT_EQ(m->registry.String(kHklm, layout::kInstallerKey, layout::kInstalledByValue), kUser);

  LogOnAsAnotherUser(*m);
  for (const char* day : {"2026-12-19", "2026-12-20"}) {
    // Set before the run, as a new day is what makes a plain start change the picture. The second
    // day shows that the first logon left the install in working order.
    m->clock.today = day;
    StartProgram(*m);
    EXPECT_TRUE(m->shell.messages.empty()) << day;
    EXPECT_EQ(m->desktop.wallpapers.size(), 1u) << day;
    m->desktop.wallpapers.clear();
  }
  // The entry is still in place after another user's runs; a refusal would have removed it.
  EXPECT_EQ(m->registry.String(kHklm, layout::kRunKey, layout::kAutostartValue), "\"" + kExe + "\"");
  // The record trusts its one user, not every owner: a third user's way in is still one.
  m->security.Set("C:\\Photos\\2019\\Quellar.exe", ListWith({"S-1-5-21-1-2-3-1003", kFileWriteData, false}));
  StartProgram(*m);
  EXPECT_EQ(MessageTexts(*m), std::vector<std::string>{kRefused});
}

TEST(SharedFolder, AnEntryWithoutItsMakerIsJudgedAsBeforeUntilAnAdministratorsRunRecordsIt) {
  auto m = FolderOfAnAdministratorsAccount();
  Register(*m, Kind::N);
  m->registry.DeleteKey(kHklm, layout::kInstallerKey);  // an older version made the entry
  // The administrator's own run, with the right to write there, records them.
  StartProgram(*m);
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_EQ(m->registry.String(kHklm, layout::kInstallerKey, layout::kInstalledByValue), kUser);
  LogOnAsAnotherUser(*m);
  StartProgram(*m);
  EXPECT_TRUE(m->shell.messages.empty());
  EXPECT_EQ(m->desktop.wallpapers.size(), 1u);

  // Before that run, another user's logon judges as before: the folder's owner is not them.
  auto old = FolderOfAnAdministratorsAccount();
  Register(*old, Kind::N);
  old->registry.DeleteKey(kHklm, layout::kInstallerKey);
  LogOnAsAnotherUser(*old);
  StartProgram(*old);
  EXPECT_EQ(MessageTexts(*old), std::vector<std::string>{kRefused});
  // A refused run must not leave a record, or the next logon would trust whoever happened to run.
  EXPECT_FALSE(old->registry.Value(kHklm, layout::kInstallerKey, layout::kInstalledByValue).has_value());
}

TEST(SharedFolder, AUsersOwnInstallAndOldWindowsGoOnAsBefore) {
  const struct {
    const char* name;
    // Applied after OpenFolder, so the folder is open to others in every case and only this
    // change, or the kind, keeps the refusal away.
    std::function<void(MemoryPlatform&)> setUp;
    Kind kind;
  } cases[] = {
      {"a standard user: the machine's Run key is closed to them",
       [](MemoryPlatform& m) { m.registry.DenyFullAccess(kHklm, layout::kRunKey); }, Kind::N},
      {"a user's own entry starts this copy",
       [](MemoryPlatform& m) {
         m.registry.SetString(kHkcu, layout::kRunKey, layout::kAutostartValue, "\"" + kExe + "\"");
       },
       Kind::N},
      {"a V machine", [](MemoryPlatform&) {}, Kind::V},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = OpenFolder(c.kind);
    c.setUp(*m);
    StartProgram(*m);
    // Other messages may appear; only the refusal is ruled out.
    for (const std::string& text : MessageTexts(*m)) EXPECT_NE(text, kRefused);
    EXPECT_FALSE(m->shell.windowShown);
    // For a kind other than Kind::N the access lists must not even be read.
    EXPECT_TRUE(m->security.read.empty() || c.kind == Kind::N);
  }
}

}  // namespace
}  // namespace quellar
