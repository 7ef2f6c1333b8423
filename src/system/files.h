// The file system calls the hosts store is built on, and the one question
// about a name that the procedures ask. The calls are the system's
// (files-win32.cc); the decisions over them are portable (hosts_store.cc).
#ifndef NETMEND_SYSTEM_FILES_H_
#define NETMEND_SYSTEM_FILES_H_

#include <cstdint>
#include <string>
#include <string_view>

// What the system says of a name, without opening what it names: a file
// that another program holds is there all the same.
struct NameAttributes {
  bool taken = false;      // a file or a folder has the name
  bool folder = false;
  bool read_only = false;
  uint64_t size = 0;       // of a file
};
NameAttributes name_attributes(const std::string& path);

// True when a file (not a folder) has the name |path|, whether or not it
// can be opened.
bool file_exists(const std::string& path);

// The system's error numbers that a move is told apart by, and the flags
// it takes: those of MoveFileEx, the same numbers on every Windows.
constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorSharingViolation = 32;
constexpr unsigned long kErrorLockViolation = 33;
constexpr unsigned kMoveReplaceExisting = 0x1;
constexpr unsigned kMoveWriteThrough = 0x8;

// One MoveFileEx of |from| to |to| with |flags|, no more: 0 when the file
// moved, else the system's error number.
unsigned long move_file_once(const std::string& from, const std::string& to,
                             unsigned flags);

// Creates the file |path|, which must not exist yet, writes |text| into it
// onto the disk and closes it. True when all of |text| was written.
bool create_new_file(const std::string& path, std::string_view text);

// What write_into_empty_file() found and did.
enum class EmptyFileWrite {
  kWritten,    // it was empty and holds |text| now
  kHoldsText,  // it held |text| and nothing more: left as it was
  kNotEmpty,   // it holds something else, or could not be read: left as it was
  kNotOpened,  // it could not be opened: nothing is known
  kFailed,     // it was empty, and |text| could not be written whole
};
struct EmptyFileLook {
  EmptyFileWrite result;
  unsigned long open_error;  // the system's error number when kNotOpened
};

// Opens the existing file |path| for reading and writing, with no other
// program writing it meanwhile, asks the open file its size and, when it
// is as long as |text|, its content; writes |text| into it only when it is
// empty. One open: what it finds is what the file held.
EmptyFileLook write_into_empty_file(const std::string& path,
                                    std::string_view text);

// Waits |ms| milliseconds.
void sleep_ms(unsigned ms);

#endif  // NETMEND_SYSTEM_FILES_H_
