#include "system/files.h"

bool file_exists(const std::string& path) {
  const NameAttributes name = name_attributes(path);
  return name.taken && !name.folder;
}
