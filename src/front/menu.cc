#include "front/menu.h"

#include <string>

#include "repair/procedures.h"
#include "commands/command_runner.h"
#include "person/console.h"
#include "hosts/instance.h"
#include "person/program_end.h"
#include "person/prompt.h"

namespace {

struct MenuEntry {
  const char* label;
  void (*procedure)();  // null for Quit
  // Choices 2 and 3 move the hosts files: two copies at once would each
  // move them under the other's feet and report what the other did.
  bool takes_turns;
};

// The main menu, in the order of its numbers.
constexpr MenuEntry kMenu[] = {
    {"Continue Resetting Internet", reset_connection, false},
    {"Reset Hosts file and Winsock (Try if choice 1 fails)",
     reset_hosts_and_winsock, true},
    {"Undo changes from choice 2", restore_hosts, true},
    {"Trouble shoot your connection (Try if choice 1 and 2 fail)",
     troubleshoot_connection, false},
    {"Quit", nullptr, false},
};
constexpr int kChoices = sizeof kMenu / sizeof *kMenu;

const MenuEntry& entry(int choice) { return kMenu[choice - 1]; }

// The second copy does nothing and says so; in a window of its own, which
// would close at once, the word stays until a key is pressed.
void take_turn_with_other_copies(int choice) {
  if (!entry(choice).takes_turns || hold_hosts_files())
    return;
  console_write_error("netmend is already running: finish it first.\n");
  if (console_is_own_window())
    run_command("pause");
  end_program(kExitAlreadyRunning);
}

// Every choice but Quit is commands: when the first of them, the "cls"
// that clears the screen for it, cannot run, none can, and the choice
// would print its texts ("Hosts file and Winsock reset") over nothing
// done. It says so instead, and ends with nothing changed; in a window of
// its own, which would close at once, the word stays until Enter, since
// no interpreter can pause for it.
void clear_screen_for(int choice) {
  if (try_command("cls") || !entry(choice).procedure)
    return;
  console_write_error("netmend: no command interpreter could be started (" +
                      why_no_command_ran() +
                      "), so nothing was done; COMSPEC must be the full "
                      "path of cmd.exe, or be unset.\n");
  if (console_is_own_window()) {
    console_write("Press Enter to close this window.");
    wait_for_enter();
  }
  end_program(kExitNoInterpreter);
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
  std::string menu;
  for (int choice = 1; choice <= kChoices; ++choice)
    menu += "\t" + std::to_string(choice) + ". " + entry(choice).label + "\n";
  console_write(menu + "\n");
  const int choice = ask(kChoices, Retry::kSilent);
  take_turn_with_other_copies(choice);
  clear_screen_for(choice);
  return choice;
}

void run_choice(int choice) {
  if (choice >= 1 && choice <= kChoices && entry(choice).procedure)
    entry(choice).procedure();
}
