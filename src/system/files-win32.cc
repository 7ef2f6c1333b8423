#include "system/files.h"

#include <windows.h>

static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED &&
              kErrorSharingViolation == ERROR_SHARING_VIOLATION &&
              kErrorLockViolation == ERROR_LOCK_VIOLATION);
static_assert(kMoveReplaceExisting == MOVEFILE_REPLACE_EXISTING &&
              kMoveWriteThrough == MOVEFILE_WRITE_THROUGH);

NameAttributes name_attributes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  NameAttributes name;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return name;
  name.taken = true;
  name.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  name.read_only = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  name.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return name;
}

unsigned long move_file_once(const std::string& from, const std::string& to,
                             unsigned flags) {
  if (MoveFileExA(from.c_str(), to.c_str(), flags))
    return 0;
  return GetLastError();
}

unsigned long remove_file_once(const std::string& path) {
  if (DeleteFileA(path.c_str()))
    return 0;
  return GetLastError();
}

namespace {

bool write_all(HANDLE file, std::string_view text) {
  DWORD written = 0;
  return WriteFile(file, text.data(), DWORD(text.size()), &written,
                   nullptr) &&
         written == text.size();
}

}  // namespace

bool create_new_file(const std::string& path, std::string_view text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                            nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const bool written = write_all(file, text);
  return CloseHandle(file) && written;
}

namespace {

// What the open |file| holds, asked of its size and, when it is as long
// as |text|, of its bytes: a file of that size may hold anything else.
FileLook look_into(HANDLE file, std::string_view text) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
    return {Content::kUnseen, GetLastError()};
  const uint64_t size = (uint64_t(high) << 32) | low;
  if (size == 0)
    return {Content::kEmpty};
  if (size != text.size())
    return {Content::kOther};
  std::string bytes(text.size() + 1, '\0');
  DWORD read = 0;
  if (!ReadFile(file, &bytes[0], DWORD(bytes.size()), &read, nullptr))
    return {Content::kUnseen, GetLastError()};
  return {std::string_view(bytes.data(), read) == text ? Content::kText
                                                       : Content::kOther};
}

}  // namespace

FileLook look_into_file(const std::string& path, std::string_view text,
                        bool fill_if_empty) {
  // Read sharing only: nobody else writes it between the look and the
  // write.
  const DWORD access = GENERIC_READ | (fill_if_empty ? GENERIC_WRITE : 0);
  HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {Content::kUnseen, GetLastError()};
  FileLook look = look_into(file, text);
  if (look.content == Content::kEmpty && fill_if_empty)
    look.filled = write_all(file, text);
  if (!CloseHandle(file))
    look.filled = false;
  return look;
}

void sleep_ms(unsigned ms) { Sleep(ms); }
