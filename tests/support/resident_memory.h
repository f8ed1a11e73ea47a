// The resident memory of the test process, for the tests that check what untouched pixels cost.
#pragma once

namespace test_support {

// Resident memory of this process in KiB (0 when it cannot be read).
long ResidentKb();

}  // namespace test_support
