// The shipped netmend.exe must start on Windows XP SP3: an i386 console
// program that asks for no newer system than 5.1 and imports only what XP's
// KERNEL32.dll and msvcrt.dll provide. So must every program of the test
// package, on XP SP3 and, the 64-bit ones, on XP x64 (5.2).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

using Imports = std::map<std::string, std::set<std::string>>;

// What the program imports, built by Debian 12's toolchain (GCC 12, its
// win32 thread model, MinGW-w64 10), each function checked against the
// Windows XP SP3 documentation (and, for msvcrt.dll, against the exports
// of XP's own copy). The list is exact: a new import fails the test until
// it has been checked the same way and added here, and a name the program
// no longer imports fails it until it is taken off, so that the list
// always says what was checked. Another toolchain's lists are these with
// its changes (kByToolchain below).
const Imports kXpImports = {
    {"KERNEL32.dll",
     {"CloseHandle", "CreateFileA", "CreateMutexA", "CreateProcessA",
      "CreateSemaphoreW", "DeleteCriticalSection", "DeleteFileA",
      "EnterCriticalSection", "ExitProcess", "FormatMessageW", "FreeLibrary", "GetConsoleMode",
      "GetConsoleOutputCP", "GetConsoleProcessList",
      "GetCurrentThreadId", "GetEnvironmentVariableA", "GetExitCodeProcess",
      "GetFileAttributesExA", "GetFileSize", "GetFullPathNameA", "GetLastError",
      "GetModuleHandleA", "GetModuleHandleW", "GetProcAddress",
      "GetShortPathNameA", "GetStartupInfoA", "GetStdHandle",
      "GetSystemWindowsDirectoryA", "InitializeCriticalSection",
      "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryW", "LocalFree",
      "MoveFileExA",
      "ReadFile", "ReleaseSemaphore", "SetLastError",
      "SetUnhandledExceptionFilter", "Sleep", "TlsAlloc", "TlsFree",
      "TlsGetValue", "TlsSetValue", "VirtualProtect", "VirtualQuery",
      "WaitForSingleObject", "WideCharToMultiByte", "WriteFile"}},
    {"msvcrt.dll",
     {"__getmainargs", "__initenv", "__p__acmdln", "__p__commode",
      "__p__fmode", "__set_app_type", "__setusermatherr", "_amsg_exit",
      "_cexit", "_close", "_errno", "_initterm", "_iob", "_onexit", "_read",
      "abort", "calloc", "exit", "fprintf", "free", "fwrite", "malloc",
      "memchr", "memcmp", "memcpy", "memmove", "memset", "realloc", "signal",
      "strcmp", "strlen", "strncmp", "vfprintf"}},
};

