#include "repair/procedures.h"
#include "commands/command_runner.h"
#include "person/console.h"

void troubleshoot_connection() {
  run_command("cls");
  run_command("ipconfig");
  console_write("\n");
  run_command("pause");

  run_command("cls");
  run_command("ipconfig");
  console_write(
      "\nRead all instructions before taking action.\n"
      "If you still can not reach the internet then check\n"
      "your cables, modem, and try restarting the computer\n"
      "as some changes may not takes effect until after a\n"
      "restart. Also check the antennas on wireless devices.\n"
      "Media Disconnected means there is no physical connection.\n\n");
  console_write(
      "If you still can not connect to the Internet shutdown\n"
      "your computer then unplug everything including power\n"
      "cables and networking cables from your modem, computer, and\n"
      "router if you have one. Then reconnect everything and start\n"
      "up. Next try disabling firewalls and related software.\n\n");
  console_write(
      "If your computer still will not connect to the Internet\n"
      "first try using the program's Undo Changes and restore\n"
      " your Hosts file and if that does not work either your\n"
      "internet provider is experiencing difficulties (contact\n"
      "them) or one of your devices has failed.\n\n");
  run_command("pause");
}
