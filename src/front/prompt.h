// The numbered prompt that every question of the program shares.
#ifndef NETMEND_FRONT_PROMPT_H_
#define NETMEND_FRONT_PROMPT_H_

// Reads numbers from standard input until one lies in 1..|high| and returns
// it. Each read takes an optional sign and digits, two characters at most.
// With |with_retry_message|, every number out of range is answered with
// "<n> is not valid please try again.". Ends the program with
// kExitEndOfInput when the input ends first.
int read_choice(int high, bool with_retry_message);

#endif  // NETMEND_FRONT_PROMPT_H_