// What the test package's programs import but netmend.exe's list above
// may not hold, checked the same way: for the 32-bit programs against
// Windows XP SP3, for the 64-bit ones against Windows XP x64. Exact too:
// each name is imported by at least one program of the package of its
// kind but netmend.exe.
const Imports kXpImportsOfTheTests = {
    {"KERNEL32.dll",
     {"CloseHandle", "ContinueDebugEvent", "CopyFileA", "CopyFileW",
      "CreateDirectoryA", "CreateDirectoryW", "CreateEventA", "CreateFileA",
      "CreatePipe", "CreateProcessA", "CreateProcessW", "CreateSemaphoreW",
      "CreateThread", "CreateToolhelp32Snapshot", "DebugBreak",
      "DeleteCriticalSection", "DeleteFileA", "DeleteFileW", "DuplicateHandle",
      "EnterCriticalSection", "ExitProcess", "FindClose", "FindFirstFileA",
      "FindFirstFileW", "FindNextFileA", "FindNextFileW",
      "FlushConsoleInputBuffer", "FlushFileBuffers",
      "FlushInstructionCache", "FormatMessageA", "FreeEnvironmentStringsW",
      "FreeLibrary", "GetACP", "GetCommandLineA", "GetConsoleMode",
      "GetCurrentProcess", "GetCurrentProcessId", "GetCurrentThread",
      "GetCurrentThreadId", "GetEnvironmentStringsW",
      "GetEnvironmentVariableA", "GetExitCodeProcess", "GetFileAttributesA",
      "GetLastError", "GetModuleFileNameA", "GetModuleFileNameW",
      "GetModuleHandleA", "GetModuleHandleW", "GetNativeSystemInfo", "GetOEMCP",
      "GetProcAddress", "GetProcessHeap", "GetShortPathNameA",
      "GetStartupInfoA", "GetStdHandle", "GetSystemDirectoryA",
      "GetSystemTimeAsFileTime", "GetSystemWindowsDirectoryA",
      "GetTempFileNameA", "GetTempPathA", "GetTempPathW", "GetThreadContext",
      "GetThreadPriority", "GetTimeZoneInformation", "GetWindowsDirectoryA",
      "HeapFree", "InitializeCriticalSection", "IsDBCSLeadByteEx",
      "IsWow64Process", "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryW",
      "LocalFree", "MoveFileA", "MultiByteToWideChar", "OpenMutexA",
      "OpenProcess", "OpenThread", "OutputDebugStringA", "Process32First",
      "Process32Next", "ReadConsoleInputA", "ReadFile", "ReadProcessMemory",
      "ReleaseSemaphore", "RemoveDirectoryA", "RemoveDirectoryW",
      "ResumeThread",
      "SetConsoleCtrlHandler", "SetEnvironmentVariableA", "SetErrorMode",
      "SetEvent", "SetFileAttributesA", "SetFileAttributesW",
      "SetHandleInformation", "SetLastError",
      "SetThreadContext", "SetThreadPriority", "SetUnhandledExceptionFilter",
      "Sleep", "TerminateProcess", "TlsAlloc", "TlsFree", "TlsGetValue",
      "TlsSetValue", "VirtualProtect", "VirtualQuery", "WaitForDebugEvent",
      "WaitForMultipleObjects", "WaitForSingleObject", "WideCharToMultiByte",
      "WriteConsoleW", "WriteFile", "WriteProcessMemory"}},
    {"msvcrt.dll",
     {"__getmainargs", "__initenv", "__mb_cur_max", "__p__acmdln",
      "__p__commode", "__p__fmode", "__set_app_type", "__setusermatherr",
      "_amsg_exit", "_cexit", "_close", "_creat", "_dup", "_dup2", "_errno",
      "_exit", "_fdopen", "_filelengthi64", "_fileno", "_fstat64", "_getcwd",
      "_initterm", "_iob", "_isatty", "_lock", "_lseeki64", "_mkdir",
      "_nextafter", "_onexit", "_open_osfhandle", "_read", "_set_error_mode",
      "_stat", "_strdup", "_stricmp", "_unlock", "_wcsicmp", "_wfopen",
      "_write", "abort", "atoi", "calloc", "exit", "fclose", "fflush",
      "fgetpos", "fopen", "fprintf", "fputc", "fputs", "fputwc", "fread",
      "free", "fseek", "fsetpos", "ftell", "fwprintf", "fwrite", "getc",
      "getenv", "getwc", "iscntrl", "islower", "isspace", "isupper",
      "iswctype", "isxdigit", "localeconv", "localtime", "malloc", "memchr",
      "memcmp", "memcpy", "memmove", "memset", "putc", "putwc", "realloc",
      "remove", "setlocale", "setvbuf", "signal", "strchr", "strcmp",
      "strcoll", "strerror", "strftime", "strlen", "strncmp", "strrchr",
      "strstr", "strtol", "strtoul", "strxfrm", "toupper", "towlower",
      "towupper", "ungetc", "ungetwc", "vfprintf", "wcscmp", "wcscoll",
      "wcsftime", "wcslen", "wcsstr", "wcsxfrm"}},
    {"ADVAPI32.dll",
     {"AddAce", "AllocateAndInitializeSid", "CheckTokenMembership",
      "ConvertSecurityDescriptorToStringSecurityDescriptorA",
      "ConvertStringSecurityDescriptorToSecurityDescriptorA", "CopySid",
      "CreateWellKnownSid", "EqualSid", "FreeSid", "GetAce",
      "GetFileSecurityA", "GetSecurityDescriptorControl",
      "GetSecurityDescriptorDacl", "GetSecurityDescriptorGroup",
      "GetSecurityDescriptorOwner", "GetTokenInformation", "InitializeAcl",
      "InitializeSecurityDescriptor", "MakeSelfRelativeSD", "OpenProcessToken",
      "SetFileSecurityA", "SetSecurityDescriptorControl",
      "SetSecurityDescriptorDacl", "SetSecurityDescriptorGroup",
      "SetSecurityDescriptorOwner"}},
};
const Imports kXpX64ImportsOfTheTests = {
    {"KERNEL32.dll",
     {"CloseHandle", "CreateFileA", "CreateSemaphoreW",
      "CreateToolhelp32Snapshot", "DeleteCriticalSection",
      "EnterCriticalSection", "GetCommandLineA", "GetCurrentProcessId",
      "GetCurrentThreadId", "GetEnvironmentVariableA", "GetLastError",
      "GetModuleFileNameA", "GetModuleHandleW", "GetNativeSystemInfo",
      "GetProcAddress", "GetStartupInfoA", "InitializeCriticalSection",
      "IsDBCSLeadByteEx", "IsWow64Process", "LeaveCriticalSection",
      "LoadLibraryW", "MultiByteToWideChar", "OpenProcess", "Process32First",
      "Process32Next", "RaiseException", "ReleaseSemaphore",
      "RtlCaptureContext", "RtlLookupFunctionEntry", "RtlUnwindEx",
      "RtlVirtualUnwind", "SetLastError", "SetUnhandledExceptionFilter",
      "Sleep", "TlsAlloc", "TlsFree", "TlsGetValue", "TlsSetValue",
      "VirtualProtect", "VirtualQuery", "WaitForSingleObject",
      "WideCharToMultiByte", "WriteFile"}},
    {"msvcrt.dll",
     {"__C_specific_handler", "___lc_codepage_func", "___mb_cur_max_func",
      "__getmainargs", "__initenv", "__iob_func", "__set_app_type",
      "__setusermatherr", "_acmdln", "_amsg_exit", "_cexit", "_close",
      "_commode", "_errno", "_fmode", "_initterm", "_onexit", "_read",
      "abort", "calloc", "exit", "fprintf", "fputc", "fputs", "free",
      "fwrite", "localeconv", "malloc", "memchr", "memcmp", "memcpy",
      "memmove", "memset", "realloc", "signal", "strcmp", "strerror",
      "strlen", "strncmp", "vfprintf", "wcslen"}},
};

