// The numbered question that every menu of the program asks.
#ifndef NETMEND_PERSON_PROMPT_H_
#define NETMEND_PERSON_PROMPT_H_

// What an answer out of range gets.
enum class Retry {
  kSilent,       // nothing: the question waits for another answer
  kSayNotValid,  // "<n> is not valid please try again."
};

// Writes "Type the number then press [Enter] to choose: " and returns the
// answer read_choice() takes.
int ask(int high, Retry retry);

// Reads numbers from standard input until one lies in 1..|high| and returns
// it. Each read takes an optional sign and digits, two characters at most.
// Ends the program with kExitEndOfInput when the input ends first.
int read_choice(int high, Retry retry);

// Drops what is left of the last typed line and waits until Enter is
// pressed, or the input ends.
void wait_for_enter();

#endif  // NETMEND_PERSON_PROMPT_H_
