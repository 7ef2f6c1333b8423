// The program's texts as a user sees them, in the bytes netmend writes:
// the screens the unit tests write out, with each line end as CR LF and
// each command as the recorder marks it.
#ifndef NETMEND_TESTS_TEXTS_H_
#define NETMEND_TESTS_TEXTS_H_

#include <string>

#include "../unit/screens.h"
#include "harness.h"

// Everything up to and with the answer taken at the main menu.
inline const std::string kStart = dos(kBannerScreen + kMainMenuScreen);
inline const std::string kPrompt = kPromptScreen;

// Choice 3 up to its question.
inline const std::string kRestoreMenu =
    kStart + marker("cls") + dos(kRestoreMenuScreen);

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
    dos(kAdviceAbc) + marker("pause") + kPauseText;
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
    dos(kAdviceDef) + marker("pause") + kPauseText;
inline const std::string kChoice4Tools = dos("ipconfig\nipconfig\n");

// What choice 2 says of the hosts file at its end.
inline const std::string kSetToDefault = dos(kSetToDefaultWord);
inline const std::string kNotBackedUp = dos(kLeftAsItWasWord);
inline const std::string kNotWritten = dos(kNotWrittenWord);

// What netmend writes to standard error for input in UTF-16.
inline const std::string kUtf16Word = dos(
    "netmend: the answers must be plain text (ANSI or UTF-8); this input "
    "is UTF-16.\n");

#endif  // NETMEND_TESTS_TEXTS_H_
