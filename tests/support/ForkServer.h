// A test executable as the fork server of its tests (the launcher CTest starts each test with:
// TestLauncher.c). A test executable links every library of the system and Qt's; a process forked
// from one already loaded starts a test for a fraction of what loading them again costs, and is
// still a process of its own: its own memory, its own application object and folders, and a
// crash or hang that ends only it.
#pragma once

namespace testing_support {

// Called first thing in main(). Returns at once in an executable started as usual. Started by the
// launcher as a server (ZRC_TEST_FORK_SERVER), it serves until its test run ends, and returns
// only in each forked test, with `argc` and `argv` those the test was started with (its
// environment, working folder and standard streams are the launcher's too).
void serveTestForks(int& argc, char**& argv);

} // namespace testing_support
