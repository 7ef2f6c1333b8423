// A command interpreter that answers as a German Windows' cmd.exe does
// where Wine's answers otherwise: package_test.sh puts it in the place of
// the system's cmd.exe of a prefix, and the real one in real\cmd.exe
// beside it. It answers "cls" itself (a form feed into redirected output,
// where Wine's writes nothing) and "pause" (its German text in code page
// 850, then one key); every other line goes to the real interpreter, whose
// word for a command it cannot find, and attrib's for a missing file, come
// out in German. Those two are told apart by asking the real interpreter
// what it says for a name no command and no file has, the way the tests
// ask the system (system_words.cc), so that no word of Wine's is written
// in here. Each line it answers itself is logged to C:\netmend-german.log,
// so that package_test.sh sees that it stood in.
#include <windows.h>

#include "system/process_start-win32.h"

#include <cctype>
#include <string>

namespace {

const char kNoSuchName[] = "netmend-no-such-name";

std::string own_dir() {
  char path[MAX_PATH];
  const std::string own(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return own.substr(0, own.find_last_of('\\'));
}

std::string real_interpreter() { return own_dir() + "\\real\\cmd.exe"; }

std::string lower(std::string s) {
  for (char& c : s)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t start = s.find_first_not_of(" \t");
  if (start == std::string::npos)
    return "";
  return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// The command line after the program's name, which may be quoted.
std::string arguments(const std::string& line) {
  bool quoted = false;
  size_t at = 0;
  while (at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'))) {
    if (line[at] == '"')
      quoted = !quoted;
    ++at;
  }
  return line.substr(at);
}

// The line after "/c", as the interpreter takes it; empty without one.
std::string line_to_run(const std::string& arguments) {
  const size_t at = lower(arguments).find("/c ");
  return at == std::string::npos ? "" : trimmed(arguments.substr(at + 3));
}

void write_all(HANDLE handle, const std::string& bytes) {
  DWORD written;
  WriteFile(handle, bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

void log_answer(const std::string& line) {
  HANDLE log = CreateFileA("C:\\netmend-german.log", FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  write_all(log, line + "\r\n");
  CloseHandle(log);
}

bool is_console(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// One key: a key pressed at the console, or one byte of redirected input.
void read_one_key() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!is_console(in)) {
    char byte;
    DWORD got;
    ReadFile(in, &byte, 1, &got, nullptr);
    return;
  }
  INPUT_RECORD record;
  DWORD got;
  while (ReadConsoleInputA(in, &record, 1, &got) && got == 1)
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
      return;
}

// A pipe from the real interpreter's output, read to its end on a thread
// of its own: collected whole, or passed on a line at a time through
// |pass| into |to|.
struct Reader {
  HANDLE pipe = nullptr;
  std::string collected;
  std::string (*pass)(const std::string& line) = nullptr;
  HANDLE to = nullptr;
};

DWORD WINAPI read_to_end(void* argument) {
  Reader& reader = *static_cast<Reader*>(argument);
  char chunk[4096];
  DWORD got;
  while (ReadFile(reader.pipe, chunk, sizeof chunk, &got, nullptr) &&
         got > 0) {
    reader.collected.append(chunk, got);
    if (!reader.pass)
      continue;
    const size_t end = reader.collected.rfind('\n');
    if (end == std::string::npos)
      continue;
    write_all(reader.to, reader.pass(reader.collected.substr(0, end + 1)));
    reader.collected.erase(0, end + 1);
  }
  if (reader.pass && !reader.collected.empty())
    write_all(reader.to, reader.pass(reader.collected));
  return 0;
}

// Runs the real interpreter with |arguments|, each of its outputs for
// which |readers| has a reader into a pipe of that reader's, the others
// into this program's own; returns its status once the readers are done
// (or, should a program it started still hold a pipe, after 10 s).
DWORD run_real(const std::string& arguments, Reader* readers[2]) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE writes[2] = {GetStdHandle(STD_OUTPUT_HANDLE),
                      GetStdHandle(STD_ERROR_HANDLE)};
  for (int i = 0; i < 2; ++i) {
    if (!readers[i])
      continue;
    CreatePipe(&readers[i]->pipe, &writes[i], &inherit, 0);
    SetHandleInformation(readers[i]->pipe, HANDLE_FLAG_INHERIT, 0);
  }
  const std::string real = real_interpreter();
  ProcessStart start;
  start.program = real.c_str();
  start.command_line = "cmd.exe" + arguments;
  start.input = GetStdHandle(STD_INPUT_HANDLE);
  start.output = writes[0];
  start.error = writes[1];
  PROCESS_INFORMATION process;
  const bool started = start_process(start, &process);
  HANDLE threads[2];
  DWORD count = 0;
  for (int i = 0; i < 2; ++i) {
    if (!readers[i])
      continue;
    CloseHandle(writes[i]);
    threads[count++] =
        CreateThread(nullptr, 0, read_to_end, readers[i], 0, nullptr);
  }
  DWORD status = 9009;
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (count > 0)
    WaitForMultipleObjects(count, threads, TRUE, 10 * 1000);
  return status;
}

// What the real interpreter writes, both outputs together, for |line|.
std::string real_says(const std::string& line) {
  Reader out, err;
  Reader* readers[2] = {&out, &err};
  run_real(" /d /c " + line, readers);
  return out.collected + err.collected;
}

// How the real interpreter words |said| of a name: the text before the
// name and after it on its line, asked with kNoSuchName in its place.
struct Word {
  std::string before, after;
};
Word word_around_name(const std::string& said) {
  const size_t at = said.find(kNoSuchName);
  if (at == std::string::npos)
    return {};
  const size_t start = said.rfind('\n', at) + 1;  // npos + 1 is 0
  const size_t end = said.find_first_of("\r\n", at);
  const size_t after = at + sizeof kNoSuchName - 1;
  return {said.substr(start, at - start), said.substr(after, end - after)};
}

// Each line of |said| that the real interpreter's |word| makes of some
// name, made by |german| of that name instead.
std::string translated(const std::string& said, const Word& word,
                       std::string (*german)(const std::string& name)) {
  if (word.before.empty() && word.after.empty())
    return said;
  std::string result;
  for (size_t at = 0; at < said.size();) {
    size_t end = said.find('\n', at);
    end = end == std::string::npos ? said.size() : end + 1;
    std::string line = said.substr(at, end - at);
    std::string text = line.substr(0, line.find_first_of("\r\n"));
    if (text.size() >= word.before.size() + word.after.size() &&
        text.compare(0, word.before.size(), word.before) == 0 &&
        text.compare(text.size() - word.after.size(), word.after.size(),
                     word.after) == 0) {
      const std::string name =
          text.substr(word.before.size(),
                      text.size() - word.before.size() - word.after.size());
      line = german(name) + line.substr(text.size());
    }
    result += line;
    at = end;
  }
  return result;
}

std::string german_unknown_command(const std::string& name) {
  // Windows names only the command, not its arguments.
  const std::string command = name.substr(0, name.find(' '));
  return "Der Befehl \"" + command +
         "\" ist entweder falsch geschrieben oder\r\n"
         "konnte nicht gefunden werden.";
}

std::string german_file_not_found(const std::string& name) {
  return "Datei nicht gefunden - " + name;
}

const Word& unknown_command_word() {
  static const Word word = [] {
    return word_around_name(real_says(kNoSuchName));
  }();
  return word;
}

const Word& missing_file_word() {
  static const Word word = [] {
    char dir[MAX_PATH];
    const std::string missing =
        std::string(dir, GetTempPathA(MAX_PATH, dir)) + kNoSuchName;
    Word found = word_around_name(real_says("attrib " + missing));
    // The name stands for the whole path.
    const std::string lead = missing.substr(0, missing.size() -
                                                   (sizeof kNoSuchName - 1));
    if (found.before.size() >= lead.size() &&
        found.before.compare(found.before.size() - lead.size(), lead.size(),
                             lead) == 0)
      found.before.resize(found.before.size() - lead.size());
    return found;
  }();
  return word;
}

}  // namespace

int main() {
  const std::string args = arguments(GetCommandLineA());
  const std::string line = line_to_run(args);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::string command = lower(line);
  if (command == "cls" && !is_console(out)) {
    log_answer(line);
    write_all(out, "\f");
    return 0;
  }
  if (command == "pause") {
    log_answer(line);
    write_all(out, "Dr\x81" "cken Sie eine beliebige Taste . . . ");
    read_one_key();
    write_all(out, "\r\n");
    return 0;
  }
  // attrib's word comes out whole, once attrib has ended; the real
  // interpreter's errors a line at a time, as they come.
  const bool attrib = command.compare(0, 7, "attrib ") == 0;
  Reader said, errors;
  errors.pass = [](const std::string& text) {
    return translated(text, unknown_command_word(), german_unknown_command);
  };
  errors.to = GetStdHandle(STD_ERROR_HANDLE);
  Reader* readers[2] = {attrib ? &said : nullptr, &errors};
  const DWORD status = run_real(args, readers);
  if (attrib)
    write_all(out, translated(said.collected, missing_file_word(),
                              german_file_not_found));
  return int(status);
}
