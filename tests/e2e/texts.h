// The program's texts as a user sees them, in the bytes netmend writes:
// the screens the unit tests write out, with each line end as CR LF and
// each command as the recorder marks it.
#ifndef NETMEND_TESTS_TEXTS_H_
#define NETMEND_TESTS_TEXTS_H_

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "screens.h"
#include "harness.h"
#include "system/console.h"
#include "wine.h"

// Everything up to and with the answer taken at the main menu.
inline const std::string kStart = console_text(kBannerScreen + kMainMenuScreen);
inline const std::string kPrompt = kPromptScreen;

// Choice 3 up to its question.
inline const std::string kRestoreMenu =
    kStart + marker("cls") + console_text(kRestoreMenuScreen);

inline const std::string kHostsAttribOff =
    "attrib -H -R %SystemRoot%\\system32\\drivers\\etc\\hosts";
inline const std::string kHostsAttribOn =
    "attrib +R %SystemRoot%\\system32\\drivers\\etc\\hosts";

// Choice 3 lifts the hosts file's protection for a restore and sets it
// again after it.
inline const std::string kRestoreCommands =
    marker(kHostsAttribOff) + marker(kHostsAttribOn);

// Choice 3 whole, with the answers kRestoreOriginal or kRestoreLast, for a
// backup that was there: the menu, the commands and the |result|.
inline std::string restore_screen(const std::string& result) {
  return kRestoreMenu + kRestoreCommands + result;
}

// The answers of a run, as a file holds them: choice 2 and restart later;
// choice 3 and the original or the last backup.
inline const std::string kResetRestartLater = "2\r\n2\r\n";
inline const std::string kRestoreOriginal = "3\r\n1\r\n";
inline const std::string kRestoreLast = "3\r\n2\r\n";

// A screen of netmend's as the tests see it, written out line by line:
// each command as the recorder marks it, "[@cmd@ /d /c LINE]" and its
// line end, and in place of what varies, a placeholder:
//   @cmd@           the recorder's short path, as COMSPEC names it
//   @pause@         what the interpreter's pause writes
// and those of |values|, each written in place of its name as it is.
// Every other line end goes out as CR LF, as netmend writes it.
using Placeholders = std::vector<std::pair<std::string, std::string>>;
inline std::string screen(const std::string& transcript,
                          const Placeholders& values = {}) {
  Placeholders all = {{"@cmd@", short_path(recorder_path())},
                      {"@pause@", kPauseText}};
  all.insert(all.end(), values.begin(), values.end());
  std::string bytes;
  for (size_t at = 0; at < transcript.size();) {
    const auto found = std::find_if(all.begin(), all.end(), [&](auto& p) {
      return transcript.compare(at, p.first.size(), p.first) == 0;
    });
    if (found == all.end()) {
      bytes += console_text(transcript.substr(at++, 1));
    } else {
      bytes += found->second;
      at += found->first.size();
    }
  }
  return bytes;
}

// The ARP and DNS caches' flushes, as choices 1 and 2 write them.
inline const std::string kFlushes =
    "\t(+) Clearing the ARP cache"
    "[@cmd@ /d /c netsh interface ip delete arpcache]\n"
    "\n"
    "\t(+) Flushing DNS...[@cmd@ /d /c ipconfig /flushdns]\n";

// Choices 1 and 4 whole, from the banner on, with the stand-in tools, and
// what those tools log.
inline const std::string kChoice1 =
    kStart + screen(
                 "[@cmd@ /d /c cls]\n"
                 "This operation may take a few minutes.\n"
                 "\n"
                 "\t(+) Releasing IP...\n"
                 "[@cmd@ /d /c ipconfig /release]\n"
                 "\n" +
                 kFlushes +
                 "\n"
                 "\t(+) Renewing IP...\n"
                 "\t    If this operation hangs try choice 2."
                 "[@cmd@ /d /c ipconfig /renew]\n"
                 "\n"
                 "\t(+) Registering DNS...[@cmd@ /d /c ipconfig /registerdns]\n"
                 "\n"
                 "\t(+) Clearing and Refreshing NetBT\n"
                 "[@cmd@ /d /c nbtstat -R]\n"
                 "[@cmd@ /d /c nbtstat -RR]\n"
                 "[@cmd@ /d /c cls]\n"
                 "\n"
                 "\t(+) IP and DNS Released and Renewed[@cmd@ /d /c ipconfig]\n"
                 "\n"
                 "[@cmd@ /d /c pause]\n"
                 "@pause@[@cmd@ /d /c cls]\n"
                 "\n"
                 "\t(+) IP and DNS Released and Renewed"
                 "[@cmd@ /d /c ipconfig]\n" +
                 kAdviceAbc +
                 "[@cmd@ /d /c pause]\n"
                 "@pause@");
inline const std::string kChoice1Tools = console_text(
    "ipconfig /release\n"
    "netsh interface ip delete arpcache\n"
    "ipconfig /flushdns\n"
    "ipconfig /renew\n"
    "ipconfig /registerdns\n"
    "nbtstat -R\n"
    "nbtstat -RR\n"
    "ipconfig\n"
    "ipconfig\n");

inline const std::string kChoice4 =
    kStart + screen(
                 "[@cmd@ /d /c cls]\n"
                 "[@cmd@ /d /c cls]\n"
                 "[@cmd@ /d /c ipconfig]\n"
                 "\n"
                 "[@cmd@ /d /c pause]\n"
                 "@pause@[@cmd@ /d /c cls]\n"
                 "[@cmd@ /d /c ipconfig]\n" +
                 kAdviceDef +
                 "[@cmd@ /d /c pause]\n"
                 "@pause@");
inline const std::string kChoice4Tools = console_text("ipconfig\nipconfig\n");

// What choice 2 says of the hosts file at its end.
inline const std::string kSetToDefault = console_text(kSetToDefaultWord);
inline const std::string kNotBackedUp = console_text(kLeftAsItWasWord);
inline const std::string kNotWritten = console_text(kNotWrittenWord);

// What netmend writes to standard error for input in UTF-16.
inline const std::string kUtf16Word = console_text(
    "netmend: the answers must be plain text (ANSI or UTF-8); this input "
    "is UTF-16.\n");

#endif  // NETMEND_TESTS_TEXTS_H_
