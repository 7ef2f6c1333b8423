// What Wine does differently from Windows, each named once and chosen by
// asking the system whether it is Wine, so that the same tests hold on a
// Windows computer and under Wine. What the system's programs write is
// not here: it is asked of them (system_words.h).
#ifndef NETMEND_TESTS_WINE_H_
#define NETMEND_TESTS_WINE_H_

#include <string>

// True under Wine: ntdll has wine_get_version. Asked once.
bool is_wine();

// The Wine at hand, as wine_get_version gives it ("8.0", "10.0"); empty on
// Windows. Asked once.
std::string wine_version();

// The Windows folder %SystemRoot% names in the commands netmend starts.
// Wine sets SystemRoot to its own folder in every process, whatever the
// parent gave; Windows passes on the one netmend was given, the tests'
// own. So under Wine the attrib commands of choices 2 and 3 act on the
// system's hosts file while the moves act in the tests' folder, as they
// do on Windows when windir and SystemRoot differ.
std::string commands_windows_dir();

// Wine enforces no access control lists: a file or folder is made
// unmovable there by Linux's immutable flag, which needs root and Linux's
// shell (Z:\bin\sh); on Windows by entries that deny Everyone (by its
// SID) its deletion (and, for a folder, adding to or deleting from it),
// which an administrator's MoveFileEx respects; clearing them puts the
// security descriptor back exactly as it was read (security.h). False,
// with |why_not|, when that cannot be done here.
bool can_make_unmovable(std::string* why_not);
// Sets (or, with |unmovable| false, clears) that for |path|.
bool make_unmovable(const std::string& path, bool unmovable);

// The lines of |text| (a program's standard error) in which Wine speaks of
// itself: it could not lay out or start a process. Windows writes none.
std::string wines_own_lines(const std::string& text);

// These differences, and those the tests meet without code of their own
// (Wine's MoveFileEx replaces a read-only file, its attrib applies only
// the last of its flags, its cls writes nothing into redirected output),
// are the entries of one table (wine_differences.h), each asked of the
// system by a check that fails once Wine no longer differs.

#endif  // NETMEND_TESTS_WINE_H_
