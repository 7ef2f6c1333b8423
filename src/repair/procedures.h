// The repair procedures behind menu choices 1 to 4. Each runs its steps in
// order to the end; none looks at a command's outcome.
#ifndef NETMEND_REPAIR_PROCEDURES_H_
#define NETMEND_REPAIR_PROCEDURES_H_

// Choice 1: release and renew the IP configuration, clear the caches.
void reset_connection();

// Choice 2: back up and reset the hosts file, reset Winsock and TCP/IP,
// offer a restart.
void reset_hosts_and_winsock();

// Choice 3: put a backup of the hosts file back in place.
void restore_hosts();

// Choice 4: show the configuration and what to check by hand.
void troubleshoot_connection();

#endif  // NETMEND_REPAIR_PROCEDURES_H_
