// The resources Windows reads from netmend.exe before it runs a line of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

TEST(Resources, ManifestAsksForAnAdministrator) {
  HMODULE module = LoadLibraryExA(netmend_path().c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1),
                              MAKEINTRESOURCEA(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr);
  const char* data = static_cast<const char*>(
      LockResource(LoadResource(module, found)));
  ASSERT_NE(data, nullptr);
  const std::string manifest(data, SizeofResource(module, found));
  EXPECT_NE(manifest.find("<requestedExecutionLevel "
                          "level=\"requireAdministrator\" uiAccess=\"false\"/>"),
            std::string::npos)
      << manifest;
  // Windows 10 and 11 know the program.
  EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
            std::string::npos);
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

TEST(Resources, VersionIsTheBannersVersion) {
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
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010005u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010005u);
  EXPECT_EQ(version_string(info, "FileVersion"), "1.5.0.0");
  EXPECT_EQ(version_string(info, "ProductVersion"), "1.5.0.0");
  EXPECT_EQ(version_string(info, "ProductName"), "netmend");
  EXPECT_EQ(version_string(info, "OriginalFilename"), "netmend.exe");
}

}  // namespace
