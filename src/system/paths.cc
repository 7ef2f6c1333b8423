#include "system/paths.h"

namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

bool is_absolute_path(const std::string& path) {
  if (path.size() >= 3 && is_letter(path[0]) && path[1] == ':')
    return is_path_separator(path[2]);
  return path.size() >= 2 && is_path_separator(path[0]) &&
         is_path_separator(path[1]);
}
