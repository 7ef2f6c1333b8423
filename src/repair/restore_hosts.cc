#include "repair/procedures.h"
#include "commands/command_runner.h"
#include "person/console.h"
#include "hosts/hosts_store.h"
#include "person/prompt.h"

namespace {

// Settles what an earlier run ended in the middle of, then puts |backup|
// in place of the hosts file, its protection lifted for the move and set
// again after it; a restore of it that the settling finished is not done
// twice. Writes |restored| once the backup is in place, |failed| when it
// is not; |missing| when there is no such backup. Then, when the hosts
// file that was in place is kept under another name, which one.
void restore(HostsBackup backup, const char* restored, const char* failed,
             const char* missing) {
  const HostsSettled settled = settle_hosts_files();
  if (!backup_exists(backup, settled)) {
    console_write(missing);
    return;
  }
  run_command(std::string("attrib -H -R ") + kHostsForCommands);
  const HostsRestore restore = restore_backup(backup, settled);
  run_command(std::string("attrib +R ") + kHostsForCommands);
  console_write(restore.restored ? restored : failed);
  if (!restore.kept_as.empty())
    console_write("\nThe hosts file that was in place is now " +
                  restore.kept_as + ".");
}

}  // namespace

void restore_hosts() {
  console_write(
      "The original Hosts file is the back up from\n"
      "the first time the hosts file and Winsock\n"
      "were reset.\n\n");
  console_write(
      "The last hosts file is the backup from\n"
      "the last time the hosts file and Winsock\n"
      "were reset.\n\n");
  console_write(
      "If you are experiencing difficulties restore\n"
      "the last hosts file first and if that does\n"
      "not work then restore the original Hosts file.\n\n");
  console_write(
      "If your hosts file was infected by malicious\n"
      "software restoring it will be hazardous.\n\n");
  console_write(
      "\t1. Restore original hosts file\n"
      "\t2. Restore last hosts file\n"
      "\t3. Quit\n\n");
  const int answer = ask(3, Retry::kSayNotValid);
  switch (answer) {
    case 1:
      restore(HostsBackup::kOriginal, "Original hosts file restored.",
              "Original hosts file could not be restored.",
              "No original hosts file found.");
      break;
    case 2:
      restore(HostsBackup::kLast, "Last hosts file restored.",
              "Last hosts file could not be restored.",
              "No last hosts file found.");
      break;
    default:
      break;
  }
  // In a window of its own the result would vanish with the window: it
  // stays on the screen until a key is pressed, as choices 1 and 4 do.
  if (answer != 3 && console_is_own_window()) {
    console_write("\n\n");
    run_command("pause");
  }
}
