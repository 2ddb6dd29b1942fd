/*
 * Holds a registry store to one set of rules for keys, values and access rights, whichever backend
 * supplies it. Tests work below the backend's scratch key, which does not exist until a test
 * creates it. A key is made or opened through the store, and values are then set, read and deleted
 * through the handle that comes back. Several tests use a second handle to show that a change
 * reaches the store and that rights belong to the handle. Failures are told apart by status, so a
 * missing value is not the same as a refused or unsuitable one.
 */
#include "Conformance.h"

#include <vector>

namespace quellar::conformance {
namespace {

constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr RegistryStatus kOk = RegistryStatus::Ok;
constexpr RegistryStatus kNotFound = RegistryStatus::NotFound;

// Goes by the string's length, so zero bytes inside or at the end are kept.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// "壁纸" and "图片" in CP936.
const std::string kChineseName = "\xB1\xDA\xD6\xBD";
const std::string kChineseFolder = "\xCD\xBC\xC6\xAC";

TEST_P(RegistryConformance, CreateMakesMissingParentsAndOpensForWriting) {
  RegistryStore& store = backend->Store();
  // Neither the scratch key nor Parent exists yet, so one Create has three levels to make.
  const std::string child = backend->ScratchKey() + "\\Parent\\Child";
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(store.Create(kHkcu, child, key), kOk);
  ASSERT_TRUE(key);
  // The bytes of a dword are given low byte first, so this is the number 1.
  EXPECT_EQ(key->Set("V", kRegDword, {1, 0, 0, 0}), kOk);

  std::unique_ptr<RegistryKey> parent;
  // Opening the parent by its own path shows that it is a real key and not just part of the
  // child's name.
  EXPECT_EQ(store.Open(kHkcu, backend->ScratchKey() + "\\Parent", RegistryAccess::ReadOnly, parent), kOk);

  // Creating a key that exists opens it, values and all.
  std::unique_ptr<RegistryKey> again;
  ASSERT_EQ(store.Create(kHkcu, child, again), kOk);
  RegistryValue value;
  EXPECT_EQ(again->Query("V", value), kOk);
}

// On a CP936 system the program's own text reads back alike both ways.
TEST_P(RegistryConformance, AFixedTextIsAStringOfTheSameCharacters) {
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(backend->Store().Create(kHkcu, backend->ScratchKey(), key), kOk);
  ASSERT_EQ(key->SetFixedText("Text", kChineseName), kOk);
  std::string text;
  EXPECT_EQ(key->QueryFixedText("Text", text), kOk);
  EXPECT_EQ(text, kChineseName);
  RegistryValue value;
  ASSERT_EQ(key->Query("Text", value), kOk);
  EXPECT_EQ(value.type, kRegSz);
  // The stored value has five bytes: four for the two characters and one for the closing nul,
  // which the caller did not pass and QueryFixedText does not hand back.
  EXPECT_EQ(value.data, Bytes(kChineseName + '\0'));

  ASSERT_EQ(key->Set("Number", kRegDword, {1, 0, 0, 0}), kOk);
  // Both failing reads below must leave this text alone, so a caller can put a default there
  // beforehand.
  text = "untouched";
  // A value that exists with a type other than text is a failure, not a missing value.
  EXPECT_EQ(key->QueryFixedText("Number", text), RegistryStatus::Failed);
  EXPECT_EQ(key->QueryFixedText("Missing", text), kNotFound);
  EXPECT_EQ(text, "untouched");
}

TEST_P(RegistryConformance, DeleteTreeTakesTheSubkeysAlong) {
  RegistryStore& store = backend->Store();
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(store.Create(kHkcu, backend->ScratchKey() + "\\Entry\\command", key), kOk);
  ASSERT_EQ(key->Set("", kRegSz, {'x', 0}), kOk);
  // Closes the handle on the subkey, so that none is open inside the tree when it is deleted.
  key.reset();
  EXPECT_EQ(store.DeleteTree(kHkcu, backend->ScratchKey() + "\\Entry"), kOk);
  EXPECT_EQ(store.Open(kHkcu, backend->ScratchKey() + "\\Entry", RegistryAccess::ReadOnly, key), kNotFound);
  // The delete takes the named key and what lies below it, but stops short of the parent.
  EXPECT_EQ(store.Open(kHkcu, backend->ScratchKey(), RegistryAccess::ReadOnly, key), kOk);
  EXPECT_EQ(store.DeleteTree(kHkcu, backend->ScratchKey() + "\\Entry"), kNotFound);
}

TEST_P(RegistryConformance, MissingKeysAndValuesAreNotFound) {
  RegistryStore& store = backend->Store();
  std::unique_ptr<RegistryKey> key;
  EXPECT_EQ(store.Open(kHkcu, backend->ScratchKey(), RegistryAccess::ReadOnly, key), kNotFound);
  // Asking for full access does not create the key; that is left to Create.
  EXPECT_EQ(store.Open(kHkcu, backend->ScratchKey(), RegistryAccess::Full, key), kNotFound);

  ASSERT_EQ(store.Create(kHkcu, backend->ScratchKey(), key), kOk);
  // Filled with a type and bytes of its own, so that a failed Query which clears or overwrites its
  // output is noticed.
  RegistryValue untouched{kRegBinary, {7, 7}};
  EXPECT_EQ(key->Query("Missing", untouched), kNotFound);
  EXPECT_EQ(untouched.type, kRegBinary);
  EXPECT_EQ(untouched.data, (std::vector<uint8_t>{7, 7}));
  EXPECT_EQ(key->Delete("Missing"), kNotFound);

  ASSERT_EQ(key->Set("Gone", kRegSz, {'x', 0}), kOk);
  EXPECT_EQ(key->Delete("Gone"), kOk);
  RegistryValue value;
  EXPECT_EQ(key->Query("Gone", value), kNotFound);
  // Deleting again gives the same answer as for a value that never existed.
  EXPECT_EQ(key->Delete("Gone"), kNotFound);
}

// One value to be stored and read back; the first field serves only to name the case in a failure.
struct ValueCase {
  const char* what;
  std::string name;
  uint32_t type;
  std::vector<uint8_t> data;
};

TEST_P(RegistryConformance, ValuesKeepTheirTypeAndExactBytes) {
  // Nothing may be tidied up on the way: a string without its nul does not gain one, one nul and
  // no bytes at all stay different, and the path of eight characters comes back as nine bytes. The
  // dword's bytes stand for 0x12345678, low byte first.
  const ValueCase cases[] = {
      {"sz with its nul", "Sz", kRegSz, Bytes(std::string("C:\\a.bmp", 8) + '\0')},
      {"sz without nul", "Bare", kRegSz, Bytes("ab")},
      {"empty sz", "Empty", kRegSz, {0}},
      {"sz of size 0", "Nothing", kRegSz, {}},
      {"binary of size 0", "NoBytes", kRegBinary, {}},
      {"dword", "Dword", kRegDword, {0x78, 0x56, 0x34, 0x12}},
      {"expand sz stays unexpanded", "Expand", kRegExpandSz, Bytes(std::string("%SystemRoot%\\x.bmp") + '\0')},
      {"cp936 name and data", kChineseName, kRegSz, Bytes("C:\\" + kChineseFolder + "\\a.jpg" + '\0')},
  };
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(backend->Store().Create(kHkcu, backend->ScratchKey(), key), kOk);
  // All values are stored before the first is read, so one that overwrote another would show up.
  // An ASSERT stops here, as reading back makes sense only for a complete set.
  for (const ValueCase& c : cases) ASSERT_EQ(key->Set(c.name, c.type, c.data), kOk) << c.what;
  // Read back through a second handle, so nothing comes from the writer's side.
  std::unique_ptr<RegistryKey> reader;
  ASSERT_EQ(backend->Store().Open(kHkcu, backend->ScratchKey(), RegistryAccess::ReadOnly, reader), kOk);
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryValue value;
    ASSERT_EQ(reader->Query(c.name, value), kOk);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.data, c.data);
  }
}

