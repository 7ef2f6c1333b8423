#include "harness/security.h"

#include <windows.h>

#include <map>
#include <vector>

namespace {

const SECURITY_INFORMATION kWhole = OWNER_SECURITY_INFORMATION |
                                    GROUP_SECURITY_INFORMATION |
                                    DACL_SECURITY_INFORMATION;

std::vector<BYTE> everyone_sid() {
  std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = DWORD(sid.size());
  if (!CreateWellKnownSid(WinWorldSid, nullptr, sid.data(), &size))
    return {};
  sid.resize(size);
  return sid;
}

PACL access_list(const std::string& descriptor) {
  BOOL present = FALSE, defaulted = FALSE;
  PACL list = nullptr;
  auto* sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(
      const_cast<char*>(descriptor.data()));
  if (!GetSecurityDescriptorDacl(sd, &present, &list, &defaulted) || !present)
    return nullptr;
  return list;
}

// An access list's entries as bytes, each whole, in their order.
std::vector<std::string> entries(PACL list) {
  std::vector<std::string> all;
  for (DWORD i = 0; list && i < list->AceCount; ++i) {
    void* ace = nullptr;
    if (GetAce(list, i, &ace))
      all.emplace_back(static_cast<const char*>(ace),
                       static_cast<const ACE_HEADER*>(ace)->AceSize);
  }
  return all;
}

bool denies_everyone(const std::string& ace, const std::vector<BYTE>& sid) {
  const auto* header = reinterpret_cast<const ACE_HEADER*>(ace.data());
  if (header->AceType != ACCESS_DENIED_ACE_TYPE)
    return false;
  const auto* denied = reinterpret_cast<const ACCESS_DENIED_ACE*>(ace.data());
  return !sid.empty() &&
         EqualSid(const_cast<DWORD*>(&denied->SidStart),
                  const_cast<BYTE*>(sid.data()));
}

// |descriptor| with its access list made of |aces|, in that order, and
// its owner, group and the list's protection kept: self-relative bytes.
std::string with_entries(const std::string& descriptor,
                         const std::vector<std::string>& aces) {
  DWORD size = sizeof(ACL);
  for (const std::string& ace : aces)
    size += DWORD(ace.size());
  std::vector<BYTE> list((size + 3) & ~3u);
  auto* acl = reinterpret_cast<PACL>(list.data());
  if (!InitializeAcl(acl, DWORD(list.size()), ACL_REVISION_DS))
    return "";
  for (const std::string& ace : aces) {
    if (!AddAce(acl, ACL_REVISION_DS, MAXDWORD,
                const_cast<char*>(ace.data()), DWORD(ace.size())))
      return "";
  }
  auto* old = reinterpret_cast<PSECURITY_DESCRIPTOR>(
      const_cast<char*>(descriptor.data()));
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  PSID owner = nullptr, group = nullptr;
  BOOL defaulted = FALSE;
  if (GetSecurityDescriptorOwner(old, &owner, &defaulted) && owner)
    SetSecurityDescriptorOwner(&sd, owner, defaulted);
  if (GetSecurityDescriptorGroup(old, &group, &defaulted) && group)
    SetSecurityDescriptorGroup(&sd, group, defaulted);
  SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(old, &control, &revision);
  const SECURITY_DESCRIPTOR_CONTROL kept =
      SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;
  SetSecurityDescriptorControl(&sd, kept, control & kept);
  DWORD bytes = 0;
  MakeSelfRelativeSD(&sd, nullptr, &bytes);
  std::string made(bytes, '\0');
  if (!MakeSelfRelativeSD(&sd, &made[0], &bytes))
    return "";
  return made;
}

// Sets |path|'s access list to |descriptor|'s and nothing else of it;
// SetFileSecurity passes nothing on to what a folder holds.
bool set_access_list(const std::string& path, const std::string& descriptor) {
  return !descriptor.empty() &&
         SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION,
                          const_cast<char*>(descriptor.data()));
}

// The descriptors deny_everyone() found, with how many of its calls still
// stand on each path.
struct Kept {
  std::string descriptor;
  int denials = 0;
};
std::map<std::string, Kept>& kept() {
  static std::map<std::string, Kept> paths;
  return paths;
}

}  // namespace

