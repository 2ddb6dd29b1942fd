// What a start's argument asks of the run, on each machine.
#include <gtest/gtest.h>

#include "app/Command.h"

namespace quellar {
namespace {

// Feeds whole command lines to ReadCommand, each with a machine kind and a Windows version, and
// checks the Command that comes back. The rows pair switches that are accepted with the same
// switches on machines that lack the run, where the answer falls back to Logon. A new switch needs
// both kinds of row.
TEST(Command, EachArgumentMeansItsRunOnlyWhereThatRunExists) {
  // The versions lie on either side of the limits: /next is taken at 6.1 but not at 5.1,
  // /lockscreen at 10.0 but not at 6.1.
  constexpr VersionNumber kMe{4, 90}, kXp{5, 1}, kSeven{6, 1}, kTen{10, 0};
  const struct {
    const char* name;
    // Kind matters as well as version: /temp is DeferredApply on V, Logon on N.
    MachineKind machine;
    VersionNumber version;
    // Starts with the program's own name, quoted or bare, which must not count as the argument. An
    // empty pair of quotes is passed over, but an unknown /x still uses up the first place, so the
    // /next after it is ignored.
    const char* commandLine;
    Command command;
  } cases[] = {
      {"no argument", MachineKind::N, kTen, "\"C:\\Pics\\Quellar.exe\"", Command::Logon},
      {"the task's", MachineKind::N, kTen, "\"C:\\Pics\\Quellar.exe\" /daily", Command::Daily},
      {"next", MachineKind::N, kSeven, "\"C:\\Pics\\Quellar.exe\" /next", Command::Next},
      {"never", MachineKind::N, kTen, "\"C:\\Pics\\Quellar.exe\" /never", Command::Never},
      {"show", MachineKind::N, kTen, "\"C:\\Pics\\Quellar.exe\" /show", Command::Show},
      {"the lock screen's switch", MachineKind::N, kTen, "\"C:\\Pics\\Quellar.exe\" /lockscreen", Command::LockScreen},
      {"Installed apps' removal", MachineKind::N, kSeven, "Quellar.exe /uninstall", Command::Uninstall},
      {"after blanks and an empty pair of quotes", MachineKind::N, kTen, "Quellar.exe  \"\" /next", Command::Next},
      {"quoted", MachineKind::N, kTen, "Quellar.exe \"/next\"", Command::Next},
      {"another letter case", MachineKind::N, kTen, "Quellar.exe /NEXT", Command::Logon},
      {"previous", MachineKind::N, kSeven, "Quellar.exe /previous", Command::Previous},
      {"pause", MachineKind::N, kTen, "Quellar.exe /pause", Command::Pause},
      {"hourly", MachineKind::N, kSeven, "Quellar.exe /hourly", Command::Hourly},
      {"no pause before Windows 7", MachineKind::N, kXp, "Quellar.exe /pause", Command::Logon},
      {"unknown", MachineKind::N, kTen, "Quellar.exe /weekly", Command::Logon},
      {"only the first argument counts", MachineKind::N, kTen, "Quellar.exe /x /next", Command::Logon},
      {"no lock screen switch before Windows 10", MachineKind::N, kSeven, "Quellar.exe /lockscreen", Command::Logon},
      {"no task or menu before Windows 7", MachineKind::N, kXp, "Quellar.exe /next", Command::Logon},
      {"no removal before Windows 7", MachineKind::N, kXp, "Quellar.exe /uninstall", Command::Logon},
      {"the deferred apply on V", MachineKind::V, kMe, "Quellar.exe /temp", Command::DeferredApply},
      {"the deferred apply's argument in capitals", MachineKind::V, kMe, "Quellar.exe /TEMP", Command::Logon},
      {"no deferred apply on N", MachineKind::N, kXp, "Quellar.exe /temp", Command::Logon},
      {"no menu on V", MachineKind::V, kMe, "Quellar.exe /next", Command::Logon},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which rows failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadCommand(c.commandLine, c.machine, c.version), c.command);
  }
}

}  // namespace
}  // namespace quellar
