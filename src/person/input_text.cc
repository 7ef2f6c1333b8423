#include "person/input_text.h"

namespace {

constexpr char kCtrlZ = '\x1a';

const struct {
  std::string_view bytes;
  InputStart kind;
} kMarks[] = {
    {"\xEF\xBB\xBF", InputStart::kUtf8Mark},
    {"\xFF\xFE", InputStart::kUtf16},  // little-endian
    {"\xFE\xFF", InputStart::kUtf16},  // big-endian
};

}  // namespace

InputStart input_start(std::string_view start) {
  bool may_be_a_mark = false;
  for (const auto& mark : kMarks) {
    if (start.substr(0, mark.bytes.size()) == mark.bytes)
      return mark.kind;
    may_be_a_mark =
        may_be_a_mark || mark.bytes.substr(0, start.size()) == start;
  }
  return may_be_a_mark ? InputStart::kUndecided : InputStart::kPlain;
}

size_t input_mark_size(InputStart start) {
  for (const auto& mark : kMarks)
    if (mark.kind == start)
      return mark.bytes.size();
  return 0;
}

InputStart input_begin(std::string& bytes, bool ended, bool* over) {
  InputStart start = input_start(bytes);
  if (start == InputStart::kUndecided && !ended)
    return start;
  if (start == InputStart::kUndecided)
    start = InputStart::kPlain;
  if (start == InputStart::kUtf16) {
    bytes.clear();
    *over = true;
    return start;
  }
  bytes.erase(0, input_mark_size(start));
  *over = input_cut_at_ctrl_z(bytes) || ended;
  return start;
}

bool input_cut_at_ctrl_z(std::string& bytes) {
  const size_t stop = bytes.find(kCtrlZ);
  if (stop == std::string::npos)
    return false;
  bytes.resize(stop);
  return true;
}

bool input_line_is_whole(std::string_view bytes) {
  return !bytes.empty() && bytes.back() == '\n';
}