// What a toolchain imports beyond the lists above and what of theirs it
// does not, each name checked against the Windows XP documentation (the
// msvcrt.dll ones against the C runtime's reference, where each is of
// the runtime XP ships; not against XP's own copy, which was not at hand
// for them).
struct ImportChanges {
  Imports added, gone;
};

// Debian 13's toolchain: GCC 14 with the posix thread model, whose
// winpthreads is linked in (threads, events, semaphores, clocks: every one
// in Windows XP's KERNEL32.dll and msvcrt.dll, XP x64's for the 64-bit
// programs), and MinGW-w64 12's start-up code, which no longer asks for
// the start-up information or the command line's text.
const ImportChanges kGcc14PosixNetmend = {
    {{"KERNEL32.dll",
      {"CreateEventA", "CreateSemaphoreA", "DuplicateHandle",
       "FormatMessageA", "GetCurrentProcess", "GetCurrentProcessId",
       "GetCurrentThread", "GetHandleInformation", "GetProcessAffinityMask",
       "GetSystemTimeAsFileTime", "GetThreadContext", "GetThreadPriority",
       "GetTickCount", "IsDebuggerPresent", "OpenProcess",
       "OutputDebugStringA", "QueryPerformanceCounter",
       "QueryPerformanceFrequency", "RaiseException", "ResetEvent",
       "ResumeThread", "SetEvent", "SetProcessAffinityMask",
       "SetThreadContext", "SetThreadPriority", "SuspendThread",
       "TryEnterCriticalSection", "WaitForMultipleObjects"}},
     {"msvcrt.dll",
      {"_beginthreadex", "_endthreadex", "_setjmp3", "_strdup", "_vsnprintf",
       "getenv", "longjmp", "printf", "strchr", "strerror", "strtoul"}}},
    {{"KERNEL32.dll", {"CreateSemaphoreW", "GetStartupInfoA", "TlsFree"}},
     {"msvcrt.dll", {"__p__acmdln", "_close"}}},
};
const ImportChanges kGcc14PosixTests = {
    {{"KERNEL32.dll",
      {"FileTimeToSystemTime", "GetProcessTimes", "GetSystemTimeAdjustment",
       "GetThreadTimes", "SetSystemTime"}},
     {"msvcrt.dll", {"_fstati64", "_get_osfhandle"}}},
    {{"KERNEL32.dll",
      {"CreateSemaphoreW", "GetStartupInfoA", "GetTimeZoneInformation",
       "TlsFree"}},
     {"msvcrt.dll", {"__p__acmdln", "_fstat64", "fputwc", "fwprintf"}}},
};
const ImportChanges kGcc14PosixX64Tests = {
    {{"KERNEL32.dll",
      {"CreateEventA", "CreateSemaphoreA", "DuplicateHandle",
       "FormatMessageA", "GetCurrentProcess", "GetCurrentThread",
       "GetHandleInformation", "GetModuleHandleA", "GetProcessAffinityMask",
       "GetSystemTimeAsFileTime", "GetThreadContext", "GetThreadPriority",
       "GetTickCount", "IsDebuggerPresent", "LocalFree", "OutputDebugStringA",
       "QueryPerformanceCounter", "QueryPerformanceFrequency", "ResetEvent",
       "ResumeThread", "SetEvent", "SetProcessAffinityMask",
       "SetThreadContext", "SetThreadPriority", "SuspendThread",
       "TryEnterCriticalSection", "WaitForMultipleObjects"}},
     {"msvcrt.dll",
      {"_beginthreadex", "_endthreadex", "_setjmp", "_strdup", "_vscprintf",
       "_vsnprintf", "getenv", "longjmp", "printf", "strchr", "strtoul"}}},
    {{"KERNEL32.dll", {"CreateSemaphoreW", "GetStartupInfoA", "TlsFree"}},
     {"msvcrt.dll", {"_acmdln", "_close"}}},
};