TEST_P(RegistryConformance, KeyPathsAndValueNamesIgnoreCase) {
  RegistryStore& store = backend->Store();
  std::unique_ptr<RegistryKey> key;
  ASSERT_EQ(store.Create(kHkcu, backend->ScratchKey() + "\\Desktop", key), kOk);
  ASSERT_EQ(key->Set("Wallpaper", kRegSz, {'a', 0}), kOk);
  ASSERT_EQ(key->Set("WALLPAPER", kRegSz, {'b', 0}), kOk);  // the same value

  std::unique_ptr<RegistryKey> upper;
  // Opened before the delete further down, so this handle also shows that changes made through
  // another one are seen and not hidden by an earlier copy.
  ASSERT_EQ(store.Open(kHkcu, backend->ScratchKey() + "\\DESKTOP", RegistryAccess::ReadOnly, upper), kOk);
  RegistryValue value;
  ASSERT_EQ(upper->Query("wallpaper", value), kOk);
  // The second Set replaced the first value; had the names counted as two, the result could have
  // been either letter.
  EXPECT_EQ(value.data, (std::vector<uint8_t>{'b', 0}));
  EXPECT_EQ(key->Delete("wallPAPER"), kOk);
  EXPECT_EQ(upper->Query("Wallpaper", value), kNotFound);
}

TEST_P(RegistryConformance, ReadOnlyKeyRefusesChanges) {
  RegistryStore& store = backend->Store();
  std::unique_ptr<RegistryKey> writer;
  // The scratch key has to exist first, for Open does not make it.
  ASSERT_EQ(store.Create(kHkcu, backend->ScratchKey(), writer), kOk);
  ASSERT_EQ(writer->Set("Kept", kRegSz, {'a', 0}), kOk);

  std::unique_ptr<RegistryKey> reader;
  ASSERT_EQ(store.Open(kHkcu, backend->ScratchKey(), RegistryAccess::ReadOnly, reader), kOk);
  // Rights go with the handle and not the key: the writer, still open on the same key, was allowed
  // this very change.
  EXPECT_EQ(reader->Set("Kept", kRegSz, {'b', 0}), RegistryStatus::AccessDenied);
  EXPECT_EQ(reader->Set("New", kRegSz, {'b', 0}), RegistryStatus::AccessDenied);
  EXPECT_EQ(reader->Delete("Kept"), RegistryStatus::AccessDenied);
  // The handle's access is checked before the value is looked for.
  EXPECT_EQ(reader->Delete("Missing"), RegistryStatus::AccessDenied);

  RegistryValue value;
  // The status alone is not enough, so the value is read again: the old bytes must be there and
  // the refused new name must not.
  ASSERT_EQ(reader->Query("Kept", value), kOk);
  EXPECT_EQ(value.data, (std::vector<uint8_t>{'a', 0}));
  EXPECT_EQ(reader->Query("New", value), kNotFound);
}

}  // namespace
}  // namespace quellar::conformance
