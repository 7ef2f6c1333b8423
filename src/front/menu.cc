#include "front/menu.h"

#include <string>

#include "front/prompt.h"
#include "repair/procedures.h"
#include "system/command_runner.h"
#include "system/console.h"

void write_banner() {
  console_write(std::string("Ver. 1.5 Designed for Windows XP -=Vornak=-\n") +
                kProjectAddress + "\n\n");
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
  console_write("Type the number then press [Enter] to choose: ");
  const int choice = read_choice(5, false);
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
