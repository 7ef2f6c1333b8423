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

// The advice of choice 1 (texts A, B and C) and of choice 4 (D, E, F).
inline const std::string kAdviceAbc = dos(
    "\nIf you can not connect to the internet first unplug the power\n"
    "from your modem. Wait 5 minutes. Then plug it in and attempt to\n"
    "connect again. If any of the lights on the modem, EXCEPT \"Standby\"\n"
    "are not lit properly the modem or the internet provider are\n"
    "experiencing difficulty. If the proper lights do not return\n"
    "within a day contact your internet provider (AOL, RoadRunner)\n"
    "NOTE: Lights similar to or labeled \"PC/Activity\" usually blink and\n"
    "do not worry if your modem has no \"Standby\" light.\n\n"
    "If the modem is ok then try resetting the hosts file and\n"
    "Winsock, choice 2 on the main menu. If choice 2 does not\n"
    "work try to Trouble Shoot your Connection, choice 4.\n\n"
    "If any of the values are \"Media Disconnected\"\n"
    "choice 4 will most likely solve your problem.\n\n");

inline const std::string kAdviceDef = dos(
    "\nRead all instructions before taking action.\n"
    "If you still can not reach the internet then check\n"
    "your cables, modem, and try restarting the computer\n"
    "as some changes may not takes effect until after a\n"
    "restart. Also check the antennas on wireless devices.\n"
    "Media Disconnected means there is no physical connection.\n\n"
    "If you still can not connect to the Internet shutdown\n"
    "your computer then unplug everything including power\n"
    "cables and networking cables from your modem, computer, and\n"
    "router if you have one. Then reconnect everything and start\n"
    "up. Next try disabling firewalls and related software.\n\n"
    "If your computer still will not connect to the Internet\n"
    "first try using the program's Undo Changes and restore\n"
    " your Hosts file and if that does not work either your\n"
    "internet provider is experiencing difficulties (contact\n"
    "them) or one of your devices has failed.\n\n");

// Choices 1 and 4 whole, from the banner on, with the stand-in tools, and
// what those tools log.
inline const std::string kChoice1 =
    kStart + marker("cls") +
    dos("This operation may take a few minutes.\n\n"
        "\t(+) Releasing IP...\n") +
    marker("ipconfig /release") + dos("\n\t(+) Clearing the ARP cache") +
    marker("netsh interface ip delete arpcache") +
    dos("\n\t(+) Flushing DNS...") + marker("ipconfig /flushdns") +
    dos("\n\t(+) Renewing IP..."
        "\n\t    If this operation hangs try choice 2.") +
    marker("ipconfig /renew") + dos("\n\t(+) Registering DNS...") +
    marker("ipconfig /registerdns") +
    dos("\n\t(+) Clearing and Refreshing NetBT\n") + marker("nbtstat -R") +
    marker("nbtstat -RR") + marker("cls") +
    dos("\n\t(+) IP and DNS Released and Renewed") + marker("ipconfig") +
    dos("\n") + marker("pause") + kPauseText + marker("cls") +
    dos("\n\t(+) IP and DNS Released and Renewed") + marker("ipconfig") +
    kAdviceAbc + marker("pause") + kPauseText;
inline const std::string kChoice1Tools =
    dos("ipconfig /release\n"
        "netsh interface ip delete arpcache\n"
        "ipconfig /flushdns\n"
        "ipconfig /renew\n"
        "ipconfig /registerdns\n"
        "nbtstat -R\n"
        "nbtstat -RR\n"
        "ipconfig\n"
        "ipconfig\n");

inline const std::string kChoice4 =
    kStart + marker("cls") + marker("cls") + marker("ipconfig") + dos("\n") +
    marker("pause") + kPauseText + marker("cls") + marker("ipconfig") +
    kAdviceDef + marker("pause") + kPauseText;
inline const std::string kChoice4Tools = dos("ipconfig\nipconfig\n");

// What choice 2 says of the hosts file at its end.
inline const std::string kSetToDefault =
    dos("The hosts file was set to default, but the\n"
        "original can be restored through Undo Changes.\n\n");
inline const std::string kNotBackedUp =
    dos("The hosts file could not be backed up, so it was\n"
        "left as it was.\n\n");
inline const std::string kNotWritten =
    dos("The hosts file could not be set to default.\n\n");

// What netmend writes to standard error for input in UTF-16.
inline const std::string kUtf16Word = dos(
    "netmend: the answers must be plain text (ANSI or UTF-8); this input "
    "is UTF-16.\n");

#endif  // NETMEND_TESTS_TEXTS_H_
