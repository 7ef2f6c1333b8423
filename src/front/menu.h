// The banner and the main menu.
#ifndef NETMEND_FRONT_MENU_H_
#define NETMEND_FRONT_MENU_H_

// Writes the three banner texts. The version (NETMEND_VERSION, its first
// two parts) and where the program comes from (NETMEND_ADDRESS, one line
// with no blank) are the build's.
void write_banner();

// Writes the menu and its prompt, reads a choice from 1 to 5, clears the
// screen and returns the choice. Ends the program with kExitEndOfInput
// when the input ends first; for choice 2 or 3 with kExitAlreadyRunning
// when another copy holds the hosts files; for choices 1 to 4 with
// kExitNoInterpreter when no command can be started.
int show_main_menu();

// Runs the procedure behind |choice|; choice 5 runs nothing.
void run_choice(int choice);

#endif  // NETMEND_FRONT_MENU_H_
