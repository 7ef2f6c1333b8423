#include "harness/wine/wine.h"

#include <windows.h>

#include "system/process_start-win32.h"
#include "harness/harness.h"
#include "harness/security.h"
#include "harness/wine/wine_differences.h"

namespace {

// The Linux name of the file |path|; empty when there is none.
std::string unix_name(const std::string& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"),
                     "wine_get_unix_file_name")));
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  char* name = convert ? convert(wide) : nullptr;
  if (!name)
    return "";
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

const char kUnixShell[] = "Z:\\bin\\sh";

// Runs |command| through Linux's sh and waits for it, for 10 seconds at
// most; false when it did not end by then. Wine starts a Linux program but
// cannot wait for it: the shell touches a file when the command is done.
bool run_unix_shell(const std::string& command) {
  const std::string done = make_temp_dir() + "\\done";
  std::string line = std::string(kUnixShell) + " -c \"" + command +
                     "; touch '" + unix_name(done) + "'\"";
  ProcessStart start;
  start.command_line = line;
  PROCESS_INFORMATION process;
  if (!start_process(start, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Wine's start of a Linux program closes the handle of the starting
  // thread's debug object (what this thread debugs netmend through) and
  // leaves its value in place: the next debugged start then fails with
  // error 6, or debugs through whatever handle took that value. The
  // thread takes a new one at its next debugged start.
  using SetDebugObject = void(WINAPI*)(HANDLE);
  const auto set_debug_object = reinterpret_cast<SetDebugObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                             "DbgUiSetThreadDebugObject")));
  if (set_debug_object)
    set_debug_object(nullptr);
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES)
      return true;
    Sleep(50);
  }
  return false;
}

std::string folder_of(const std::string& path) {
  return path.substr(0, path.find_last_of('\\'));
}

}  // namespace

bool is_wine() {
  static const bool wine =
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") !=
      nullptr;
  return wine;
}

std::string wine_version() {
  static const std::string version = [] {
    using Version = const char*(CDECL*)();
    const auto get = reinterpret_cast<Version>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
    const char* text = get ? get() : nullptr;
    return std::string(text ? text : "");
  }();
  return version;
}

std::string commands_windows_dir() {
  return wine_differs(kSystemRootForced) ? system_windows_dir()
                                         : windows_dir();
}

bool can_make_unmovable(std::string* why_not) {
  if (!wine_differs(kNoAccessLists))
    return true;
  if (GetFileAttributesA(kUnixShell) == INVALID_FILE_ATTRIBUTES) {
    *why_not = "Wine enforces no access list, and " NETMEND_UNMOVABLE_REASON;
  } else if (own_variable("NETMEND_UNIX_ROOT") != "1") {
    *why_not = "Wine enforces no access list, and the system it runs on "
               "marks one (chattr +i) only for root";
  } else {
    return true;
  }
  return false;
}

bool make_unmovable(const std::string& path, bool unmovable) {
  if (wine_differs(kNoAccessLists))
    return run_unix_shell(std::string("chattr ") + (unmovable ? "+i" : "-i") +
                          " '" + unix_name(path) + "'");
  // A file goes when its folder lets anyone delete what it holds, whatever
  // the file says: the folder denies that too, which keeps only the files
  // that deny their own deletion. An unmovable folder takes no new name.
  if (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
    return deny_everyone(path,
                         DELETE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY |
                             FILE_DELETE_CHILD,
                         unmovable);
  const bool file = deny_everyone(path, DELETE, unmovable);
  const bool folder =
      deny_everyone(folder_of(path), FILE_DELETE_CHILD, unmovable);
  return file && folder;
}

std::string wines_own_lines(const std::string& text) {
  std::string lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (line.compare(0, 6, "wine: ") == 0 ||
        line.find("preloader: ") != std::string::npos)
      lines += line;
    at = end;
  }
  if (!lines.empty() && lines.back() != '\n')
    lines += '\n';
  return lines;
}
