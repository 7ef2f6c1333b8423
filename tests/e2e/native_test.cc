// The system's own interpreter and tools, as COMSPEC and PATH name them: on
// 64-bit Windows the interpreter and every tool it starts must be the
// native 64-bit programs, though netmend itself is a 32-bit one; on 32-bit
// Windows they are the 32-bit ones of system32.
//
// Wine's 32-bit interpreter finds a tool even when it lies only in the
// native folder, so that something ran proves nothing: stand-ins of both
// kinds are put in place of the system's tools, a 32-bit one in SysWOW64
// and a 64-bit one in the native system32, and each logs its own kind and
// that of the interpreter that started it.
#include "hosts_fixture.h"
#include "wine.h"
#include "wine_differences.h"

namespace {

const char* const kTools[] = {"ipconfig", "netsh", "nbtstat", "shutdown"};

// The native system folder as this test program sees it: a 32-bit program
// on 64-bit Windows reaches it as sysnative.
std::string native_system_dir() {
  const bool wow64 = sizeof(void*) == 4 && is_64bit_windows();
  return windows_dir() + (wow64 ? "\\sysnative" : "\\system32");
}

std::string wow64_system_dir() {
  char dir[MAX_PATH];
  UINT size = GetSystemWow64DirectoryA(dir, MAX_PATH);
  return std::string(dir, size);
}

// The kind of the native programs: x64 on 64-bit Windows, else x86.
std::string native_kind() { return is_64bit_windows() ? "x64" : "x86"; }

class NativeTools : public OnTheSystemsWindowsFolder {
 protected:
  void SetUp() override {
    OnTheSystemsWindowsFolder::SetUp();
    if (HasFatalFailure() || IsSkipped())
      return;
    // ctest names the kind of Windows each run is for: make sure it is the
    // one at hand, so that neither kind is left untested.
    const std::string bits = own_variable("NETMEND_WINDOWS_BITS");
    if (!bits.empty()) {
      ASSERT_EQ(bits, is_64bit_windows() ? "64" : "32");
    }
    prefer_files(true);
    install(native_system_dir(),
            test_dir() + "\\standin-" + native_kind() + ".exe");
    if (is_64bit_windows())
      install(wow64_system_dir(), test_dir() + "\\standin-x86.exe");
  }

  void TearDown() override {
    for (const std::string& tool : installed_) {
      DeleteFileA(tool.c_str());
      MoveFileA((tool + kSaved).c_str(), tool.c_str());
    }
    installed_.clear();
    prefer_files(false);
    OnTheSystemsWindowsFolder::TearDown();
  }

  // Wine runs its builtin ipconfig, netsh and shutdown in place of any file
  // of that name in a system folder, unless told to prefer the file.
  static void prefer_files(bool prefer) {
    if (!wine_differs(kBuiltinTools))
      return;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kDllOverridesKey, 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      return;
    for (const char* name : kTools) {
      const std::string value = std::string(name) + ".exe";
      if (prefer)
        RegSetValueExA(key, value.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>("native"), 7);
      else
        RegDeleteValueA(key, value.c_str());
    }
    RegCloseKey(key);
  }

  // Puts |standin| in place of each tool in |dir|; the system's own is kept
  // aside (a run that ended early left it aside already).
  void install(const std::string& dir, const std::string& standin) {
    for (const char* name : kTools) {
      const std::string tool = dir + "\\" + name + ".exe";
      const std::string saved = tool + kSaved;
      if (GetFileAttributesA(saved.c_str()) == INVALID_FILE_ATTRIBUTES)
        MoveFileA(tool.c_str(), saved.c_str());
      ASSERT_TRUE(CopyFileA(standin.c_str(), tool.c_str(), FALSE)) << tool;
      installed_.push_back(tool);
    }
  }

  // The system's own COMSPEC and PATH, as this test program got them.
  Outcome run_with_system_tools(const std::string& input) {
    std::vector<std::string> environment = {
        "COMSPEC=" + own_variable("COMSPEC"),
        "PATH=" + own_variable("PATH"),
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

  static inline const std::string kSaved = ".netmend-saved";
  std::vector<std::string> installed_;
  const std::string kinds_ = make_temp_dir() + "\\kinds.log";
};

TEST_F(NativeTools, Choice1RunsTheNativeInterpreterAndTools) {
  Outcome outcome = run_with_system_tools("1\r\nab");
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(read_file(kinds_),
            expected_kinds({"ipconfig", "netsh", "ipconfig", "ipconfig",
                            "ipconfig", "nbtstat", "nbtstat", "ipconfig",
                            "ipconfig"}))
      << outcome.output;
}

TEST_F(NativeTools, Choice2RunsTheNativeInterpreterAndTools) {
  lay_out("current", kAbsent, kAbsent);
  Outcome outcome = run_with_system_tools("2\r\n1\r\n");
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(read_file(kinds_),
            expected_kinds({"ipconfig", "netsh", "ipconfig", "netsh", "netsh",
                            "shutdown"}))
      << outcome.output;
  expect_files(kDefault, "current", kAbsent);
  EXPECT_TRUE(has_attribute(commands_hosts(), FILE_ATTRIBUTE_READONLY));
}

// An interpreter that lies only in the native system folder, named by
// COMSPEC under system32: found only when the lookup, and not just the
// start, is made with WOW64's redirection off.
TEST_F(NativeTools, InterpreterOnlyInTheNativeFolderIsFound) {
  const std::string placed = native_system_dir() + "\\nmrec.exe";
  ASSERT_TRUE(CopyFileA(recorder_path().c_str(), placed.c_str(), FALSE));
  installed_.push_back(placed);
  const std::string comspec = windows_dir() + "\\system32\\nmrec.exe";
  std::vector<std::string> environment = test_environment();
  set_variable(environment, "COMSPEC", comspec);
  Outcome outcome = run_netmend(kQuit, Input::kFile, environment);
  EXPECT_EQ(outcome.status, 0u);
  EXPECT_EQ(outcome.output, kStart + cleared(comspec));
}

// The same choice 1 without the key that tells Wine to prefer the files:
// nbtstat, which Wine has not, comes from its file, so the interpreter
// and the folders were reached; ipconfig comes from its file on Windows
// only.
TEST_F(NativeTools, ToolFilesRunWithoutBeingPreferred) {
  prefer_files(false);
  Outcome outcome = run_with_system_tools("1\r\nab");
  const std::string ran = read_file(kinds_);
  ASSERT_NE(ran.find("nbtstat"), std::string::npos) << outcome.output;
  EXPECT_TRUE(
      wine_side(kBuiltinTools, ran.find("ipconfig") != std::string::npos))
      << ran;
}

}  // namespace
