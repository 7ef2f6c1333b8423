#include "harness/temp_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "harness/security.h"

namespace {

// The folders the tests make may hold names that the ANSI code page cannot
// spell (a copy of the tests in a folder with a letter outside it, say),
// which the ANSI calls can neither list nor remove: the wide ones can.
void remove_wide_tree(const std::wstring& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (DeleteFileW(path.c_str()))
    return;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..")
        remove_wide_tree(path + L"\\" + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

void remove_tree(const std::string& path) {
  const int size = MultiByteToWideChar(CP_ACP, 0, path.c_str(),
                                       int(path.size()), nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), int(path.size()), &wide[0],
                      size);
  remove_wide_tree(wide);
}

namespace {

// Removes |dir| with everything in it; false when it stayed.
bool removed(const std::string& dir) {
  remove_tree(dir);
  return GetFileAttributesA(dir.c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Every folder make_temp_dir() made, removed when the test program ends.
struct TempDirs {
  std::vector<std::string> made;
  ~TempDirs() { remove(); }
  // True when all went; those that stay are kept to be tried again.
  bool remove() {
    std::vector<std::string> left;
    for (const std::string& dir : made)
      if (!removed(dir))
        left.push_back(dir);
    made.swap(left);
    return made.empty();
  }
};
TempDirs& temp_dirs() {
  static TempDirs dirs;
  return dirs;
}

}  // namespace

bool remove_temp_dirs() { return temp_dirs().remove(); }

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

namespace {

// The id in a folder's name netmend-test-<id>-<n>.
DWORD id_in(const std::string& name) {
  return std::strtoul(name.c_str() + sizeof "netmend-test-" - 1, nullptr, 10);
}

// True when the process |id| runs and is not this one: the folder may be
// its. One that this program made is kept; one under this program's id
// that it did not make is an earlier program's, whose id came again.
bool its_maker_may_run(DWORD id) {
  if (id == GetCurrentProcessId())
    return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (!process)
    return false;
  const bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return runs;
}

// Takes the deny entries off |path| and everything under it, the folder
// first, so that all of it can go.
void clear_denials(const std::string& path) {
  remove_denials(path);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..")
      clear_denials(path + "\\" + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// The netmend-test-* folders in |temp| (a folder's path ending in a
// backslash) that no running test program made.
void remove_folders_left_in(const std::string& temp) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((temp + "netmend-test-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::string> left;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        !made_by_this_program(temp + found.cFileName) &&
        !its_maker_may_run(id_in(found.cFileName)))
      left.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::string gone, stayed;
  for (const std::string& name : left) {
    const std::string path = temp + name;
    clear_denials(path);
    std::string& list = removed(path) ? gone : stayed;
    list += (list.empty() ? "" : " ") + name;
  }
  if (!gone.empty())
    std::printf("netmend-tests: removed what an earlier run left in %s: %s\n",
                temp.c_str(), gone.c_str());
  if (!stayed.empty())
    std::printf("netmend-tests: could not remove what an earlier run left "
                "in %s: %s\n",
                temp.c_str(), stayed.c_str());
}

}  // namespace

void remove_folders_earlier_runs_left() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  remove_folders_left_in(temp);
  char windows[MAX_PATH];
  if (GetSystemWindowsDirectoryA(windows, MAX_PATH) >= 3)
    remove_folders_left_in(std::string(windows, 3));
}
