// The banner and the main menu.
#ifndef NETMEND_FRONT_MENU_H_
#define NETMEND_FRONT_MENU_H_

// Writes the three banner texts. The version (NETMEND_VERSION, its first
// two parts) and where the program comes from (NETMEND_ADDRESS, one line
// with no blank) are the build's.
void write_banner();

// Writes the menu and its prompt, reads one of its choices (the table
// kMenu in menu.cc), clears the screen and returns the choice. Ends the
// program with kExitEndOfInput when the input ends first; for a choice
// that moves the hosts files, with kExitAlreadyRunning when another copy
// holds them; for a choice that runs commands, with kExitNoInterpreter
// when none can be started.
int show_main_menu();

// Runs the procedure behind |choice|; Quit runs nothing.
void run_choice(int choice);

#endif  // NETMEND_FRONT_MENU_H_
