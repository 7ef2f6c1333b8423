// The shipped netmend.exe must start on Windows XP SP3: an i386 console
// program that asks for no newer system than 5.1 and imports only what XP's
// KERNEL32.dll and msvcrt.dll provide.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "harness.h"

namespace {

// What the program imports, each function checked against the Windows XP
// SP3 documentation (and, for msvcrt.dll, against the exports of XP's own
// copy). The list is exact: a new import fails the test until it has been
// checked the same way and added here, and a name the program no longer
// imports fails it until it is taken off, so that the list always says
// what was checked.
const std::map<std::string, std::set<std::string>> kXpImports = {
    {"KERNEL32.dll",
     {"CloseHandle", "CreateFileA", "CreateMutexA", "CreateProcessA",
      "CreateSemaphoreW", "DeleteCriticalSection", "EnterCriticalSection",
      "ExitProcess", "FormatMessageW", "FreeLibrary", "GetConsoleMode",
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

class Pe : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(netmend_path(), std::ios::binary);
    ASSERT_TRUE(in) << netmend_path();
    image_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GE(image_.size(), sizeof(IMAGE_DOS_HEADER));
    const auto* dos = at<IMAGE_DOS_HEADER>(0);
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    nt_ = at<IMAGE_NT_HEADERS32>(dos->e_lfanew);
    ASSERT_NE(nt_, nullptr);
    ASSERT_EQ(nt_->Signature, IMAGE_NT_SIGNATURE);
  }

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
  const IMAGE_DATA_DIRECTORY& imports =
      nt_->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  ASSERT_NE(imports.VirtualAddress, 0u);
  std::map<std::string, std::set<std::string>> imported;
  size_t offset = offset_of(imports.VirtualAddress);
  for (;; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto* descriptor = at<IMAGE_IMPORT_DESCRIPTOR>(offset);
    ASSERT_NE(descriptor, nullptr);
    if (descriptor->Name == 0)
      break;
    const std::string dll = string_at(descriptor->Name);
    std::set<std::string>& functions = imported[dll];
    DWORD thunks = descriptor->OriginalFirstThunk
                       ? descriptor->OriginalFirstThunk
                       : descriptor->FirstThunk;
    for (size_t t = offset_of(thunks);; t += sizeof(DWORD)) {
      const auto* thunk = at<DWORD>(t);
      ASSERT_NE(thunk, nullptr);
      if (*thunk == 0)
        break;
      ASSERT_FALSE(*thunk & IMAGE_ORDINAL_FLAG32)
          << dll << " imported by ordinal";
      functions.insert(string_at(*thunk + 2));  // after the hint
    }
  }
  for (const auto& [dll, functions] : imported) {
    const auto checked = kXpImports.find(dll);
    ASSERT_NE(checked, kXpImports.end()) << "imports from " << dll;
    for (const std::string& function : functions)
      EXPECT_TRUE(checked->second.count(function))
          << dll << "!" << function << " is not checked against Windows XP";
  }
  for (const auto& [dll, functions] : kXpImports) {
    const auto found = imported.find(dll);
    for (const std::string& function : functions)
      EXPECT_TRUE(found != imported.end() && found->second.count(function))
          << dll << "!" << function << " is listed but not imported";
  }
}

}  // namespace
