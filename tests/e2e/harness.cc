#include "harness.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

HANDLE inheritable(HANDLE h) {
  SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

HANDLE open_for(const std::string& path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string environment_block(const std::vector<std::string>& environment) {
  std::string block;
  for (const std::string& entry : environment)
    block += entry + '\0';
  block += '\0';
  return block;
}

HANDLE open_thread(DWORD thread_id) {
  return OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, thread_id);
}

// Moves |thread_id|'s next instruction to |at|, with the trap flag set
// when |step|, so that it stops again after that one instruction.
bool resume_at(DWORD thread_id, void* at, bool step) {
  HANDLE thread = open_thread(thread_id);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  bool ok = thread && GetThreadContext(thread, &context);
#ifdef _WIN64
  context.Rip = DWORD64(at);
#else
  context.Eip = DWORD(at);
#endif
  if (step)
    context.EFlags |= 0x100;
  ok = ok && SetThreadContext(thread, &context);
  if (thread)
    CloseHandle(thread);
  return ok;
}

// Where the call that just entered a function on |thread_id| returns to:
// the word on top of its stack. Null when it cannot be read.
void* return_address(HANDLE process, DWORD thread_id) {
  HANDLE thread = open_thread(thread_id);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  void* at = nullptr;
  if (thread && GetThreadContext(thread, &context)) {
#ifdef _WIN64
    const DWORD64 stack = context.Rsp;
#else
    const DWORD stack = context.Esp;
#endif
    ReadProcessMemory(process, reinterpret_cast<void*>(stack), &at,
                      sizeof at, nullptr);
  }
  if (thread)
    CloseHandle(thread);
  return at;
}

BYTE peek(HANDLE process, void* at) {
  BYTE byte = 0;
  ReadProcessMemory(process, at, &byte, 1, nullptr);
  return byte;
}

void poke(HANDLE process, void* at, BYTE byte) {
  WriteProcessMemory(process, at, &byte, 1, nullptr);
  FlushInstructionCache(process, at, 1);
}

constexpr BYTE kBreakpoint = 0xCC;

// A debugged run's breakpoints: one on MoveFileExA, the one call netmend
// moves files with, and, for a step after the chosen move, one where that
// call returns. The system DLLs lie at the same address in every process
// of one kind, so this program's MoveFileExA is the one netmend calls.
struct MoveWatch {
  HANDLE process;
  const Cut& cut;
  void* move = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "MoveFileExA"));
  BYTE move_byte = 0;   // the instruction byte under its breakpoint
  void* back = nullptr;  // where the chosen call returns, once known
  BYTE back_byte = 0;
  bool armed = false;
  bool stepping = false;  // over the first instruction of MoveFileExA
  bool ended = false;
  int moves = 0;
};

// The test's own step at the chosen point: what the cut asks for instead,
// or the end of the run. True when the run goes on.
bool step_in(MoveWatch& watch) {
  if (watch.cut.instead) {
    watch.cut.instead();
    return true;
  }
  watch.ended = TerminateProcess(watch.process, 99);
  return false;
}

// The breakpoint at MoveFileExA: a move is counted, and unless the run
// ends here, the call goes on by one step without the breakpoint, which
// the single step puts back.
void on_move(MoveWatch& watch, DWORD thread_id) {
  const bool chosen = ++watch.moves == watch.cut.move;
  if (chosen && !watch.cut.after && !step_in(watch))
    return;
  if (chosen && watch.cut.after) {
    watch.back = return_address(watch.process, thread_id);
    watch.back_byte = peek(watch.process, watch.back);
    poke(watch.process, watch.back, kBreakpoint);
  }
  poke(watch.process, watch.move, watch.move_byte);
  watch.stepping = resume_at(thread_id, watch.move, true);
}

// The breakpoint where the chosen call returned.
void on_return(MoveWatch& watch, DWORD thread_id) {
  if (!step_in(watch))
    return;
  poke(watch.process, watch.back, watch.back_byte);
  resume_at(thread_id, watch.back, false);
  watch.back = nullptr;
}

// One exception of the debuggee; how it is to go on.
DWORD on_exception(MoveWatch& watch, const DEBUG_EVENT& event) {
  const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
  if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && watch.stepping) {
    poke(watch.process, watch.move, kBreakpoint);
    watch.stepping = false;
    return DBG_CONTINUE;
  }
  if (record.ExceptionCode != EXCEPTION_BREAKPOINT)
    return DBG_EXCEPTION_NOT_HANDLED;
  if (!watch.armed) {
    // The loader's own breakpoint: the program's imports are in place.
    watch.move_byte = peek(watch.process, watch.move);
    poke(watch.process, watch.move, kBreakpoint);
    watch.armed = true;
  } else if (record.ExceptionAddress == watch.move) {
    on_move(watch, event.dwThreadId);
  } else if (watch.back && record.ExceptionAddress == watch.back) {
    on_return(watch, event.dwThreadId);
  }
  return DBG_CONTINUE;
}

