// The repair procedures behind the main menu's choices (kMenu in
// front/menu.cc). Each runs its steps in order to the end; none looks at a
// command's outcome.
#ifndef NETMEND_REPAIR_PROCEDURES_H_
#define NETMEND_REPAIR_PROCEDURES_H_

// Release and renew the IP configuration, clear the caches.
void reset_connection();

// Back up and reset the hosts file, reset Winsock and TCP/IP,
// offer a restart.
void reset_hosts_and_winsock();

// Put a backup of the hosts file back in place.
void restore_hosts();

// Show the configuration and what to check by hand.
void troubleshoot_connection();

#endif  // NETMEND_REPAIR_PROCEDURES_H_
