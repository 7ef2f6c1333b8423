// The program's texts as a user sees them, written out here once more so
// that the tests compare whole outputs byte for byte.
#ifndef NETMEND_TESTS_TEXTS_H_
#define NETMEND_TESTS_TEXTS_H_

#include <string>

#include "harness.h"

inline const std::string kBanner = dos(
    "Ver. 1.5 Designed for Windows XP -=Vornak=-\n"
    "https://github.com/netmend/netmend\n\n"
    "If your connection to the Internet has failed then this program\n"
    "may repair your connection.\n\n"
    "This program will disconnect then reconnect\n"
    "your computer to the internet after clearing\n"
    "and refreshing many of the connection's settings.\n\n");

inline const std::string kMainMenu = dos(
    "\t1. Continue Resetting Internet\n"
    "\t2. Reset Hosts file and Winsock (Try if choice 1 fails)\n"
    "\t3. Undo changes from choice 2\n"
    "\t4. Trouble shoot your connection (Try if choice 1 and 2 fail)\n"
    "\t5. Quit\n\n");

inline const std::string kPrompt =
    "Type the number then press [Enter] to choose: ";

// Everything up to and with the answer taken at the main menu.
inline const std::string kStart = kBanner + kMainMenu + kPrompt;

// Choice 3 up to its question.
inline const std::string kRestoreMenu =
    kStart + marker("cls") +
    dos("The original Hosts file is the back up from\n"
        "the first time the hosts file and Winsock\n"
        "were reset.\n\n"
        "The last hosts file is the backup from\n"
        "the last time the hosts file and Winsock\n"
        "were reset.\n\n"
        "If you are experiencing difficulties restore\n"
        "the last hosts file first and if that does\n"
        "not work then restore the original Hosts file.\n\n"
        "If your hosts file was infected by malicious\n"
        "software restoring it will be hazardous.\n\n"
        "\t1. Restore original hosts file\n"
        "\t2. Restore last hosts file\n"
        "\t3. Quit\n\n") +
    kPrompt;

inline const std::string kHostsAttribOff =
    "attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts";
inline const std::string kHostsAttribOn =
    "attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts";

// Choice 3 lifts the hosts file's protection for a restore and sets it
// again after it.
inline const std::string kRestoreCommands =
    marker(kHostsAttribOff) + marker(kHostsAttribOn);

// What Wine's cmd.exe writes for "pause".
inline const std::string kPauseText = "Press any key to continue... ";

#endif  // NETMEND_TESTS_TEXTS_H_