// Debugs |process| until it ends, stepping in at the cut's move (see Cut);
// notes in |outcome| whether the test ended it and how many moves it
// tried.
void debug_moves(HANDLE process, const Cut& cut, Outcome* outcome) {
  MoveWatch watch{process, cut};
  DEBUG_EVENT event;
  while (WaitForDebugEvent(&event, 60 * 1000)) {
    DWORD how = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        how = on_exception(watch, event);
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, how);
    if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      break;
  }
  outcome->cut_short = watch.ended;
  outcome->moves = watch.moves;
}

// Removes |path|, a file or a folder with everything in it.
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

std::string upper(std::string s) {
  for (char& c : s)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The standard handles of a run in |run.dir|: output and errors to files
// there, input from a file there holding |input|, or from a pipe whose
// writing end is |run.feed|.
STARTUPINFOA standard_handles(Running& run, const std::string& input,
                              Input from) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput =
      open_for(run.dir + "\\stdout", GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError =
      open_for(run.dir + "\\stderr", GENERIC_WRITE, CREATE_ALWAYS);
  if (from == Input::kFile) {
    write_file(run.dir + "\\stdin", input);
    startup.hStdInput =
        open_for(run.dir + "\\stdin", GENERIC_READ, OPEN_EXISTING);
  } else {
    CreatePipe(&startup.hStdInput, &run.feed, nullptr, 1 << 16);
    inheritable(startup.hStdInput);
  }
  return startup;
}

// Starts |program| as "netmend.exe", as the test's debuggee when
// |debugged|. A program that is being written (a build in the same
// directory) cannot be started for that moment: error 2 or 126 under
// Wine. A few tries apart ride that out; a program that cannot start at
// all fails them all. Returns the error codes of the failed tries, empty
// once it has started.
std::string create_process(const std::string& program,
                           const std::vector<std::string>& environment,
                           const std::string& cwd, bool debugged,
                           STARTUPINFOA& startup,
                           PROCESS_INFORMATION* process) {
  std::string command_line = "netmend.exe";
  std::string block = environment_block(environment);
  std::string errors;
  const DWORD flags = debugged ? DEBUG_ONLY_THIS_PROCESS : 0;
  for (int tries = 0; tries < 3; ++tries) {
    if (CreateProcessA(program.c_str(), &command_line[0], nullptr, nullptr,
                       TRUE, flags, &block[0], cwd.c_str(), &startup,
                       process)) {
      if (!errors.empty())
        std::fprintf(stderr, "note: %s started on try %d (error codes:%s)\n",
                     program.c_str(), tries + 1, errors.c_str());
      return "";
    }
    errors += " " + std::to_string(GetLastError());
    Sleep(500);
  }
  return errors;
}

}  // namespace

std::string input_name(Input from) {
  switch (from) {
    case Input::kFile:
      return "file";
    case Input::kPipe:
      return "pipe";
    case Input::kOpenPipe:
      break;
  }
  return "open pipe";
}

