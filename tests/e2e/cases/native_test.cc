// The system's own interpreter, as COMSPEC names it: on 64-bit Windows
// the interpreter netmend starts, and so every tool it starts from
// system32, must be the native 64-bit program, though netmend itself is a
// 32-bit one; on 32-bit Windows they are the 32-bit ones of system32.
//
// No file of the system's is touched for it: stand-ins under the tools'
// names lie first on PATH, in a folder of the tests' own, and each logs
// its own kind and that of the program that started it, the interpreter.
// The interpreter WOW64 would start for netmend, the 32-bit one of
// SysWOW64, logs as x86, and it is the one that would find the 32-bit
// tools of SysWOW64 behind that folder (and no nbtstat at all).
#include "harness/harness.h"
#include "cases/hosts_fixture.h"

namespace {

const char* const kTools[] = {"ipconfig", "netsh", "nbtstat", "shutdown"};

// The kind of the native programs: x64 on 64-bit Windows, else x86.
std::string native_kind() { return is_64bit_windows() ? "x64" : "x86"; }

// A folder of the tests' own with a stand-in of the native kind under
// each tool's name.
std::string native_standins_dir() {
  static const std::string dir = [] {
    const std::string made = make_temp_dir();
    for (const char* name : kTools) {
      const std::string standin =
          test_dir() + "\\standin-" + native_kind() + ".exe";
      if (!CopyFileA(standin.c_str(),
                     (made + "\\" + name + ".exe").c_str(), FALSE))
        ADD_FAILURE() << "could not copy " << standin << " to " << made;
    }
    return made;
  }();
  return dir;
}

// A 32-bit program on 64-bit Windows reaches the native system folder as
// sysnative, which XP x64 lacks; what this Windows has is said, so that a
// run there shows what it found.
void say_what_the_native_folder_is() {
  static bool said = false;
  if (said || sizeof(void*) != 4 || !is_64bit_windows())
    return;
  said = true;
  const std::string sysnative = system_windows_dir() + "\\sysnative";
  const bool there =
      GetFileAttributesA(sysnative.c_str()) != INVALID_FILE_ATTRIBUTES;
  console_note(sysnative +
               (there ? " is there" : " is not there (as on XP x64)") +
               "; the interpreter and tools are told by the kinds they log");
}

class NativeTools : public HostsFiles {
 protected:
  void SetUp() override {
    HostsFiles::SetUp();
    // ctest names the kind of Windows each run is for: make sure it is the
    // one at hand, so that neither kind is left untested.
    const std::string bits = own_variable("NETMEND_WINDOWS_BITS");
    if (!bits.empty()) {
      ASSERT_EQ(bits, is_64bit_windows() ? "64" : "32");
    }
    say_what_the_native_folder_is();
  }

  // The system's own COMSPEC, and its PATH behind the stand-ins' folder.
  Outcome run_with_system_interpreter(const std::string& input) {
    std::vector<std::string> environment = {
        "COMSPEC=" + own_variable("COMSPEC"),
        "PATH=" + native_standins_dir() + ";" + own_variable("PATH"),
        "windir=" + windows_dir(),
        "SystemRoot=" + windows_dir(),
        "NETMEND_KIND_LOG=" + kinds_,
    };
    return run_netmend(input, Input::kFile, environment);
  }

  // What the stand-ins log when |tools| ran, each from the interpreter.
  static std::string expected_kinds(const std::vector<std::string>& tools) {
    std::string log;
    for (const std::string& tool : tools)
      log += tool + " " + native_kind() + " from " + native_kind() + "\r\n";
    return log;
  }

  const std::string kinds_ = make_temp_dir() + "\\kinds.log";
};

TEST_F(NativeTools, Choice1RunsTheNativeInterpreterAndTools) {
  Outcome outcome = run_with_system_interpreter("1\r\nab");
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(read_file(kinds_),
            expected_kinds({"ipconfig", "netsh", "ipconfig", "ipconfig",
                            "ipconfig", "nbtstat", "nbtstat", "ipconfig",
                            "ipconfig"}))
      << outcome.output;
}

TEST_F(NativeTools, Choice2RunsTheNativeInterpreterAndTools) {
  lay_out("current", kAbsent, kAbsent);
  Outcome outcome = run_with_system_interpreter("2\r\n1\r\n");
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(read_file(kinds_),
            expected_kinds({"ipconfig", "netsh", "ipconfig", "netsh", "netsh",
                            "shutdown"}))
      << outcome.output;
  expect_files(kDefaultLine, "current", kAbsent);
  EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
}

}  // namespace
