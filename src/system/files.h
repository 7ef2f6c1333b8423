// The file system calls the hosts store and the interpreter's lookup are
// built on. The calls are the system's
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

// One DeleteFile of |path|, no more: 0 when it is gone, else the system's
// error number.
unsigned long remove_file_once(const std::string& path);

// Creates the file |path|, which must not exist yet, writes |text| into it
// onto the disk and closes it. True when all of |text| was written.
bool create_new_file(const std::string& path, std::string_view text);

// What one open of an existing file showed of its content.
enum class Content {
  kEmpty,   // nothing
  kText,    // the text asked about, and nothing more
  kOther,   // anything else
  kUnseen,  // it could not be opened or read: nothing is known
};
struct FileLook {
  Content content = Content::kUnseen;
  unsigned long error = 0;  // the system's error number when kUnseen
  bool filled = false;      // an empty file took the text whole
};

// Opens the existing file |path| for reading, and for writing too when
// |fill_if_empty|, with no other program writing it meanwhile; asks the
// open file its size and, when it is as long as |text|, its bytes. With
// |fill_if_empty| an empty file gets |text|. One open: what it finds is
// what the file held.
FileLook look_into_file(const std::string& path, std::string_view text,
                        bool fill_if_empty);

// Waits |ms| milliseconds.
void sleep_ms(unsigned ms);

#endif  // NETMEND_SYSTEM_FILES_H_
