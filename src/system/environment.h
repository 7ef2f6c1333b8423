// The process environment.
#ifndef NETMEND_SYSTEM_ENVIRONMENT_H_
#define NETMEND_SYSTEM_ENVIRONMENT_H_

#include <string>

// The value of the environment variable |name|, matched without regard to
// case; empty when it is unset.
std::string environment_value(const char* name);

#endif  // NETMEND_SYSTEM_ENVIRONMENT_H_
