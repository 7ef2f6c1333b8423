#include "harness/system_words.h"

#include <windows.h>

#include "system/process_start-win32.h"

#include "harness/temp_files.h"
#include "harness/test_environment.h"

namespace {

// The system's interpreter, the one the recorder hands each line to.
std::string system_cmd() {
  char dir[MAX_PATH];
  const UINT size = GetSystemDirectoryA(dir, MAX_PATH);
  return std::string(dir, size) + "\\cmd.exe";
}

// The folder netmend starts its commands in.
std::string system_windows_folder() {
  char dir[MAX_PATH];
  const UINT size = GetSystemWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir, size);
}

// What the system's interpreter writes to standard output and to standard
// error for "/d /c |line|", run as netmend runs its commands: each into a
// file, a key (one byte) on standard input, in the system's Windows folder.
struct Said {
  std::string output, errors;
};
Said interpreter_says(const std::string& line) {
  const std::string dir = make_temp_dir();
  write_file(dir + "\\stdin", "a");
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const auto open = [&](const char* name, DWORD access, DWORD creation) {
    return CreateFileA((dir + name).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  const std::string cmd = system_cmd();
  const std::string folder = system_windows_folder();
  ProcessStart start;
  start.program = cmd.c_str();
  start.command_line = "cmd.exe /d /c " + line;
  start.directory = folder.c_str();
  start.input = open("\\stdin", GENERIC_READ, OPEN_EXISTING);
  start.output = open("\\stdout", GENERIC_WRITE, CREATE_ALWAYS);
  start.error = open("\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION process;
  if (start_process(start, &process)) {
    WaitForSingleObject(process.hProcess, 30 * 1000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(start.input);
  CloseHandle(start.output);
  CloseHandle(start.error);
  return {read_file(dir + "\\stdout"), read_file(dir + "\\stderr")};
}

// A name no file has, in a folder of the tests' own, without blanks: it
// goes to attrib unquoted, as netmend's hosts file does.
std::string missing_path() {
  return blank_free_dir() + "\\missing";
}

}  // namespace

const std::string& cls_text() {
  static const std::string text = interpreter_says("cls").output;
  return text;
}

const std::string& pause_text() {
  static const std::string text = interpreter_says("pause").output;
  return text;
}

std::string attrib_finds_no_file(const std::string& path) {
  static const std::string missing = missing_path();
  static const std::string said =
      interpreter_says("attrib -H -R " + missing).output;
  const size_t at = said.find(missing);
  if (at == std::string::npos)
    return said;
  return said.substr(0, at) + path + said.substr(at + missing.size());
}

const std::string& cannot_start_word() {
  static const std::string word = [] {
    const std::string name = "netmend-no-such-tool";
    const Said answer = interpreter_says(name);
    const std::string said = answer.output + answer.errors;
    const size_t at = said.find(name);
    if (at == std::string::npos)
      return said.substr(0, said.find('\r'));
    const std::string before = said.substr(0, at);
    const size_t line_end = said.find_first_of("\r\n", at);
    const std::string after =
        said.substr(at + name.size(), line_end - at - name.size());
    const size_t line_start = before.find_last_of('\n');
    const std::string lead =
        line_start == std::string::npos ? before : before.substr(line_start + 1);
    return after.size() > lead.size() ? after : lead;
  }();
  return word;
}

StartFailure start_failure(const std::string& program) {
  ProcessStart start;
  start.program = program.c_str();
  start.command_line = program;
  start.flags = CREATE_SUSPENDED;
  PROCESS_INFORMATION process;
  if (start_process(start, &process)) {
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {0, ""};
  }
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words;
  UINT code_page = GetConsoleOutputCP();
  if (code_page == 0)
    code_page = CP_OEMCP;
  if (length != 0) {
    const int size = WideCharToMultiByte(code_page, 0, text, int(length),
                                         nullptr, 0, nullptr, nullptr);
    words.resize(size > 0 ? size : 0);
    if (size > 0)
      WideCharToMultiByte(code_page, 0, text, int(length), &words[0], size,
                          nullptr, nullptr);
  }
  LocalFree(text);
  return {error, words};
}
