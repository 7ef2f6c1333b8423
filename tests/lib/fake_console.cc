#include "fake_console.h"

#include "person/console.h"

namespace {

FakeConsole console_;

}  // namespace

FakeConsole& fake_console() { return console_; }

void fake_console_reset() {
  console_ = FakeConsole();
  // A procedure's whole screen, without growing the strings as it goes.
  console_.flushed.reserve(8192);
  console_.held.reserve(4096);
}

std::string fake_output() { return console_.flushed + console_.held; }

void fake_output_append(const std::string& text) { console_.flushed += text; }

const std::string& fake_errors() { return console_.errors; }

void console_write(std::string_view text) { console_.held += text; }

void console_write_error(std::string_view text) { console_.errors += text; }

void console_flush() {
  console_.flushed += console_.held;
  console_.held.clear();
}

bool console_is_own_window() { return console_.own_window; }
