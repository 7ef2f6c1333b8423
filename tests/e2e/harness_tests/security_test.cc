// The deny entries that make a file unmovable on Windows, and the security
// descriptor put back after them, through the system's own calls (Wine
// keeps no access list: it maps one to the file's Unix mode).
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/security.h"
#include "harness/temp_files.h"
#include "harness/wine/wine.h"
#include "harness/wine/wine_differences.h"

namespace {

std::vector<BYTE> everyone() {
  std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = DWORD(sid.size());
  EXPECT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, sid.data(), &size));
  sid.resize(size);
  return sid;
}

// A security descriptor in the system's own words (SDDL).
std::string sddl_of(const std::string& descriptor) {
  char* text = nullptr;
  if (descriptor.empty() ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorA(
          const_cast<char*>(descriptor.data()), SDDL_REVISION_1,
          OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
              DACL_SECURITY_INFORMATION,
          &text, nullptr))
    return "<none>";
  std::string said = text;
  LocalFree(text);
  return said;
}

std::string sddl(const std::string& path) {
  return path + ": " + sddl_of(read_security(path));
}

// The descriptor that |sddl| says, as self-relative bytes.
std::string descriptor_of(const char* sddl) {
  PSECURITY_DESCRIPTOR made = nullptr;
  ULONG size = 0;
  EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      sddl, SDDL_REVISION_1, &made, &size))
      << sddl;
  std::string bytes(static_cast<const char*>(made), size);
  LocalFree(made);
  return bytes;
}

// The first entry of a descriptor's access list, when it denies: its
// rights, and whether it names Everyone by the SID S-1-1-0.
struct FirstEntry {
  bool denies = false, names_everyone = false;
  DWORD rights = 0;
};

FirstEntry first_entry_of(const std::string& descriptor) {
  FirstEntry first;
  BOOL present = FALSE, defaulted = FALSE;
  PACL list = nullptr;
  if (descriptor.empty() ||
      !GetSecurityDescriptorDacl(const_cast<char*>(descriptor.data()),
                                 &present, &list, &defaulted) ||
      !present || !list || list->AceCount == 0)
    return first;
  void* ace = nullptr;
  GetAce(list, 0, &ace);
  if (static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_DENIED_ACE_TYPE)
    return first;
  auto* denied = static_cast<ACCESS_DENIED_ACE*>(ace);
  first.denies = true;
  first.rights = denied->Mask;
  std::vector<BYTE> sid = everyone();
  first.names_everyone = EqualSid(&denied->SidStart, sid.data());
  return first;
}

// A protected list with an inherited entry and one that lets Everyone
// read (which undoing a denial by revoking all of Everyone's entries would
// take away too), and one that inherits.
const char* const kLists[] = {
    "O:BAG:SYD:PAI(A;;FA;;;SY)(A;;0x1200a9;;;WD)(A;ID;FA;;;BA)",
    "O:BAG:SYD:AI(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)",
};

// The denying entry comes first, names Everyone by its SID, and goes
// again with nothing else of the descriptor changed; one that an earlier
// run left twice goes as well. A descriptor without an access list is
// refused.
TEST(DenyEntries, NameEveryoneBySidAndGoWithNothingElse) {
  for (const char* list : kLists) {
    SCOPED_TRACE(list);
    const std::string before = descriptor_of(list);
    const std::string denied = with_denial(before, DELETE);
    const FirstEntry first = first_entry_of(denied);
    EXPECT_TRUE(first.denies && first.names_everyone) << sddl_of(denied);
    EXPECT_EQ(first.rights, DWORD(DELETE));
    EXPECT_EQ(sddl_of(without_denials(denied)), sddl_of(before));
    EXPECT_EQ(sddl_of(without_denials(with_denial(denied, FILE_DELETE_CHILD))),
              sddl_of(before));
    // After the denying entry, the list as it was.
    const std::string said = sddl_of(denied), was = sddl_of(before);
    EXPECT_EQ(said.substr(said.find(')') + 1), was.substr(was.find('(')));
  }
  SECURITY_DESCRIPTOR open_to_all;
  InitializeSecurityDescriptor(&open_to_all, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&open_to_all, TRUE, nullptr, FALSE);
  DWORD size = 0;
  MakeSelfRelativeSD(&open_to_all, nullptr, &size);
  std::string bytes(size, '\0');
  ASSERT_TRUE(MakeSelfRelativeSD(&open_to_all, &bytes[0], &size));
  EXPECT_EQ(with_denial(bytes, DELETE), "");
}

// Two files in one folder made unmovable, then cleared one after the
// other: the folder keeps its denial while one of its files still needs
// it, and every descriptor is at last the one read before, byte for byte.
TEST(DenyEntries, HoldOnFilesAndGoBackExactly) {
  if (wine_differs(kNoAccessLists))
    GTEST_SKIP() << "Wine keeps no access list on a file (it maps one to "
                    "the file's Unix mode), so there is nothing to read back";
  const std::string dir = make_temp_dir();
  const std::string a = dir + "\\a", b = dir + "\\b";
  write_file(a, "a");
  write_file(b, "b");
  const std::string before_a = read_security(a), before_b = read_security(b),
                    before_dir = read_security(dir);
  ASSERT_FALSE(before_a.empty());
  ASSERT_FALSE(before_dir.empty());
  ASSERT_TRUE(deny_everyone(a, DELETE, true));
  ASSERT_TRUE(deny_everyone(dir, FILE_DELETE_CHILD, true));
  ASSERT_TRUE(deny_everyone(b, DELETE, true));
  ASSERT_TRUE(deny_everyone(dir, FILE_DELETE_CHILD, true));
  for (const std::string& path : {a, b})
    EXPECT_TRUE(first_entry_of(read_security(path)).names_everyone)
        << sddl(path);
  ASSERT_TRUE(deny_everyone(a, DELETE, false));
  ASSERT_TRUE(deny_everyone(dir, FILE_DELETE_CHILD, false));
  EXPECT_EQ(read_security(a), before_a) << sddl(a);
  EXPECT_TRUE(first_entry_of(read_security(dir)).denies) << sddl(dir);
  ASSERT_TRUE(deny_everyone(b, DELETE, false));
  ASSERT_TRUE(deny_everyone(dir, FILE_DELETE_CHILD, false));
  EXPECT_EQ(read_security(b), before_b) << sddl(b);
  EXPECT_EQ(read_security(dir), before_dir) << sddl(dir);
}

// A descriptor put back is reported done only when reading it back gives
// it: on Windows it does; Wine reads back the list it made of the file's
// Unix mode, and the same call must say that it is not done.
TEST(DenyEntries, PutBackIsDoneOnlyWhenReadBack) {
  const std::string path = make_temp_dir() + "\\a";
  write_file(path, "a");
  const std::string before = read_security(path);
  const std::string other = with_denial(before, FILE_WRITE_EA);
  ASSERT_FALSE(other.empty()) << sddl(path);
  const bool done = put_back_security(path, other);
  EXPECT_EQ(done, read_security(path) == other) << sddl(path);
  EXPECT_TRUE(wine_side(kNoAccessLists, done)) << sddl(path);
  EXPECT_TRUE(put_back_security(path, before)) << sddl(path);
}

}  // namespace
