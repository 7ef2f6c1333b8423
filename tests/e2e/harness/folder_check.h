// Whether the tests can work in the folders they were given.
#ifndef NETMEND_TESTS_FOLDER_CHECK_H_
#define NETMEND_TESTS_FOLDER_CHECK_H_

#include <string>

// The sentence that names TEMP or the tests' own folder where either has
// letters outside the system's ANSI code page; empty when both fit. The
// test program says it and ends with status 2 before any test runs.
std::wstring folder_unfit_for_the_tests();

#endif  // NETMEND_TESTS_FOLDER_CHECK_H_