std::string make_temp_dir() {
  static int count = 0;
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  for (;;) {
    std::string dir = std::string(base) + "netmend-test-" +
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

std::string test_dir() {
  char path[MAX_PATH];
  DWORD size = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, size);
  return dir.substr(0, dir.find_last_of('\\'));
}

std::string own_variable(const char* name) {
  char value[4096];
  DWORD size = GetEnvironmentVariableA(name, value, sizeof value);
  return size < sizeof value ? std::string(value, size) : "";
}

// NETMEND_EXE points the release checks at another copy, a signed one.
std::string netmend_path() {
  const std::string path = own_variable("NETMEND_EXE");
  return path.empty() ? test_dir() + "\\netmend.exe" : path;
}
std::string recorder_path() { return test_dir() + "\\record_cmd.exe"; }
std::string standins_dir() { return test_dir() + "\\standins"; }

std::string windows_dir() {
  char dir[MAX_PATH];
  UINT size = GetWindowsDirectoryA(dir, MAX_PATH);
  return std::string(dir, size);
}

std::string short_path(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD size = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
  return size == 0 || size >= MAX_PATH ? path : std::string(buffer, size);
}

std::vector<std::string> test_environment(const std::string& tool_log) {
  const std::string windows = windows_dir();
  std::vector<std::string> environment = {
      "COMSPEC=" + recorder_path(),
      "PATH=" + standins_dir() + ";" + windows + "\\system32;" + windows,
      "windir=" + windows,
      "SystemRoot=" + windows,
  };
  if (!tool_log.empty())
    environment.push_back("NETMEND_TOOL_LOG=" + tool_log);
  return environment;
}

void set_variable(std::vector<std::string>& environment,
                  const std::string& name, const std::string& value) {
  const std::string key = upper(name) + "=";
  environment.erase(
      std::remove_if(environment.begin(), environment.end(),
                     [&](const std::string& entry) {
                       return upper(entry.substr(0, key.size())) == key;
                     }),
      environment.end());
  if (!value.empty())
    environment.push_back(name + "=" + value);
}

Running start_netmend(const std::string& input, Input from,
                      const std::vector<std::string>& environment,
                      const std::string& program,
                      const std::string& working_dir, bool debugged) {
  Running run;
  run.program = program;
  run.dir = make_temp_dir();
  STARTUPINFOA startup = standard_handles(run, input, from);
  PROCESS_INFORMATION process = {};
  const std::string errors =
      create_process(program, environment,
                     working_dir.empty() ? run.dir : working_dir, debugged,
                     startup, &process);
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!errors.empty()) {
    if (run.feed != INVALID_HANDLE_VALUE)
      CloseHandle(run.feed);
    run.feed = INVALID_HANDLE_VALUE;
    run.failure =
        "<could not start " + program + ": error codes" + errors + ">";
    return run;
  }
  CloseHandle(process.hThread);
  run.process = process.hProcess;
  if (from == Input::kPipe)
    send_and_close(run, input);
  else
    send(run, input);
  return run;
}

std::string output_so_far(const Running& run) {
  return read_file(run.dir + "\\stdout");
}

std::string wait_for_output(const Running& run, const std::string& output) {
  std::string now = output_so_far(run);
  for (int tries = 0; tries < 200 && now != output; ++tries) {
    Sleep(100);
    now = output_so_far(run);
  }
  // Nothing more may follow before the answer comes.
  Sleep(200);
  return output_so_far(run);
}

void send(Running& run, const std::string& input) {
  if (run.feed == INVALID_HANDLE_VALUE)
    return;
  DWORD written;
  WriteFile(run.feed, input.data(), DWORD(input.size()), &written, nullptr);
}

void send_and_close(Running& run, const std::string& input) {
  send(run, input);
  if (run.feed != INVALID_HANDLE_VALUE)
    CloseHandle(run.feed);
  run.feed = INVALID_HANDLE_VALUE;
}

Outcome finish_netmend(Running& run, const Cut& cut) {
  Outcome outcome;
  if (!run.process) {
    outcome.output = run.failure;
    return outcome;
  }
  if (cut.move > 0)
    debug_moves(run.process, cut, &outcome);
  outcome.finished =
      WaitForSingleObject(run.process, 60 * 1000) == WAIT_OBJECT_0;
  if (!outcome.finished)
    TerminateProcess(run.process, 99);
  if (run.feed != INVALID_HANDLE_VALUE)
    CloseHandle(run.feed);
  run.feed = INVALID_HANDLE_VALUE;
  GetExitCodeProcess(run.process, &outcome.status);
  CloseHandle(run.process);
  run.process = nullptr;
  outcome.output = read_file(run.dir + "\\stdout");
  outcome.errors = read_file(run.dir + "\\stderr");
  remove_tree(run.dir);
  // The stand-ins make every tool a test names exist, so the interpreter
  // saying it cannot recognize one means Wine could not start it (it fails
  // now and then to lay out a new process under load). Said here, so that
  // run_e2e.sh runs such a test once more even when it passed.
  const size_t unknown = outcome.output.find("Can't recognize '");
  if (unknown != std::string::npos) {
    const size_t end = outcome.output.find('\r', unknown);
    std::fprintf(stderr, "wine: could not start a step: %s\n",
                 outcome.output.substr(unknown, end - unknown).c_str());
  }
  // Nothing netmend starts writes there; when something does (Wine's own
  // messages about a program it could not start, say), it is the evidence.
  if (!outcome.errors.empty())
    std::fprintf(stderr, "standard error of %s:\n%s\n", run.program.c_str(),
                 outcome.errors.c_str());
  return outcome;
}

Outcome run_netmend(const std::string& input, Input from,
                    const std::vector<std::string>& environment,
                    const std::string& program,
                    const std::string& working_dir, const Cut& cut) {
  Running run = start_netmend(input, from, environment, program, working_dir,
                              cut.move > 0);
  return finish_netmend(run, cut);
}

std::string marker(const std::string& line, const std::string& interpreter) {
  return "[" + short_path(interpreter) + " /d /c " + line + "]\r\n";
}

std::string dos(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n')
      bytes += '\r';
    bytes += c;
  }
  return bytes;
}
