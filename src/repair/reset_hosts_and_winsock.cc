#include "repair/procedures.h"
#include "commands/command_runner.h"
#include "person/console.h"
#include "hosts/hosts_store.h"
#include "person/prompt.h"

void reset_hosts_and_winsock() {
  run_command("cls");
  console_write("\n\t(+) Releasing IP...");
  run_command("ipconfig /release");
  console_write("\n\t(+) Clearing the ARP cache");
  run_command("netsh interface ip delete arpcache");
  console_write("\n\t(+) Flushing DNS...");
  run_command("ipconfig /flushdns");

  console_write("\n\t(+) Resetting Hosts file...\n");
  run_command(std::string("attrib -H -R ") + kHostsForCommands);
  console_write("Hosts' file protection disabled.\n");
  const HostsReset reset = reset_hosts_file();
  if (reset == HostsReset::kCreated || reset == HostsReset::kNotCreated)
    console_write("\nNo hosts file? Wow. Creating hosts file.");
  run_command(std::string("attrib +R ") + kHostsForCommands);
  console_write("Hosts' file protection enabled.\n\n");

  console_write("\t(+) Resetting Winsock...");
  run_command("netsh winsock reset");
  console_write("\t(+) Resetting TCP/IP stack");
  run_command("netsh int ip reset %SystemRoot%\\r.log");
  run_command("del /f /q %SystemRoot%\\r.log");

  run_command("cls");
  console_write("\n(+) Hosts file and Winsock reset\n\n");
  switch (reset) {
    case HostsReset::kSetToDefault:
    case HostsReset::kEmptyFilled:
    case HostsReset::kWasDefault:
    case HostsReset::kCreated:
      console_write(
          "The hosts file was set to default, but the\n"
          "original can be restored through Undo Changes.\n\n");
      break;
    case HostsReset::kLeftAsItWas:
      console_write(
          "The hosts file could not be backed up, so it was\n"
          "left as it was.\n\n");
      break;
    case HostsReset::kEmptyNotFilled:
    case HostsReset::kBackedUpNotWritten:
    case HostsReset::kNotCreated:
      console_write("The hosts file could not be set to default.\n\n");
      break;
  }
  console_write(
      "You must now restart the machine to\n"
      "complete the reset.\n\n");
  console_write(
      "\t1. Continue restarting the computer\n"
      "\t2. Restart later (connection will not function until after "
      "restart)\n\n");
  if (ask(2, Retry::kSilent) == 1)
    run_command(
        "shutdown -t 10 -r -c \"The system needs to restart to finalize "
        "changes.\"");
}
