// The program's screens as the fakes record them: every text as written,
// line ends as "\n", and each command the interpreter was started with in
// braces where it ran ("{cls}"), which the program never writes. Written
// out again here, so that a changed byte in the program fails a test; the
// end-to-end tests make their transcripts from these (tests/e2e/cases/texts.h).
#ifndef NETMEND_TESTS_SCREENS_H_
#define NETMEND_TESTS_SCREENS_H_

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

inline const std::string kBannerScreen =
    "Ver. " NETMEND_VERSION " Designed for Windows XP -=Vornak=-\n"
    NETMEND_ADDRESS "\n"
    "\n"
    "If your connection to the Internet has failed then this program\n"
    "may repair your connection.\n"
    "\n"
    "This program will disconnect then reconnect\n"
    "your computer to the internet after clearing\n"
    "and refreshing many of the connection's settings.\n"
    "\n";

// The answers that choose the main menu's entries, as a person types them.
// Quit is the last entry: a new entry before it moves its number here,
// and the tests take the numbers past the menu from it (answer_past_menu).
inline const std::string kConnectionResetAnswer = "1";
inline const std::string kHostsResetAnswer = "2";
inline const std::string kRestoreAnswer = "3";
inline const std::string kTroubleshootAnswer = "4";
inline const std::string kQuitAnswer = "5";

// The answer |steps| past the menu's last entry, Quit: one the menu asks
// again for, in silence.
inline std::string answer_past_menu(int steps) {
  return std::to_string(std::stoi(kQuitAnswer) + steps);
}

inline const std::string kPromptScreen =
    "Type the number then press [Enter] to choose: ";

inline const std::string kMainMenuScreen =
    "\t1. Continue Resetting Internet\n"
    "\t2. Reset Hosts file and Winsock (Try if choice 1 fails)\n"
    "\t3. Undo changes from choice 2\n"
    "\t4. Trouble shoot your connection (Try if choice 1 and 2 fail)\n"
    "\t5. Quit\n"
    "\n" +
    kPromptScreen;

// The advice after the configuration on the last screen of choice 1, and
// of choice 4.
inline const std::string kChoice1Advice =
    "\n"
    "If you can not connect to the internet first unplug the power\n"
    "from your modem. Wait 5 minutes. Then plug it in and attempt to\n"
    "connect again. If any of the lights on the modem, EXCEPT \"Standby\"\n"
    "are not lit properly the modem or the internet provider are\n"
    "experiencing difficulty. If the proper lights do not return\n"
    "within a day contact your internet provider (AOL, RoadRunner)\n"
    "NOTE: Lights similar to or labeled \"PC/Activity\" usually blink and\n"
    "do not worry if your modem has no \"Standby\" light.\n"
    "\n"
    "If the modem is ok then try resetting the hosts file and\n"
    "Winsock, choice 2 on the main menu. If choice 2 does not\n"
    "work try to Trouble Shoot your Connection, choice 4.\n"
    "\n"
    "If any of the values are \"Media Disconnected\"\n"
    "choice 4 will most likely solve your problem.\n"
    "\n";
inline const std::string kChoice4Advice =
    "\n"
    "Read all instructions before taking action.\n"
    "If you still can not reach the internet then check\n"
    "your cables, modem, and try restarting the computer\n"
    "as some changes may not takes effect until after a\n"
    "restart. Also check the antennas on wireless devices.\n"
    "Media Disconnected means there is no physical connection.\n"
    "\n"
    "If you still can not connect to the Internet shutdown\n"
    "your computer then unplug everything including power\n"
    "cables and networking cables from your modem, computer, and\n"
    "router if you have one. Then reconnect everything and start\n"
    "up. Next try disabling firewalls and related software.\n"
    "\n"
    "If your computer still will not connect to the Internet\n"
    "first try using the program's Undo Changes and restore\n"
    " your Hosts file and if that does not work either your\n"
    "internet provider is experiencing difficulties (contact\n"
    "them) or one of your devices has failed.\n"
    "\n";

inline const std::string kChoice1Screen =
    "This operation may take a few minutes.\n"
    "\n"
    "\t(+) Releasing IP...\n"
    "{ipconfig /release}\n"
    "\t(+) Clearing the ARP cache{netsh interface ip delete arpcache}\n"
    "\t(+) Flushing DNS...{ipconfig /flushdns}\n"
    "\t(+) Renewing IP...\n"
    "\t    If this operation hangs try choice 2.{ipconfig /renew}\n"
    "\t(+) Registering DNS...{ipconfig /registerdns}\n"
    "\t(+) Clearing and Refreshing NetBT\n"
    "{nbtstat -R}{nbtstat -RR}{cls}\n"
    "\t(+) IP and DNS Released and Renewed{ipconfig}\n"
    "{pause}{cls}\n"
    "\t(+) IP and DNS Released and Renewed{ipconfig}" +
    kChoice1Advice +
    "{pause}";

