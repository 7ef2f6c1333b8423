// One copy of the program at a time in the steps that move the hosts files.
#ifndef NETMEND_HOSTS_INSTANCE_H_
#define NETMEND_HOSTS_INSTANCE_H_

// Takes the hosts files for this copy until it ends, however it ends.
// Returns false when another copy holds them, in any session of this
// machine (two double clicks, two elevated windows, a remote session).
bool hold_hosts_files();

#endif  // NETMEND_HOSTS_INSTANCE_H_
