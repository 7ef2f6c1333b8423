// The program's texts as a user sees them, in the bytes netmend writes:
// the screens the unit tests write out, with each line end as CR LF and
// each command as the recorder marks it.
#ifndef NETMEND_TESTS_TEXTS_H_
#define NETMEND_TESTS_TEXTS_H_

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "screens.h"
#include "person/console.h"
#include "hosts/hosts_store.h"

// What the commands of a screen write, in the order they run: each row a
// command line and its text, for the next command with that line.
using CommandWrites = std::vector<std::pair<std::string, std::string>>;

// A screen of screens.h as netmend writes it under the tests: each command
// "{LINE}" becomes the recorder's marker, "[<recorder> /d /c LINE]" and
// its line end, followed by what the command wrote (the next row of
// |writes| for its line; for a cls or a pause, else, what the system's
// interpreter writes for it); every other line end goes out as CR LF, as
// netmend writes it.
inline std::string e2e_screen(const std::string& host,
                              CommandWrites writes = {}) {
  std::string bytes;
  for (size_t at = 0; at < host.size();) {
    const size_t open = host.find('{', at);
    bytes += console_text(host.substr(at, open - at));
    if (open == std::string::npos)
      break;
    const size_t close = host.find('}', open);
    const std::string line = host.substr(open + 1, close - open - 1);
    bytes += marker(line);
    const auto row = std::find_if(writes.begin(), writes.end(),
                                  [&](auto& w) { return w.first == line; });
    if (row != writes.end()) {
      bytes += row->second;
      writes.erase(row);
    } else if (line == "cls") {
      bytes += cls_text();
    } else if (line == "pause") {
      bytes += pause_text();
    }
    at = close + 1;
  }
  return bytes;
}

// The menu's "cls" as the interpreter |named| runs it: its marker and what
// the system's interpreter writes for it.
inline std::string cleared(const std::string& named = recorder_path()) {
  return marker("cls", named) + cls_text();
}

// Everything up to and with the answer taken at the main menu.
inline const std::string kStart = console_text(kBannerScreen + kMainMenuScreen);

// The hosts file's two attribute commands, as choices 2 and 3 run them.
inline const std::string kHostsAttribOff =
    std::string("attrib -H -R ") + kHostsForCommands;
inline const std::string kHostsAttribOn =
    std::string("attrib +R ") + kHostsForCommands;

// Choice 3 up to its question.
inline const std::string kRestoreMenu =
    kStart + e2e_screen("{cls}" + kRestoreMenuScreen);

// Choice 3 lifts the hosts file's protection for a restore and sets it
// again after it.
inline const std::string kRestoreCommands = e2e_screen(kRestoreAttribs);

// Choice 3 whole, with the answers kRestoreOriginal or kRestoreLast, for a
// backup that was there: the menu, the commands and the |result|.
inline std::string restore_screen(const std::string& result) {
  return kRestoreMenu + kRestoreCommands + result;
}

// The answers of a run, as a file holds them: Quit; choice 2 and restart
// later; choice 3 and the original or the last backup.
inline const std::string kQuit = kQuitAnswer + "\r\n";
inline const std::string kResetRestartLater = kHostsResetAnswer + "\r\n2\r\n";
inline const std::string kRestoreOriginal = kRestoreAnswer + "\r\n1\r\n";
inline const std::string kRestoreLast = kRestoreAnswer + "\r\n2\r\n";

// Choices 1 and 4 whole, from the banner on, with the stand-in tools, and
// what those tools log.
inline const std::string kChoice1 =
    kStart + e2e_screen("{cls}" + kChoice1Screen);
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
    kStart + e2e_screen("{cls}" + kChoice4Screen);
inline const std::string kChoice4Tools = console_text("ipconfig\nipconfig\n");


#endif  // NETMEND_TESTS_TEXTS_H_
