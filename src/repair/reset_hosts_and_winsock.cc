#include "front/prompt.h"
#include "repair/procedures.h"
#include "system/command_runner.h"
#include "system/console.h"
#include "system/hosts_store.h"

void reset_hosts_and_winsock() {
  const HostsPaths paths = hosts_paths();
  recover_set_aside(paths);
  run_command("cls");
  console_write("\n\t(+) Releasing IP...");
  run_command("ipconfig /release");
  console_write("\n\t(+) Clearing the ARP cache");
  run_command("netsh interface ip delete arpcache");
  console_write("\n\t(+) Flushing DNS...");
  run_command("ipconfig /flushdns");

  console_write("\n\t(+) Resetting Hosts file...\n");
  run_command("attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts");
  console_write("Hosts' file protection disabled.\n");
  const bool had_hosts = back_up_hosts(paths);
  if (!had_hosts)
    console_write("\nNo hosts file? Wow. Creating hosts file.");
  // A hosts file still in place could not be moved to its backup name (or
  // not even read); writing over it would destroy the only copy.
  const bool backed_up = !had_hosts || !file_present(paths.hosts_file);
  const bool written = backed_up && write_default_hosts(paths);
  run_command("attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts");
  console_write("Hosts' file protection enabled.\n\n");

  console_write("\t(+) Resetting Winsock...");
  run_command("netsh winsock reset");
  console_write("\t(+) Resetting TCP/IP stack");
  run_command("netsh int ip reset %SystemRoot%\\r.log");
  run_command("del /f /q %SystemRoot%\\r.log");

  run_command("cls");
  console_write("\n(+) Hosts file and Winsock reset\n\n");
  if (!backed_up)
    console_write(
        "The hosts file could not be backed up, so it was\n"
        "left as it was.\n\n");
  else if (!written)
    console_write("The hosts file could not be set to default.\n\n");
  else
    console_write(
        "The hosts file was set to default, but the\n"
        "original can be restored through Undo Changes.\n\n");
  console_write(
      "You must now restart the machine to\n"
      "complete the reset.\n\n");
  console_write(
      "\t1. Continue restarting the computer\n"
      "\t2. Restart later (connection will not function until after "
      "restart)\n\n");
  console_write("Type the number then press [Enter] to choose: ");
  if (read_choice(2, false) == 1)
    run_command(
        "shutdown -t 10 -r -c \"The system needs to restart to finalize "
        "changes.\"");
}