Imports changed(Imports list, const ImportChanges& changes) {
  for (const auto& [dll, functions] : changes.added)
    list[dll].insert(functions.begin(), functions.end());
  for (const auto& [dll, functions] : changes.gone)
    for (const std::string& function : functions)
      list[dll].erase(function);
  return list;
}

// One toolchain's lists: netmend.exe's, and the test package's beyond it,
// of each kind.
struct CheckedImports {
  Imports netmend, tests, x64_tests;
};

// The lists of the toolchain that made this build (NETMEND_TOOLCHAIN_KEY:
// its GCC's major version and thread model, which stand for that Debian
// release's MinGW-w64 packages), or none for a toolchain whose imports no
// one has checked yet.
const CheckedImports* checked_imports() {
  static const std::map<std::string, CheckedImports> kByToolchain = {
      {"GCC 12, win32 threads",
       {kXpImports, kXpImportsOfTheTests, kXpX64ImportsOfTheTests}},
      {"GCC 14, posix threads",
       {changed(kXpImports, kGcc14PosixNetmend),
        changed(kXpImportsOfTheTests, kGcc14PosixTests),
        changed(kXpX64ImportsOfTheTests, kGcc14PosixX64Tests)}},
  };
  const auto found = kByToolchain.find(NETMEND_TOOLCHAIN_KEY);
  return found == kByToolchain.end() ? nullptr : &found->second;
}

#define ASSERT_CHECKED_TOOLCHAIN(checked)                                 \
  ASSERT_NE(checked, nullptr)                                             \
      << "no one has checked against Windows XP what the programs of "   \
         NETMEND_TOOLCHAIN_KEY " import: check each name and add its lists"

