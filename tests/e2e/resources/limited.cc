// Starts a command line as a user who is not an administrator, or not as
// one, as the package's checks need it: with the token User Account
// Control links to an administrator's (not elevated), or, with
// --deny-administrators, the own token with the Administrators group made
// deny-only and every privilege but one dropped. Both are made from an
// administrator's token, so this is started as an administrator starts
// it (elevated.exe): where the system gave it a limited token itself (Wine
// 10, as Windows does from a Command Prompt not opened "as
// administrator"), the token linked to that one is an administrator's.
// Wine 8 and Wine 10 honour both given to CreateProcessAsUser. Not part
// of the package: package_test.sh starts the package with it.
// Usage: limited.exe [--deny-administrators] COMMAND LINE...
// Ends with the command's status, or 100 when it could not start it.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HANDLE limited_token(bool deny_administrators) {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(),
                        TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY,
                        &own))
    return nullptr;
  HANDLE token = nullptr;
  if (deny_administrators) {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID,
                             DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                             &administrators);
    SID_AND_ATTRIBUTES deny = {administrators, 0};
    if (!CreateRestrictedToken(own, DISABLE_MAX_PRIVILEGE, 1, &deny, 0,
                               nullptr, 0, nullptr, &token))
      token = nullptr;
    FreeSid(administrators);
  } else {
    TOKEN_LINKED_TOKEN linked = {};
    DWORD size = 0;
    if (GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked,
                            &size))
      token = linked.LinkedToken;
  }
  CloseHandle(own);
  return token;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool deny =
      argc > 1 && std::string(argv[1]) == "--deny-administrators";
  first += deny;
  std::string line;
  for (int i = first; i < argc; ++i)
    line += (line.empty() ? "" : " ") + std::string(argv[i]);
  HANDLE token = limited_token(deny);
  if (!token || line.empty()) {
    std::fprintf(stderr, "limited.exe: no limited token (error %lu)\n",
                 GetLastError());
    return 100;
  }
  // Its own start, not start_process(): only this program starts one with
  // another token, and CreateProcessAsUserA is advapi32's on XP, which
  // netmend.exe, built on the same helper, must not import.
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessAsUserA(token, nullptr, &line[0], nullptr, nullptr, TRUE,
                            0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "limited.exe: could not start %s (error %lu)\n",
                 line.c_str(), GetLastError());
    return 100;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 100;
  GetExitCodeProcess(process.hProcess, &status);
  return int(status);
}
