// The resources Windows reads from netmend.exe before it runs a line of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/harness.h"

namespace {

// The manifest that Windows reads from the program |path|; "<none>".
std::string manifest_of(const std::string& path) {
  HMODULE module =
      LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module)
    return "<none>";
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1),
                              MAKEINTRESOURCEA(24));  // RT_MANIFEST
  const char* data =
      found ? static_cast<const char*>(LockResource(LoadResource(module, found)))
            : nullptr;
  const std::string manifest =
      data ? std::string(data, SizeofResource(module, found)) : "<none>";
  FreeLibrary(module);
  return manifest;
}

TEST(Resources, ManifestAsksForAnAdministrator) {
  const std::string manifest = manifest_of(netmend_path());
  EXPECT_NE(
      manifest.find("<requestedExecutionLevel "
                    "level=\"requireAdministrator\" uiAccess=\"false\"/>"),
      std::string::npos)
      << manifest;
  // Windows 10 and 11 know the program.
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
            std::string::npos);
}

// Every other program of the test package says that it runs with the
// token it is given, on the Windows versions it knows: without a
// manifest, Windows would redirect a limited run's writes into the
// user's VirtualStore.
TEST(Resources, EveryTestProgramRunsAsInvoker) {
  for (const char* program :
       {"e2e_tests.exe", "record_cmd.exe", "planted.exe", "tripwire.exe",
        "standin-x86.exe", "standin-x64.exe", "standins\\ipconfig.exe",
        "standins\\netsh.exe", "standins\\nbtstat.exe",
        "standins\\shutdown.exe"}) {
    SCOPED_TRACE(program);
    const std::string manifest = manifest_of(test_dir() + "\\" + program);
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" "
                            "uiAccess=\"false\"/>"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
              std::string::npos);
  }
}

// Explorer, the taskbar and the UAC prompt show the first icon group: it
// holds the usual sizes, in 32-bit colour with an alpha channel.
TEST(Resources, IconOfItsOwnInTheUsualSizes) {
  HMODULE module = LoadLibraryExA(netmend_path().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_GROUP_ICON);
  ASSERT_NE(found, nullptr);
  const BYTE* group =
      static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(group, nullptr);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
  const WORD count = *reinterpret_cast<const WORD*>(group + 4);
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = group + 6 + 14 * i;
    EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), 32) << "bits";
    const WORD id = *reinterpret_cast<const WORD*>(entry + 12);
    HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON);
    ASSERT_NE(image, nullptr);
    const int size = entry[0] ? entry[0] : 256;  // 0 stands for 256
    sizes.push_back(size);
    // Vista and later read a 256-pixel image as PNG; the others are
    // bitmaps, as every Windows reads them.
    const std::string bytes(
        static_cast<const char*>(LockResource(LoadResource(module, image))),
        SizeofResource(module, image));
    EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, size == 256)
        << size;
  }
  EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16, 256}));
  FreeLibrary(module);
}

std::string version_string(const std::vector<char>& info, const char* name) {
  void* value = nullptr;
  UINT size = 0;
  const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueA(info.data(), key.c_str(), &value, &size) || size == 0)
    return "<none>";
  return std::string(static_cast<const char*>(value), size - 1);
}

// The version information says one version, the build's, in its numbers
// and in its strings.
TEST(Resources, VersionInformationIsOneVersion) {
  const std::string path = netmend_path();
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\",
                             reinterpret_cast<void**>(&fixed), &fixed_size));
  const std::string version =
      std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
      std::to_string(LOWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(version_string(info, "FileVersion"), version);
  EXPECT_EQ(version_string(info, "ProductVersion"), version);
  EXPECT_EQ(version_string(info, "ProductName"), "netmend");
  EXPECT_EQ(version_string(info, "OriginalFilename"), "netmend.exe");
}

}  // namespace
