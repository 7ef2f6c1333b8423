#include "commands/interpreter.h"

#include "system/paths.h"

std::string interpreter_path(const std::string& comspec,
                             const std::string& path,
                             const std::function<bool(const std::string&)>&
                                 is_file) {
  if (!comspec.empty())
    return is_absolute_path(comspec) && is_file(comspec) ? comspec
                                                         : std::string();
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos)
      end = path.size();
    std::string dir = path.substr(start, end - start);
    start = end + 1;
    if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
      dir = dir.substr(1, dir.size() - 2);
    if (!is_absolute_path(dir))
      continue;
    if (!is_path_separator(dir.back()))
      dir += '\\';
    const std::string candidate = dir + "CMD.EXE";
    if (is_file(candidate))
      return candidate;
  }
  return std::string();
}
