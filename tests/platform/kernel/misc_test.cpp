// The runtime's rand, global memory and COM initialisation.
#include <cstring>
#include <thread>

#include "kernel_test_support.h"
#include "platform/crt.h"
#include "platform/win_kernel.h"

namespace {

using KernelRandTest = kernel_test::KernelTest;

TEST_F(KernelRandTest, MatchesTheOriginalRuntime) {
  int first[5] = {};
  // The sequence is the well-known one of the Microsoft C runtime for seed 1. It is drawn on a new
  // thread because the test's own thread may already have used its state.
  std::thread([&] {  // a new thread starts from seed 1
    for (int& value : first) value = crt::rand();
  })
      .join();
  EXPECT_EQ(first[0], 41);
  EXPECT_EQ(first[1], 18467);
  EXPECT_EQ(first[2], 6334);
  EXPECT_EQ(first[3], 26500);
  EXPECT_EQ(first[4], 19169);

  // Seeding with 1 must equal the state of a thread that never called srand.
  crt::srand(1);
  for (int expected : first) EXPECT_EQ(crt::rand(), expected);
  crt::srand(12345);
  const int seeded = crt::rand();
  crt::srand(12345);
  EXPECT_EQ(crt::rand(), seeded);
  EXPECT_LE(seeded, CRT_RAND_MAX);
}

TEST_F(KernelRandTest, StateIsPerThread) {
  crt::srand(99);
  crt::rand();
  int other = 0;
  std::thread([&] { other = crt::rand(); }).join();
  // The other thread gets the first value for seed 1, untouched by the seed 99 set here.
  EXPECT_EQ(other, 41);
}

using KernelMemoryTest = kernel_test::KernelTest;

TEST_F(KernelMemoryTest, FixedMemoryHandleIsThePointer) {
  // GMEM_MOVEABLE is in the list because it too must give a handle that is the pointer itself.
  for (UINT flags : {UINT{GMEM_FIXED}, UINT{GPTR}, UINT{GMEM_MOVEABLE | GMEM_ZEROINIT}}) {
    HGLOBAL memory = GlobalAlloc(flags, 4096);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalLock(memory), memory);
    if (flags & GMEM_ZEROINIT) {
      char zero[4096] = {};
      EXPECT_EQ(std::memcmp(memory, zero, sizeof zero), 0);
    }
    std::memset(memory, 0xAB, 4096);
    // FALSE together with NO_ERROR means that no lock is left, not that the call failed.
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GetLastError(), DWORD{NO_ERROR});
    EXPECT_EQ(GlobalFree(memory), nullptr);
  }
  HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  EXPECT_NE(empty, nullptr);
  GlobalFree(empty);
}

using KernelComTest = kernel_test::KernelTest;

TEST_F(KernelComTest, InitialisePerThread) {
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE still counts as an initialisation, so this thread owes two CoUninitialize calls. The
  // S_OK after them shows that the count went back to zero.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  HRESULT other = E_FAIL;
  std::thread([&] {
    other = CoInitialize(nullptr);
    CoUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

}  // namespace
