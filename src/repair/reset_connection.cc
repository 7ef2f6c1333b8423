#include "repair/procedures.h"
#include "commands/command_runner.h"
#include "person/console.h"

void reset_connection() {
  console_write("This operation may take a few minutes.\n\n");
  console_write("\t(+) Releasing IP...\n");
  run_command("ipconfig /release");
  console_write("\n\t(+) Clearing the ARP cache");
  run_command("netsh interface ip delete arpcache");
  console_write("\n\t(+) Flushing DNS...");
  run_command("ipconfig /flushdns");
  console_write("\n\t(+) Renewing IP...");
  console_write("\n\t    If this operation hangs try choice 2.");
  run_command("ipconfig /renew");
  console_write("\n\t(+) Registering DNS...");
  run_command("ipconfig /registerdns");
  console_write("\n\t(+) Clearing and Refreshing NetBT\n");
  run_command("nbtstat -R");
  run_command("nbtstat -RR");

  run_command("cls");
  console_write("\n\t(+) IP and DNS Released and Renewed");
  run_command("ipconfig");
  console_write("\n");
  run_command("pause");

  run_command("cls");
  console_write("\n\t(+) IP and DNS Released and Renewed");
  run_command("ipconfig");
  console_write(
      "\nIf you can not connect to the internet first unplug the power\n"
      "from your modem. Wait 5 minutes. Then plug it in and attempt to\n"
      "connect again. If any of the lights on the modem, EXCEPT \"Standby\"\n"
      "are not lit properly the modem or the internet provider are\n"
      "experiencing difficulty. If the proper lights do not return\n"
      "within a day contact your internet provider (AOL, RoadRunner)\n"
      "NOTE: Lights similar to or labeled \"PC/Activity\" usually blink and\n"
      "do not worry if your modem has no \"Standby\" light.\n\n");
  console_write(
      "If the modem is ok then try resetting the hosts file and\n"
      "Winsock, choice 2 on the main menu. If choice 2 does not\n"
      "work try to Trouble Shoot your Connection, choice 4.\n\n");
  console_write(
      "If any of the values are \"Media Disconnected\"\n"
      "choice 4 will most likely solve your problem.\n\n");
  run_command("pause");
}