std::string read_security(const std::string& path) {
  DWORD size = 0;
  GetFileSecurityA(path.c_str(), kWhole, nullptr, 0, &size);
  if (size == 0)
    return "";
  std::string descriptor(size, '\0');
  if (!GetFileSecurityA(path.c_str(), kWhole, &descriptor[0], size, &size))
    return "";
  descriptor.resize(size);
  return descriptor;
}

bool put_back_security(const std::string& path,
                       const std::string& descriptor) {
  const std::string now = read_security(path);
  if (descriptor.empty() || now.empty())
    return false;
  if (now == descriptor)
    return true;
  auto* sd = reinterpret_cast<PSECURITY_DESCRIPTOR>(
      const_cast<char*>(descriptor.data()));
  // The owner and group only where they changed: setting an owner other
  // than oneself needs a privilege an administrator holds but has not on.
  SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
  PSID owner = nullptr, owner_now = nullptr, group = nullptr,
       group_now = nullptr;
  BOOL defaulted;
  auto* sd_now =
      reinterpret_cast<PSECURITY_DESCRIPTOR>(const_cast<char*>(now.data()));
  GetSecurityDescriptorOwner(sd, &owner, &defaulted);
  GetSecurityDescriptorOwner(sd_now, &owner_now, &defaulted);
  GetSecurityDescriptorGroup(sd, &group, &defaulted);
  GetSecurityDescriptorGroup(sd_now, &group_now, &defaulted);
  if (owner && (!owner_now || !EqualSid(owner, owner_now)))
    what |= OWNER_SECURITY_INFORMATION;
  if (group && (!group_now || !EqualSid(group, group_now)))
    what |= GROUP_SECURITY_INFORMATION;
  return SetFileSecurityA(path.c_str(), what, sd) &&
         read_security(path) == descriptor;
}

bool deny_everyone(const std::string& path, unsigned long rights, bool on) {
  Kept& known = kept()[path];
  if (!on) {
    if (known.denials > 1) {
      --known.denials;
      return true;
    }
    const bool put_back =
        known.denials == 0 || put_back_security(path, known.descriptor);
    kept().erase(path);
    return put_back;
  }
  const std::string descriptor = read_security(path);
  const std::string denied = with_denial(descriptor, rights);
  if (denied.empty()) {
    if (known.denials == 0)
      kept().erase(path);
    return false;
  }
  if (known.denials++ == 0)
    known.descriptor = descriptor;
  return set_access_list(path, denied);
}

std::string with_denial(const std::string& descriptor, unsigned long rights) {
  const std::vector<BYTE> sid = everyone_sid();
  if (descriptor.empty() || sid.empty() || !access_list(descriptor))
    return "";
  std::vector<BYTE> ace(sizeof(ACCESS_DENIED_ACE) - sizeof(DWORD) +
                        sid.size());
  auto* denied = reinterpret_cast<ACCESS_DENIED_ACE*>(ace.data());
  denied->Header.AceType = ACCESS_DENIED_ACE_TYPE;
  denied->Header.AceFlags = 0;
  denied->Header.AceSize = WORD(ace.size());
  denied->Mask = rights;
  CopySid(DWORD(sid.size()), &denied->SidStart, const_cast<BYTE*>(sid.data()));
  std::vector<std::string> aces = {
      std::string(reinterpret_cast<const char*>(ace.data()), ace.size())};
  for (const std::string& entry : entries(access_list(descriptor)))
    aces.push_back(entry);
  return with_entries(descriptor, aces);
}

std::string without_denials(const std::string& descriptor) {
  const std::vector<BYTE> sid = everyone_sid();
  if (descriptor.empty())
    return "";
  std::vector<std::string> aces;
  for (const std::string& entry : entries(access_list(descriptor))) {
    if (!denies_everyone(entry, sid))
      aces.push_back(entry);
  }
  return with_entries(descriptor, aces);
}

bool remove_denials(const std::string& path) {
  const std::string descriptor = read_security(path);
  const std::string cleared = without_denials(descriptor);
  return !descriptor.empty() &&
         (entries(access_list(cleared)).size() ==
              entries(access_list(descriptor)).size() ||
          set_access_list(path, cleared));
}
