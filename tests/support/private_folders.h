// Folders of each test process's own, made by the test main before any test runs: the runtime
// folder ($XDG_RUNTIME_DIR, where the lock files of named mutexes live) and the temporary folder
// ($TMPDIR). Programs that tests start inherit them. A game or another test run on the same
// machine uses other folders, so their locks and files never meet the tests'.
#pragma once

#include <string>

namespace test_support {

// Makes the folders and points the environment at them; false when they cannot be made.
bool MakePrivateFolders();
// Removes them with everything in them.
void RemovePrivateFolders();
// $XDG_RUNTIME_DIR as the test process found it (empty when it was unset): where a game that
// the user runs keeps its locks.
const std::string& UserRuntimeFolder();

}  // namespace test_support