// A program's file, read whole: its headers and what it imports.
class Image {
 public:
  // False, with |why|, when |path| holds no Windows program.
  bool load(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *why = "cannot read " + path;
      return false;
    }
    image_.assign(std::istreambuf_iterator<char>(in), {});
    const auto* dos = at<IMAGE_DOS_HEADER>(0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE) {
      *why = path + " is no program";
      return false;
    }
    nt_ = at<IMAGE_NT_HEADERS32>(dos->e_lfanew);
    if (!nt_ || nt_->Signature != IMAGE_NT_SIGNATURE) {
      *why = path + " has no PE header";
      return false;
    }
    return true;
  }

  const IMAGE_NT_HEADERS32* nt() const { return nt_; }
  bool is_64bit() const {
    return nt_->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
  }
  // The subsystem version it asks for, as 100 * major + minor.
  int subsystem_version() const {
    const auto* nt64 = reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt_);
    return is_64bit() ? nt64->OptionalHeader.MajorSubsystemVersion * 100 +
                            nt64->OptionalHeader.MinorSubsystemVersion
                      : nt_->OptionalHeader.MajorSubsystemVersion * 100 +
                            nt_->OptionalHeader.MinorSubsystemVersion;
  }

  // Each DLL it imports from, with the functions it imports by name; an
  // import by ordinal, or an address outside the file, goes into |faults|.
  std::map<std::string, std::set<std::string>> imports(
      std::string* faults) const {
    const auto* nt64 = reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt_);
    const IMAGE_DATA_DIRECTORY& directory =
        is_64bit()
            ? nt64->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT]
            : nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::map<std::string, std::set<std::string>> imported;
    if (directory.VirtualAddress == 0)
      return imported;
    for (size_t offset = offset_of(directory.VirtualAddress);;
         offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto* descriptor = at<IMAGE_IMPORT_DESCRIPTOR>(offset);
      if (!descriptor || offset == 0) {
        *faults += " the import table lies outside the file;";
        return imported;
      }
      if (descriptor->Name == 0)
        return imported;
      const std::string dll = string_at(descriptor->Name);
      std::set<std::string>& functions = imported[dll];
      const DWORD thunks = descriptor->OriginalFirstThunk
                               ? descriptor->OriginalFirstThunk
                               : descriptor->FirstThunk;
      const size_t size = is_64bit() ? 8 : 4;
      for (size_t t = offset_of(thunks);; t += size) {
        const auto* low = at<DWORD>(t);
        const auto* high = at<DWORD>(t + 4);
        if (!low || t == 0 || (is_64bit() && !high)) {
          *faults += " " + dll + "'s imports lie outside the file;";
          break;
        }
        const bool by_ordinal = is_64bit() ? (*high & 0x80000000u) != 0
                                           : (*low & IMAGE_ORDINAL_FLAG32) != 0;
        if (*low == 0 && (!is_64bit() || *high == 0))
          break;
        if (by_ordinal) {
          *faults += " " + dll + " imported by ordinal;";
          continue;
        }
        functions.insert(string_at(*low + 2));  // after the hint
      }
    }
  }

 private:

  template <typename T>
  const T* at(size_t offset) const {
    return offset + sizeof(T) <= image_.size()
               ? reinterpret_cast<const T*>(image_.data() + offset)
               : nullptr;
  }

  // The file offset of a relative virtual address, or 0 when no section
  // holds it.
  size_t offset_of(DWORD rva) const {
    const auto* section = IMAGE_FIRST_SECTION(nt_);
    for (WORD i = 0; i < nt_->FileHeader.NumberOfSections; ++i, ++section) {
      if (rva >= section->VirtualAddress &&
          rva < section->VirtualAddress + section->SizeOfRawData)
        return rva - section->VirtualAddress + section->PointerToRawData;
    }
    return 0;
  }

  std::string string_at(DWORD rva) const {
    size_t offset = offset_of(rva);
    if (offset == 0)
      return "<bad address>";
    size_t end = image_.find('\0', offset);
    return image_.substr(offset, end - offset);
  }

  std::string image_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

class Pe : public testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(program_.load(netmend_path(), &why)) << why;
    nt_ = program_.nt();
  }

  Image program_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

