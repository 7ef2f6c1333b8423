// What a disposable run changes of the computer's own, kept on disk before
// it is changed: the system's hosts file and its two backups (content,
// attributes, security descriptor), the other files of the system's that
// the tests may write or clear, the etc folder's security descriptor, and
// each file a test adds to the system's folders. The journal lies
// beside run-tests.cmd, each write of it whole (a new file, flushed, then
// renamed over the old one). It is put back at the run's end, on Ctrl+C,
// Ctrl+Break and the closing of the window, and, when a run was ended by
// force, at the start of the next run of the package, before any test;
// one line says what was put back. A journal that could not all be put
// back stays on disk for the next run. On Ctrl+C the files go back only
// once the programs the tests started have ended (a few seconds at most;
// one still running then is ended), and the run's own folders go with
// them. (The folders an earlier run left are temp_files.h's:
// remove_folders_earlier_runs_left.)
#ifndef NETMEND_TESTS_JOURNAL_H_
#define NETMEND_TESTS_JOURNAL_H_

#include <windows.h>

#include <string>

// Where the journal lies: beside the test program, where run-tests.cmd
// is, or where NETMEND_JOURNAL says (the build's own runs, which share one
// test program among several Wine prefixes, each keep theirs in the
// prefix).
std::string journal_path();

// Before the first test of a run that has the computer to itself: puts
// back what an earlier run's journal names; a disposable run then writes
// its journal. False when a
// disposable run could not: it must run no test.
bool start_the_journal();

// After the last test: puts the journal back and removes it.
void end_the_journal();

// True when this run is a disposable one and its journal is on disk: no
// test may change the system's files otherwise.
bool journal_is_kept();

// Notes, in the journal, a file a test is about to add to the system's
// folders, so that putting the journal back removes it. False when it
// could not be noted: the test must not add it.
bool journal_added_file(const std::string& path);

// Whether the journal on disk names |path| (its content, or that it was
// not there), so that putting it back makes it as it was.
bool journal_notes(const std::string& path);

// An event set once Ctrl+C has arrived and the tests' programs that run
// then are known: a test that holds netmend at a point until then lets it
// go on, and the files go back only once it has ended and the test has
// said, by held_run_ended(), that it touches nothing more (its own
// folders among them: it may still make one while it finishes the run).
HANDLE ctrl_c_arrived();
void held_run_ended();

#endif  // NETMEND_TESTS_JOURNAL_H_
