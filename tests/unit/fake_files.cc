#include "fake_files.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "system/files.h"
#include "hosts/hosts_store.h"

namespace {

constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorAlreadyExists = 183;

FakeFiles etc_;

// One call of the program's: the program may be ended before it.
void call() {
  ++etc_.calls;
  if (etc_.cut_before == etc_.calls)
    throw FakeCut{};
}

bool is_immovable(const std::string& path) {
  return std::count(etc_.immovable.begin(), etc_.immovable.end(), path) > 0;
}

// Whether another program holds |path| now; each move or open that
// touches it uses up one of its held calls.
bool is_held(const std::string& path) {
  const auto it = etc_.held.find(path);
  return it != etc_.held.end() && it->second != 0;
}

// Held for good by a program that shares deletion: it can be moved.
bool is_held_sharing_delete(const std::string& path) {
  return std::count(etc_.held_sharing_delete.begin(),
                    etc_.held_sharing_delete.end(), path) > 0;
}

bool is_held_now(const std::string& path) {
  if (!is_held(path))
    return false;
  int& moves = etc_.held[path];
  if (moves > 0)
    --moves;
  return true;
}

const FakeFile* find(const std::string& path) {
  const auto it = etc_.files.find(path);
  return it == etc_.files.end() ? nullptr : &it->second;
}

unsigned long move_error(const std::string& from, const std::string& to,
                         unsigned flags) {
  const bool from_held = is_held_now(from);
  // No file open in another program is replaced, whatever it shares.
  const bool to_held = is_held_now(to) || is_held_sharing_delete(to);
  const FakeFile* source = find(from);
  if (!source)
    return kErrorFileNotFound;
  if (is_immovable(from) || is_immovable(to))
    return kErrorAccessDenied;
  if (from_held)
    return kErrorSharingViolation;
  const FakeFile* target = find(to);
  if (!target)
    return etc_.folder_unwritable ? kErrorAccessDenied : 0;
  if (!(flags & kMoveReplaceExisting))
    return kErrorAlreadyExists;
  // Windows replaces no folder, no read-only file and no open file.
  if (target->folder || target->read_only || to_held)
    return kErrorAccessDenied;
  return 0;
}

}  // namespace

FakeFiles& fake_files() { return etc_; }
void fake_files_reset() { etc_ = FakeFiles(); }

NameAttributes name_attributes(const std::string& path) {
  call();
  NameAttributes name;
  if (const FakeFile* file = find(path)) {
    name.taken = true;
    name.folder = file->folder;
    name.read_only = file->read_only;
    name.size = file->content.size();
  }
  return name;
}

namespace {

// Another program's write into the hosts file after the program's look.
void write_after_look() {
  if (!etc_.write_pending)
    return;
  etc_.write_pending = false;
  const FakeFile* hosts = find(kHostsFile);
  if (hosts && (hosts->folder || (!hosts->content.empty() &&
                                  hosts->content != kDefaultHosts)))
    return;
  etc_.made_hosts = !hosts;
  etc_.files[kHostsFile].content = *etc_.written_after_look;
  etc_.written_after_look.reset();
  etc_.written = true;
}

}  // namespace

unsigned long move_file_once(const std::string& from, const std::string& to,
                             unsigned flags) {
  call();
  write_after_look();
  if (etc_.appears_before_move) {
    etc_.files[etc_.appears_before_move->first] =
        etc_.appears_before_move->second;
    etc_.appears_before_move.reset();
  }
  const unsigned long error = move_error(from, to, flags);
  etc_.moves.push_back({from, to, flags, error});
  if (error == 0) {
    FakeFile moved = etc_.files[from];
    etc_.files.erase(from);
    etc_.files[to] = moved;
    std::replace(etc_.held_sharing_delete.begin(),
                 etc_.held_sharing_delete.end(), from, to);
  }
  return error;
}

unsigned long remove_file_once(const std::string& path) {
  call();
  const bool held = is_held_now(path);
  const FakeFile* file = find(path);
  if (!file)
    return kErrorFileNotFound;
  if (file->folder || file->read_only || is_immovable(path) ||
      etc_.folder_unwritable)
    return kErrorAccessDenied;
  if (held)
    return kErrorSharingViolation;
  etc_.files.erase(path);
  etc_.removed.push_back(path);
  return 0;
}

bool create_new_file(const std::string& path, std::string_view text) {
  call();
  if (find(path) || etc_.folder_unwritable || is_immovable(path))
    return false;
  etc_.files[path] = FakeFile();
  call();  // the write, apart from the create
  if (etc_.write_fails)
    return false;
  etc_.files[path].content = std::string(text);
  return true;
}

namespace {

// Why an open of the existing file |path| fails, or 0; it uses up one of
// the file's held calls. A holder that shares deletion lets the file be
// moved, never opened.
unsigned long open_error(const std::string& path, bool for_writing) {
  if (!etc_.gone_before_open.empty()) {
    etc_.files.erase(etc_.gone_before_open);
    etc_.gone_before_open.clear();
  }
  const bool held = is_held_now(path) || is_held_sharing_delete(path);
  const FakeFile* file = find(path);
  if (!file)
    return kErrorFileNotFound;
  if (file->folder || (for_writing && (file->read_only || is_immovable(path))))
    return kErrorAccessDenied;
  return held ? kErrorSharingViolation : 0;
}

}  // namespace

FileLook look_into_file(const std::string& path, std::string_view text,
                        bool fill_if_empty) {
  call();
  const unsigned long error = open_error(path, fill_if_empty);
  etc_.opens.push_back(error);
  if (!fill_if_empty && etc_.written_after_look)
    etc_.write_pending = true;
  if (error != 0)
    return {Content::kUnseen, error};
  FakeFile& file = etc_.files[path];
  if (file.content == text)
    return {Content::kText};
  if (!file.content.empty())
    return {Content::kOther};
  FileLook look = {Content::kEmpty};
  if (fill_if_empty && !etc_.write_fails) {
    file.content = std::string(text);
    look.filled = true;
  }
  return look;
}

void sleep_ms(unsigned ms) { etc_.sleeps.push_back(ms); }

// Each flag in turn; without /d attrib passes a folder over.
void fake_files_apply_attrib(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> args;
  for (std::string word; words >> word;)
    args.push_back(word);
  if (args.size() < 2 || args.front() != "attrib" ||
      args.back() != kHostsForCommands)
    return;
  const auto it = etc_.files.find(kHostsFile);
  if (it == etc_.files.end() || it->second.folder || is_immovable(kHostsFile))
    return;
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag.size() != 2 || (flag[0] != '+' && flag[0] != '-'))
      continue;
    const bool on = flag[0] == '+';
    if (flag[1] == 'R')
      it->second.read_only = on;
    else if (flag[1] == 'H')
      it->second.hidden = on;
  }
}

void PrintTo(const FakeFile& file, std::ostream* out) {
  if (file.folder)
    *out << "a folder";
  else
    *out << "\"" << file.content << "\"";
  if (file.read_only)
    *out << " read-only";
  if (file.hidden)
    *out << " hidden";
}
