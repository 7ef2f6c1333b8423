#include "front/menu.h"

#include <string>

#include "repair/procedures.h"
#include "system/command_runner.h"
#include "system/console.h"
#include "system/instance.h"
#include "system/process.h"
#include "system/prompt.h"

namespace {

// Choices 2 and 3 move the hosts files: two copies at once would each move
// them under the other's feet and report what the other did. The second
// copy does nothing and says so; in a window of its own, which would close
// at once, the word stays until a key is pressed.
void take_turn_with_other_copies(int choice) {
  if ((choice != 2 && choice != 3) || hold_hosts_files())
    return;
  console_write_error("netmend is already running: finish it first.\n");
  if (console_is_own_window())
    run_command("pause");
  end_program(kExitAlreadyRunning);
}

}  // namespace

void write_banner() {
  console_write("Ver. " NETMEND_VERSION
                " Designed for Windows XP -=Vornak=-\n" NETMEND_ADDRESS
                "\n\n");
  console_write(
      "If your connection to the Internet has failed then this program\n"
      "may repair your connection.\n\n");
  console_write(
      "This program will disconnect then reconnect\n"
      "your computer to the internet after clearing\n"
      "and refreshing many of the connection's settings.\n\n");
}

int show_main_menu() {
  console_write(
      "\t1. Continue Resetting Internet\n"
      "\t2. Reset Hosts file and Winsock (Try if choice 1 fails)\n"
      "\t3. Undo changes from choice 2\n"
      "\t4. Trouble shoot your connection (Try if choice 1 and 2 fail)\n"
      "\t5. Quit\n\n");
  const int choice = ask(5, Retry::kSilent);
  take_turn_with_other_copies(choice);
  run_command("cls");
  return choice;
}

void run_choice(int choice) {
  static void (*const procedures[])() = {
      reset_connection,
      reset_hosts_and_winsock,
      restore_hosts,
      troubleshoot_connection,
  };
  if (choice >= 1 && choice <= 4)
    procedures[choice - 1]();
}