TEST_F(Pe, IsAnI386ConsoleProgramForWindowsXp) {
  EXPECT_EQ(nt_->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt_->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  EXPECT_EQ(nt_->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_CUI);
  const auto version = [](WORD major, WORD minor) {
    return major * 100 + minor;
  };
  EXPECT_LE(version(nt_->OptionalHeader.MajorOperatingSystemVersion,
                    nt_->OptionalHeader.MinorOperatingSystemVersion),
            501);
  EXPECT_LE(version(nt_->OptionalHeader.MajorSubsystemVersion,
                    nt_->OptionalHeader.MinorSubsystemVersion),
            501);
  EXPECT_EQ(nt_->FileHeader.TimeDateStamp, 0u) << "a link time stamp";
  // Else a Remote Desktop host hands it a Windows folder of its user's own.
  EXPECT_TRUE(nt_->OptionalHeader.DllCharacteristics &
              IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE)
      << "not marked Terminal Server aware";
}

TEST_F(Pe, ImportsExactlyWhatWasCheckedAgainstWindowsXp) {
  std::string faults;
  const auto imported = program_.imports(&faults);
  EXPECT_EQ(faults, "");
  ASSERT_FALSE(imported.empty());
  const CheckedImports* lists = checked_imports();
  ASSERT_CHECKED_TOOLCHAIN(lists);
  const Imports& xp_imports = lists->netmend;
  for (const auto& [dll, functions] : imported) {
    const auto checked = xp_imports.find(dll);
    ASSERT_NE(checked, xp_imports.end()) << "imports from " << dll;
    for (const std::string& function : functions)
      EXPECT_TRUE(checked->second.count(function))
          << dll << "!" << function << " is not checked against Windows XP";
  }
  for (const auto& [dll, functions] : xp_imports) {
    const auto found = imported.find(dll);
    for (const std::string& function : functions)
      EXPECT_TRUE(found != imported.end() && found->second.count(function))
          << dll << "!" << function << " is listed but not imported";
  }
}

// Every .exe under |dir|, its subfolders' too.
std::vector<std::string> programs_in(const std::string& dir) {
  std::vector<std::string> programs;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return programs;
  do {
    const std::string name = found.cFileName;
    const std::string path = dir + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (name != "." && name != "..")
        for (const std::string& inside : programs_in(path))
          programs.push_back(inside);
    } else if (name.size() > 4 && name.substr(name.size() - 4) == ".exe") {
      programs.push_back(path);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return programs;
}

bool listed(const Imports& list,
            const std::string& dll, const std::string& function) {
  const auto checked = list.find(dll);
  return checked != list.end() && checked->second.count(function) > 0;
}

// Every program of the test package, as unzipped into the folder that
// NETMEND_TEST_PACKAGE names, starts on Windows XP: a 32-bit one on XP SP3,
// a 64-bit one on XP x64, asking for no newer subsystem and importing only
// what was checked against that Windows.
TEST(TestPackage, EveryProgramImportsOnlyWhatWindowsXpHas) {
  const std::string dir = own_variable("NETMEND_TEST_PACKAGE");
  ASSERT_FALSE(dir.empty()) << "NETMEND_TEST_PACKAGE names no folder";
  const std::vector<std::string> programs = programs_in(dir);
  // The folder is the package's: it holds the test program and netmend.
  std::set<std::string> names;
  for (const std::string& program : programs)
    names.insert(program.substr(program.find_last_of('\\') + 1));
  ASSERT_TRUE(names.count("e2e_tests.exe") && names.count("netmend.exe"))
      << dir << " holds " << programs.size() << " programs";
  const CheckedImports* lists = checked_imports();
  ASSERT_CHECKED_TOOLCHAIN(lists);
  Imports used[2];  // 32-, 64-bit
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    Image image;
    std::string why;
    ASSERT_TRUE(image.load(program, &why)) << why;
    const bool wide = image.is_64bit();
    EXPECT_EQ(image.nt()->FileHeader.Machine,
              wide ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(image.nt()->OptionalHeader.Subsystem,
              IMAGE_SUBSYSTEM_WINDOWS_CUI);
    EXPECT_LE(image.subsystem_version(), wide ? 502 : 501);
    std::string faults;
    const auto imported = image.imports(&faults);
    EXPECT_EQ(faults, "");
    const bool netmend =
        program.substr(program.find_last_of('\\') + 1) == "netmend.exe";
    for (const auto& [dll, functions] : imported)
      for (const std::string& function : functions) {
        EXPECT_TRUE(wide ? listed(lists->x64_tests, dll, function)
                         : listed(lists->netmend, dll, function) ||
                               listed(lists->tests, dll, function))
            << dll << "!" << function << " is not checked against Windows XP"
            << (wide ? " x64" : "");
        if (!netmend)
          used[wide][dll].insert(function);
      }
  }
  for (int wide = 0; wide < 2; ++wide)
    for (const auto& [dll, functions] :
         wide ? lists->x64_tests : lists->tests)
      for (const std::string& function : functions)
        EXPECT_TRUE(listed(used[wide], dll, function))
            << dll << "!" << function << " is listed for the "
            << (wide ? "64" : "32") << "-bit programs but none imports it";
}

}  // namespace
