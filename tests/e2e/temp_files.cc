#include "temp_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

void remove_tree(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileA(path.c_str()))
    return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..")
        remove_tree(path + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

namespace {

// Every folder make_temp_dir() made, removed when the test program ends.
struct TempDirs {
  std::vector<std::string> made;
  ~TempDirs() {
    for (const std::string& dir : made)
      remove_tree(dir);
  }
};
TempDirs& temp_dirs() {
  static TempDirs dirs;
  return dirs;
}

}  // namespace

bool made_by_this_program(const std::string& path) {
  const std::vector<std::string>& made = temp_dirs().made;
  return std::find(made.begin(), made.end(), path) != made.end();
}

std::string make_temp_dir(const std::string& base) {
  static int count = 0;
  char temp[MAX_PATH];
  const std::string in =
      base.empty() ? std::string(temp, GetTempPathA(MAX_PATH, temp))
                   : base + "\\";
  for (;;) {
    std::string dir = in + "netmend-test-" +
                      std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(++count);
    if (CreateDirectoryA(dir.c_str(), nullptr)) {
      temp_dirs().made.push_back(dir);
      return dir;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
      std::fprintf(stderr, "could not make the folder %s: error %lu\n",
                   dir.c_str(), error);
      std::abort();
    }
  }
}

std::string read_file(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return "<missing>";
  std::string bytes;
  char chunk[4096];
  DWORD got;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

void write_file(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "could not create " << path << ": error "
                  << GetLastError();
    return;
  }
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written,
                 nullptr) ||
      written != bytes.size())
    ADD_FAILURE() << "could not write " << path << ": error "
                  << GetLastError();
  CloseHandle(file);
}

RunFiles open_run_files(const std::string& dir) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  write_file(dir + "\\stdin", "");
  return {CreateFileA((dir + "\\stdin").c_str(), GENERIC_READ,
                      FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr),
          CreateFileA((dir + "\\stdout").c_str(), GENERIC_WRITE,
                      FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr)};
}
