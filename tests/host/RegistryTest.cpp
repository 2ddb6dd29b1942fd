#include "registry/Registry.h"

#include <gtest/gtest.h>

#include "ErrorOf.h"
#include "platform/memory/MemoryRegistryStore.h"

namespace quellar {
namespace {

using testing::ErrorOf;

constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;
const std::string kKey = "Software\\Test";

class RegistryAccessor : public ::testing::Test {
 protected:
  MemoryRegistryStore store;
  TRegistry registry{store};
};

struct ReadCase {
  const char* name;
  uint32_t type;
  std::vector<uint8_t> data;
  std::string expected;
};

TEST_F(RegistryAccessor, ReadsStringsUpToTheirFirstNul) {
  const ReadCase cases[] = {
      {"sz", kRegSz, {'a', 'b', 0}, "ab"},
      {"sz without nul", kRegSz, {'a', 'b'}, "ab"},
      {"embedded nul", kRegSz, {'a', 0, 'b', 0}, "a"},
      {"expand sz stays unexpanded", kRegExpandSz, {'%', 'X', '%', 0}, "%X%"},
      {"size 0 of any type", kRegDword, {}, ""},
      {"empty sz", kRegSz, {0}, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    store.SetValue(kHkcu, kKey, "V", {c.type, c.data});
    ASSERT_TRUE(registry.OpenKey(kKey, false));
    EXPECT_EQ(registry.ReadString("V"), c.expected);
    registry.CloseKey();
  }
}

TEST_F(RegistryAccessor, MissingValuesAndMissingKeysReadEmpty) {
  EXPECT_FALSE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.ReadString("V"), "");
  EXPECT_FALSE(registry.ValueExists("V"));
  registry.DeleteValue("V");  // no key open: quiet

  store.CreateKey(kHkcu, kKey);
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.ReadString("V"), "");
  EXPECT_FALSE(registry.ValueExists("V"));
  registry.DeleteValue("V");  // missing value: quiet
}

TEST_F(RegistryAccessor, RaisesTheExactMessagesWithTheValueName) {
  store.SetValue(kHkcu, kKey, "Number", {kRegDword, {1, 0, 0, 0}});
  store.SetString(kHkcu, kKey, "Unreadable", "x");
  store.FailRead("Unreadable");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(ErrorOf([&] { registry.ReadString("Number"); }), "Invalid data type for 'Number'");
  EXPECT_EQ(ErrorOf([&] { registry.ReadString("Unreadable"); }), "Failed to get data for 'Unreadable'");

  store.RefuseWrite("Quellar");
  EXPECT_EQ(ErrorOf([&] { registry.WriteString("Quellar", "x"); }), "Failed to set data for 'Quellar'");
  registry.CloseKey();
  EXPECT_EQ(ErrorOf([&] { registry.WriteInteger("GeneralFlags", 1); }), "Failed to set data for 'GeneralFlags'");
  EXPECT_EQ(ErrorOf([&] { registry.WriteBinaryData("ShellState", {1}); }), "Failed to set data for 'ShellState'");
}

TEST_F(RegistryAccessor, WritesTypesAndExactBytes) {
  ASSERT_TRUE(registry.OpenKey(kKey, true));  // created when missing
  registry.WriteString("Empty", "");
  registry.WriteString("Text", "\xCE\xD2");
  registry.WriteInteger("Flags", 1);
  registry.WriteBinaryData("Blob", {0x1C, 0, 0});
  EXPECT_EQ(store.Value(kHkcu, kKey, "Empty")->data, std::vector<uint8_t>({0}));
  EXPECT_EQ(store.Value(kHkcu, kKey, "Empty")->type, kRegSz);
  EXPECT_EQ(store.Value(kHkcu, kKey, "Text")->data, std::vector<uint8_t>({0xCE, 0xD2, 0}));
  EXPECT_EQ(store.Value(kHkcu, kKey, "Flags")->type, kRegDword);
  EXPECT_EQ(store.Value(kHkcu, kKey, "Flags")->data, std::vector<uint8_t>({1, 0, 0, 0}));
  EXPECT_EQ(store.Value(kHkcu, kKey, "Blob")->type, kRegBinary);
  EXPECT_EQ(store.Value(kHkcu, kKey, "Blob")->data, std::vector<uint8_t>({0x1C, 0, 0}));
}

TEST_F(RegistryAccessor, OpensReadOnlyWhereFullAccessIsRefused) {
  store.SetString(kHklm, kKey, "Quellar", "x");
  store.DenyFullAccess(kHklm, kKey);
  registry.SetRootKey(kHklm);
  for (bool canCreate : {false, true}) {
    ASSERT_TRUE(registry.OpenKey(kKey, canCreate));
    EXPECT_TRUE(registry.ValueExists("Quellar"));
    EXPECT_EQ(registry.ReadString("Quellar"), "x");
    EXPECT_EQ(ErrorOf([&] { registry.WriteString("Quellar", "y"); }), "Failed to set data for 'Quellar'");
    // A refused delete of a value that is there must not look like success.
    EXPECT_EQ(ErrorOf([&] { registry.DeleteValue("Quellar"); }), "Failed to delete 'Quellar'");
    registry.DeleteValue("Missing");
    registry.CloseKey();
  }
  EXPECT_EQ(store.String(kHklm, kKey, "Quellar"), "x");
}

TEST_F(RegistryAccessor, ChangingTheRootClosesTheOpenKey) {
  store.SetString(kHkcu, kKey, "V", "cu");
  store.SetString(kHklm, kKey, "V", "lm");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  registry.SetRootKey(kHkcu);  // same root: stays open
  EXPECT_EQ(registry.ReadString("V"), "cu");
  registry.SetRootKey(kHklm);
  EXPECT_EQ(registry.ReadString("V"), "");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(registry.ReadString("V"), "lm");
}

TEST_F(RegistryAccessor, AFailedOpenLeavesNoKeyOpen) {
  store.SetString(kHkcu, kKey, "V", "x");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_FALSE(registry.OpenKey("Software\\Missing", false));
  EXPECT_EQ(registry.ReadString("V"), "");
  EXPECT_EQ(ErrorOf([&] { registry.WriteString("V", "y"); }), "Failed to set data for 'V'");
}

// The store's status of a raised error, or Ok when nothing was raised.
template <typename Action>
RegistryStatus StatusOf(Action action) {
  try {
    action();
  } catch (const ERegistryException& e) {
    return e.Status();
  }
  return RegistryStatus::Ok;
}

// The caller tells a refusal (a standard user below HKEY_LOCAL_MACHINE, a key
// that is not there) from any other failure by the status the error carries.
TEST_F(RegistryAccessor, ErrorsCarryTheStoresStatus) {
  store.SetString(kHklm, kKey, "Quellar", "x");
  store.DenyFullAccess(kHklm, kKey);
  registry.SetRootKey(kHklm);
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(StatusOf([&] { registry.WriteString("Quellar", "y"); }), RegistryStatus::AccessDenied);
  EXPECT_EQ(StatusOf([&] { registry.DeleteValue("Quellar"); }), RegistryStatus::AccessDenied);

  EXPECT_FALSE(registry.OpenKey("Software\\Missing", false));
  EXPECT_EQ(StatusOf([&] { registry.WriteString("Quellar", "y"); }), RegistryStatus::NotFound);
  registry.CloseKey();
  EXPECT_EQ(StatusOf([&] { registry.WriteString("Quellar", "y"); }), RegistryStatus::Failed);

  registry.SetRootKey(kHkcu);
  store.SetString(kHkcu, kKey, "Quellar", "x");
  store.FailWrite(kHkcu, kKey, "Quellar");
  store.FailDelete(kHkcu, kKey, "Quellar");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  EXPECT_EQ(StatusOf([&] { registry.WriteString("Quellar", "y"); }), RegistryStatus::Failed);
  EXPECT_EQ(StatusOf([&] { registry.DeleteValue("Quellar"); }), RegistryStatus::Failed);
  EXPECT_EQ(ErrorOf([&] { registry.WriteString("Quellar", "y"); }), "Failed to set data for 'Quellar'");
  EXPECT_EQ(ErrorOf([&] { registry.DeleteValue("Quellar"); }), "Failed to delete 'Quellar'");
}

TEST_F(RegistryAccessor, ReadsAPathInTheFormTheCodePagesCallsCanOpen) {
  using Form = CodePagePath::Form;
  store.SetString(kHkcu, kKey, "Plain", "C:\\Users\\me");
  store.SetValue(kHkcu, kKey, "Number", {kRegDword, {1, 0, 0, 0}});
  store.SetPathBeyondCodePage(kHkcu, kKey, "Short", "C:\\Users\\?ukasz", Form::OutsideCodePage, "C:\\Users\\UKASZ~1");
  store.SetPathBeyondCodePage(kHkcu, kKey, "None", "C:\\Users\\?ukasz", Form::OutsideCodePage, "");
  ASSERT_TRUE(registry.OpenKey(kKey, false));
  const auto read = [&](const char* name) {
    const CodePagePath path = registry.ReadPath(name);
    return std::make_pair(path.path, path.form);
  };
  EXPECT_EQ(read("Plain"), std::make_pair(std::string("C:\\Users\\me"), Form::Usable));
  EXPECT_EQ(read("Short"), std::make_pair(std::string("C:\\Users\\UKASZ~1"), Form::Usable));
  EXPECT_EQ(read("None"), std::make_pair(std::string("C:\\Users\\?ukasz"), Form::OutsideCodePage));
  EXPECT_EQ(read("Missing"), std::make_pair(std::string(), Form::Usable));
  EXPECT_EQ(ErrorOf([&] { registry.ReadPath("Number"); }), "Invalid data type for 'Number'");
  store.FailRead("Plain");
  EXPECT_EQ(ErrorOf([&] { registry.ReadPath("Plain"); }), "Failed to get data for 'Plain'");
}

}  // namespace
}  // namespace quellar
