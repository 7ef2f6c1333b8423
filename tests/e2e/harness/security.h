// A file's or folder's security descriptor, read and put back exactly as
// it was, and the entries that deny Everyone deleting it.
#ifndef NETMEND_TESTS_SECURITY_H_
#define NETMEND_TESTS_SECURITY_H_

#include <string>

// The security descriptor of |path| (owner, group and access list), in
// the self-relative form Windows hands out, as bytes; empty when it
// cannot be read.
std::string read_security(const std::string& path);

// Makes |path|'s security descriptor |descriptor| again, as read_security()
// gave it: the access list exactly as it was (SetFileSecurity, which
// passes on no inherited entries), and the owner and group where they
// changed. True when reading it back gives those bytes.
bool put_back_security(const std::string& path, const std::string& descriptor);

// Windows' way of making |path| unmovable: an entry that denies Everyone
// (named by its well-known SID, S-1-1-0, which every language of Windows
// knows; its name there may be "Jeder") |rights| on it, before the entries
// that allow. The first call for a path keeps its descriptor as read; the
// clearing call that matches the last one puts exactly that back.
bool deny_everyone(const std::string& path, unsigned long rights, bool on);

// |descriptor| with an entry that denies Everyone |rights| before all of
// its access list, and with none that denies Everyone anything: the
// descriptors deny_everyone() and remove_denials() give a path. Empty
// when |descriptor| has no access list (one that lets everyone do
// anything, which a single denying entry would turn into one that lets
// no one do anything).
std::string with_denial(const std::string& descriptor, unsigned long rights);
std::string without_denials(const std::string& descriptor);

// Removes every entry that denies Everyone anything from |path|'s access
// list, as a folder an earlier run left is cleared before it is removed.
bool remove_denials(const std::string& path);

#endif  // NETMEND_TESTS_SECURITY_H_