inline const std::string kChoice4Screen =
    "{cls}{ipconfig}\n"
    "{pause}{cls}{ipconfig}" +
    kChoice4Advice +
    "{pause}";

// What standard error says of answers in UTF-16, which it reads none of.
inline const std::string kUtf16Word =
    "netmend: the answers must be plain text (ANSI or UTF-8); this input "
    "is UTF-16.\n";

// What standard error says when the input ends before an answer.
inline const std::string kInputEndedWord =
    "netmend: the input ended before an answer was given.\n";

// The one line of the default hosts file, byte for byte, with no line end.
inline const std::string kDefaultLine = "127.0.0.1       localhost";

// Every name netmend may write in the etc folder, apart by blanks: what
// the scripts keep of the developer's prefixes and the tests clear and
// journal. The shell and the benchmark read it through screens.sh's rule.
inline const std::string kEtcFileNames = "hosts Originalhosts.bak Lasthosts.bak Replacedhosts.bak Swaphosts.bak Swaphosts.txt Swaphosts.new";
inline std::vector<std::string> etc_file_names() {
  std::istringstream names(kEtcFileNames);
  return {std::istream_iterator<std::string>(names),
          std::istream_iterator<std::string>()};
}

// Choice 2 up to the reset of the hosts file, and from its end on.
inline const std::string kChoice2Start =
    "{cls}\n"
    "\t(+) Releasing IP...{ipconfig /release}\n"
    "\t(+) Clearing the ARP cache{netsh interface ip delete arpcache}\n"
    "\t(+) Flushing DNS...{ipconfig /flushdns}\n"
    "\t(+) Resetting Hosts file...\n"
    "{attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts}"
    "Hosts' file protection disabled.\n";
inline const std::string kNoHostsWord =
    "\n"
    "No hosts file? Wow. Creating hosts file.";
inline const std::string kChoice2Middle =
    "{attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts}"
    "Hosts' file protection enabled.\n"
    "\n"
    "\t(+) Resetting Winsock...{netsh winsock reset}"
    "\t(+) Resetting TCP/IP stack{netsh int ip reset %SystemRoot%\\r.log}"
    "{del /f /q %SystemRoot%\\r.log}{cls}\n"
    "(+) Hosts file and Winsock reset\n"
    "\n";
inline const std::string kSetToDefaultWord =
    "The hosts file was set to default, but the\n"
    "original can be restored through Undo Changes.\n"
    "\n";
inline const std::string kLeftAsItWasWord =
    "The hosts file could not be backed up, so it was\n"
    "left as it was.\n"
    "\n";
inline const std::string kNotWrittenWord =
    "The hosts file could not be set to default.\n"
    "\n";
inline const std::string kRestartQuestion =
    "You must now restart the machine to\n"
    "complete the reset.\n"
    "\n"
    "\t1. Continue restarting the computer\n"
    "\t2. Restart later (connection will not function until after "
    "restart)\n"
    "\n" +
    kPromptScreen;
inline const std::string kRestart =
    "{shutdown -t 10 -r -c \"The system needs to restart to finalize "
    "changes.\"}";

inline const std::string kRestoreMenuScreen =
    "The original Hosts file is the back up from\n"
    "the first time the hosts file and Winsock\n"
    "were reset.\n"
    "\n"
    "The last hosts file is the backup from\n"
    "the last time the hosts file and Winsock\n"
    "were reset.\n"
    "\n"
    "If you are experiencing difficulties restore\n"
    "the last hosts file first and if that does\n"
    "not work then restore the original Hosts file.\n"
    "\n"
    "If your hosts file was infected by malicious\n"
    "software restoring it will be hazardous.\n"
    "\n"
    "\t1. Restore original hosts file\n"
    "\t2. Restore last hosts file\n"
    "\t3. Quit\n"
    "\n" +
    kPromptScreen;
// Choice 3's closing sentences, and the one that says where the hosts file
// that was in place went when a restore kept it under another name.
inline const std::string kOriginalRestored = "Original hosts file restored.";
inline const std::string kLastRestored = "Last hosts file restored.";
inline const std::string kOriginalNotRestored =
    "Original hosts file could not be restored.";
inline const std::string kLastNotRestored =
    "Last hosts file could not be restored.";
inline const std::string kNoOriginal = "No original hosts file found.";
inline const std::string kNoLast = "No last hosts file found.";
inline std::string kept_as_word(const std::string& name) {
  return "\nThe hosts file that was in place is now " + name + ".";
}

// The restore's attribute commands, around the move.
inline const std::string kRestoreAttribs =
    "{attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts}"
    "{attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts}";

#endif  // NETMEND_TESTS_SCREENS_H_
