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

// Whether the open |file|, |size| bytes long, holds |text| and nothing
// more. A file that cannot be read is not known to.
bool holds(HANDLE file, uint64_t size, std::string_view text) {
  if (size != text.size())
    return false;
  std::string content(text.size() + 1, '\0');
  DWORD read = 0;
  return ReadFile(file, &content[0], DWORD(content.size()), &read,
                  nullptr) &&
         std::string_view(content.data(), read) == text;
}

}  // namespace

EmptyFileLook write_into_empty_file(const std::string& path,
                                    std::string_view text) {
  // Read sharing only: nobody else writes it between the look and the
  // write.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {EmptyFileWrite::kNotOpened, GetLastError()};
  EmptyFileLook look = {EmptyFileWrite::kNotEmpty, 0};
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  const uint64_t size = (uint64_t(high) << 32) | low;
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
    look = {EmptyFileWrite::kNotOpened, GetLastError()};
  else if (size == 0)
    look.result = write_all(file, text) ? EmptyFileWrite::kWritten
                                        : EmptyFileWrite::kFailed;
  else if (holds(file, size, text))
    look.result = EmptyFileWrite::kHoldsText;
  if (!CloseHandle(file) && look.result == EmptyFileWrite::kWritten)
    look.result = EmptyFileWrite::kFailed;
  return look;
}

void sleep_ms(unsigned ms) { Sleep(ms); }
