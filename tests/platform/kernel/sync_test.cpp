// Events, waits, threads, critical sections and mutexes, named mutexes across processes included.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kernel_test_support.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace {

using kernel_test::KernelTest;

// ---- events ----------------------------------------------------------------------------------

enum class Op { Set, Reset, Wait0 };
// One event and the calls made on it in order. For Set and Reset the number in a step is not used.
struct EventCase {
  const char* label;
  BOOL manualReset;
  BOOL initialState;
  std::vector<std::pair<Op, DWORD>> steps;  // the DWORD is the result a Wait0 expects
};

using KernelEventTest = KernelTest;

TEST_F(KernelEventTest, AutoAndManualResetTable) {
  constexpr DWORD kSignalled = WAIT_OBJECT_0, kTimeout = WAIT_TIMEOUT;
  // A successful wait uses up the signal of an auto-reset event, so the next Wait0 times out. Such
  // an event holds one signal at most, hence setting it twice frees one wait. A manual-reset event
  // stays signalled through any number of waits until Reset.
  const EventCase cases[] = {
      {"auto, not signalled",
       FALSE,
       FALSE,
       {{Op::Wait0, kTimeout}, {Op::Set, 0}, {Op::Wait0, kSignalled}, {Op::Wait0, kTimeout}}},
      {"auto, signalled", FALSE, TRUE, {{Op::Wait0, kSignalled}, {Op::Wait0, kTimeout}}},
      {"auto, set twice is one signal",
       FALSE,
       FALSE,
       {{Op::Set, 0}, {Op::Set, 0}, {Op::Wait0, kSignalled}, {Op::Wait0, kTimeout}}},
      {"auto, reset", FALSE, TRUE, {{Op::Reset, 0}, {Op::Wait0, kTimeout}}},
      {"manual, signalled",
       TRUE,
       TRUE,
       {{Op::Wait0, kSignalled}, {Op::Wait0, kSignalled}, {Op::Reset, 0}, {Op::Wait0, kTimeout}}},
      {"manual, not signalled",
       TRUE,
       FALSE,
       {{Op::Wait0, kTimeout}, {Op::Set, 0}, {Op::Wait0, kSignalled}, {Op::Wait0, kSignalled}}},
  };
  for (const auto& c : cases) {
    HANDLE event = CreateEventA(nullptr, c.manualReset, c.initialState, nullptr);
    ASSERT_NE(event, nullptr) << c.label;
    int index = 0;
    for (const auto& [op, expected] : c.steps) {
      switch (op) {
        case Op::Set: EXPECT_TRUE(SetEvent(event)) << c.label; break;
        case Op::Reset: EXPECT_TRUE(ResetEvent(event)) << c.label; break;
        // A timeout of 0 makes the wait a poll, so a wrong state shows up as a result and not as a
        // hang.
        case Op::Wait0:
          EXPECT_EQ(WaitForSingleObject(event, 0), expected) << c.label << ", step " << index;
          break;
      }
      ++index;
    }
    EXPECT_TRUE(CloseHandle(event));
  }
}

TEST_F(KernelEventTest, AnAutoResetEventReleasesOneWaiterPerSignal) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // The timeout lets a waiter end, and be joined, even if its signal never comes.
      if (WaitForSingleObject(event, 10'000) == WAIT_OBJECT_0) ++woken;
    });
  }
  // The next signal is sent after the previous one has woken a thread. Two signals sent together
  // could merge into one, and a waiter would be left without.
  for (int expected = 1; expected <= 3; ++expected) {
    SetEvent(event);
    while (woken < expected) std::this_thread::yield();
    // Gives a second waiter time to wake wrongly before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken, expected);
  }
  for (auto& waiter : waiters) waiter.join();
  CloseHandle(event);
}

TEST_F(KernelEventTest, ManualResetEventReleasesEveryWaiter) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i)
    waiters.emplace_back([&] { woken += WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0; });
  // Some threads may not have reached their wait yet. The event stays signalled, so they pass when
  // they get there.
  SetEvent(event);
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken, 4);
  CloseHandle(event);
}

TEST_F(KernelEventTest, NamedEventsAreNotOffered) {
  // A named event is refused outright and not quietly created without its name.
  EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "name"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
}

// ---- waits on several handles ----------------------------------------------------------------

using KernelWaitTest = KernelTest;

TEST_F(KernelWaitTest, WaitAnyTakesTheLowestSignalledHandle) {
  HANDLE events[3];
  for (auto& event : events) event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  // The higher handle is set first, so the result of 1 below shows that the position in the array
  // decides, not the order of the signals.
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  // The first wait took just events[1]; events[2] kept its signal for this one.
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
  for (auto& event : events) CloseHandle(event);
}

TEST_F(KernelWaitTest, WaitAllTakesEveryHandleAtOnceOrNone) {
  HANDLE events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr),
                      CreateEventA(nullptr, FALSE, FALSE, nullptr)};
  SetEvent(events[0]);
  // The second event is not set, so the wait for both fails and must leave the signal of the first
  // in place.
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);  // not taken by the failed wait
  // The single wait above used up the signal, so it has to be given again.
  SetEvent(events[0]);
  // The second signal arrives while the main thread is already waiting, so the blocking path is
  // covered as well as the poll.
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(events[1]);
  });
  EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 5'000), WAIT_OBJECT_0);
  setter.join();
  EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), WAIT_TIMEOUT);  // both were taken
  for (auto& event : events) CloseHandle(event);
}

TEST_F(KernelWaitTest, BadArgumentsFail) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE closed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(closed);
  // One handle more than the limit. The handles themselves are valid, so the count is what gets
  // refused.
  std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, event);
  // The calls run while the array is being filled, so a last error checked in the loop would
  // belong to the last of them. The error codes are checked with separate calls afterwards.
  struct {
    const char* label;
    DWORD result;
    DWORD error;
  } cases[] = {
      {"closed handle", WaitForSingleObject(closed, 0), ERROR_INVALID_HANDLE},
      {"null handle", WaitForSingleObject(nullptr, 0), ERROR_INVALID_HANDLE},
      {"no handles", WaitForMultipleObjects(0, &event, FALSE, 0), ERROR_INVALID_PARAMETER},
      {"too many", WaitForMultipleObjects(many.size(), many.data(), FALSE, 0),
       ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, WAIT_FAILED) << c.label;
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(WaitForMultipleObjects(0, &event, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  CloseHandle(event);
}

TEST_F(KernelWaitTest, WaitForObjectsOrEndsOnItsOwnCondition) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> input{false};
  auto ready = [&] { return input.load(); };
  // The condition is false, the event is not set and the timeout is 0, so this is a plain timeout.
  EXPECT_EQ(platform::detail::WaitForObjectsOr(1, &event, false, 0, ready, 0), WAIT_TIMEOUT);
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The flag is set before the wake-up. The other way round, the waiter could look, still find
    // false, and go back to sleep with no further wake-up.
    input = true;
    platform::detail::WakeKernelWaiters();
  });
  // The condition is reported as the index after the last handle: 1 with one handle here, and 0 in
  // the call without handles below.
  EXPECT_EQ(platform::detail::WaitForObjectsOr(1, &event, false, INFINITE, ready, 0),
            WAIT_OBJECT_0 + 1);
  poster.join();
  // The condition is still true as well, so this checks which of the two is reported when both are
  // ready.
  SetEvent(event);  // the handles come first
  EXPECT_EQ(platform::detail::WaitForObjectsOr(1, &event, false, INFINITE, ready, 0),
            WAIT_OBJECT_0);
  input = false;
  std::thread poller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    input = true;  // no wake-up: found by polling
  });
  // The last argument is 5 here and 0 in the calls above; it makes the wait look at the condition
  // again by itself, so the flag is found without WakeKernelWaiters.
  EXPECT_EQ(platform::detail::WaitForObjectsOr(0, nullptr, false, 10'000, ready, 5), WAIT_OBJECT_0);
  poller.join();
  CloseHandle(event);
}

// ---- threads ---------------------------------------------------------------------------------

using KernelThreadTest = KernelTest;

// Shared between a test and the thread it starts. It lives on the test's stack, so the thread must
// have returned before the test leaves that scope.
struct ThreadArgs {
  HANDLE go;
  DWORD id = 0;
  DWORD result;
};

DWORD WaitThenReturn(LPVOID parameter) {
  auto* args = static_cast<ThreadArgs*>(parameter);
  // Written before the wait. The test reads it after the thread's handle is signalled, when the
  // thread no longer touches it.
  args->id = GetCurrentThreadId();
  WaitForSingleObject(args->go, INFINITE);
  return args->result;
}

DWORD ReturnAtOnce(LPVOID) { return 0; }

TEST_F(KernelThreadTest, ExitCodeIsStillActiveUntilTheFunctionReturns) {
  // STILL_ACTIVE is missing from this list because a thread that returned it could not be told
  // from one still running.
  const DWORD results[] = {0, 42, 0xFFFFFFFF};
  for (DWORD expected : results) {
    ThreadArgs args{CreateEventA(nullptr, TRUE, FALSE, nullptr), 0, expected};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitThenReturn, &args, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    // The thread cannot get past its wait until args.go is set, so this check does not depend on
    // timing.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    SetEvent(args.go);
    EXPECT_EQ(WaitForSingleObject(thread, 10'000), WAIT_OBJECT_0);
    // Unlike an auto-reset event, a finished thread is not used up by a wait.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, expected);
    EXPECT_EQ(args.id, id);
    EXPECT_TRUE(CloseHandle(thread));
    CloseHandle(args.go);
  }
}

TEST_F(KernelThreadTest, ClosingOrTerminatingLeavesTheThreadRunning) {
  // The event is a manual-reset one because two threads wait on it and a single SetEvent has to
  // free both.
  ThreadArgs args{CreateEventA(nullptr, TRUE, FALSE, nullptr), 0, 7};
  HANDLE thread = CreateThread(nullptr, 0, WaitThenReturn, &args, 0, nullptr);
  // Termination is refused, so the thread must still be active afterwards and end by itself once
  // the event is set.
  EXPECT_FALSE(TerminateThread(thread, 0));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_FUNCTION});
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  // The lambda below is passed as a plain function pointer and cannot capture, so it reaches the
  // flag as a static. The flag is cleared by hand because a static keeps its value if the test
  // runs again in one process.
  static std::atomic<bool> finished;
  finished = false;
  HANDLE last = CreateThread(
      nullptr, 0,
      [](LPVOID go) -> DWORD {
        WaitForSingleObject(go, INFINITE);
        finished = true;
        return 0;
      },
      args.go, 0, nullptr);
  // The handle is closed while the thread is still waiting. From here on there is nothing to wait
  // on, so the flag is the sign that the thread went on.
  EXPECT_TRUE(CloseHandle(last));
  SetEvent(args.go);
  EXPECT_EQ(WaitForSingleObject(thread, 10'000), WAIT_OBJECT_0);
  // Polls for up to 1000 * 5 ms, about 5 seconds, and stops as soon as the flag is set.
  for (int i = 0; i < 1000 && !finished; ++i) Sleep(5);
  EXPECT_TRUE(finished);
  CloseHandle(thread);
  CloseHandle(args.go);
}

TEST_F(KernelThreadTest, UnsupportedAndBadCalls) {
  // The null argument would crash WaitThenReturn, so this call also relies on the thread never
  // being started.
  EXPECT_EQ(CreateThread(nullptr, 0, WaitThenReturn, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  DWORD code;
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_FALSE(SetThreadPriority(event, 0));
  CloseHandle(event);
}

TEST_F(KernelThreadTest, InjectedCreationFailuresFailTheNextCallsUntilTheReset) {
  const auto create = [] { return CreateThread(nullptr, 0, ReturnAtOnce, nullptr, 0, nullptr); };
  platform::testing::FailThreadCreation(2);
  // The arguments are checked before the injected failure is counted, so both failures are still
  // left for the loop.
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);  // does not count
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  for (int i = 0; i < 2; ++i) {
    SetLastError(0);
    EXPECT_EQ(create(), nullptr) << i;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_ENOUGH_MEMORY}) << i;
  }
  HANDLE made = create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(WaitForSingleObject(made, 10'000), WAIT_OBJECT_0);
  CloseHandle(made);

  // Without a number the failure has no end: it lasts until ResetKernelTestState.
  platform::testing::FailThreadCreation();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(create(), nullptr) << i;
  platform::detail::ResetKernelTestState();
  made = create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(WaitForSingleObject(made, 10'000), WAIT_OBJECT_0);
  CloseHandle(made);
}

TEST_F(KernelThreadTest, LastErrorIsPerThread) {
  SetLastError(5);
  DWORD seen = 99;
  std::thread other([&] {
    seen = GetLastError();
    SetLastError(7);
  });
  other.join();
  // The new thread starts with 0 and not with the 5 set here, and its own 7 must not show up on
  // this thread.
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(GetLastError(), 5u);
}

// ---- critical sections -----------------------------------------------------------------------

using KernelCriticalSectionTest = KernelTest;

TEST_F(KernelCriticalSectionTest, RecursiveAndExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // the owner enters again
  BOOL otherGot = TRUE;
  // The attempt has to come from another thread, since the owner would simply enter again.
  // otherGot starts as TRUE, so FALSE can come only from the call.
  std::thread([&] { otherGot = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGot);
  // Two entries need two leaves; after the first, the section would still belong to this thread.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    otherGot = TryEnterCriticalSection(&section);
    // The thread that entered must also leave, or the section would stay owned by a thread that
    // has ended and the loops below would block.
    if (otherGot) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGot);

  // A plain int, not an atomic, so an overlap between threads can show as lost additions: 4 *
  // 10'000 must give 40'000.
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10'000; ++i) {
        EnterCriticalSection(&section);
        ++counter;
        LeaveCriticalSection(&section);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 40'000);
  DeleteCriticalSection(&section);
}

// ---- mutexes ---------------------------------------------------------------------------------

class KernelMutexTest : public KernelTest {
 protected:
  // The lock files stay after use (deleting one is never safe while others may open it); this
  // process's test names end in "\<pid>", which the file name spells "_5C<pid>".
  void TearDown() override {
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string suffix = "_5C" + std::to_string(getpid());
    std::error_code ignored;
    // Both places where a lock file may lie are searched. With the variable unset, /tmp is simply
    // searched twice, and a folder that cannot be read is skipped.
    for (const char* dir : {runtime ? runtime : "/tmp", "/tmp"}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
        const std::string file = entry.path().filename().string();
        // Both ends of the name must fit, so files of other processes stay. The "_5C" in the
        // suffix matters: for process 12 it keeps "_5C112" from matching, which "12" alone would
        // not.
        if (file.starts_with("sorvane-mutex-") && file.ends_with(suffix))
          std::filesystem::remove(entry.path(), ignored);
      }
    }
    KernelTest::TearDown();
  }
  // A name of this test and this process, so runs side by side do not meet.
  std::string name_ = "sorvane-test/" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      "\\" + std::to_string(getpid());
};

// Tells whether the mutex is free. It asks from another thread, because the owner's own wait would
// succeed recursively, and it releases on that same thread, because ownership belongs to the
// thread. The mutex is left as it was found.
DWORD WaitZeroOnAnotherThread(HANDLE mutex) {
  DWORD result = 0;
  std::thread([&] {
    result = WaitForSingleObject(mutex, 0);
    if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
  }).join();
  return result;
}

TEST_F(KernelMutexTest, NamedMutexInOneProcess) {
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});

  HANDLE owner = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_NE(owner, nullptr);
  // The handle is valid whether the mutex was created or already existed, so the last error is
  // what tells the two apart.
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  // The TRUE has no effect on a mutex that exists already, even for its owner. The counts below
  // prove it: one from the creation and one from the wait on opened are gone after two releases.
  HANDLE second = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str());
  ASSERT_NE(opened, nullptr);

  EXPECT_EQ(WaitZeroOnAnotherThread(second), WAIT_TIMEOUT);  // this thread owns it
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);  // recursively
  // The three handles name one mutex, so it may be taken through one and released through another.
  EXPECT_TRUE(ReleaseMutex(second));
  EXPECT_EQ(WaitZeroOnAnotherThread(owner), WAIT_TIMEOUT);  // still owned once
  EXPECT_TRUE(ReleaseMutex(owner));
  EXPECT_FALSE(ReleaseMutex(owner));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_OWNER});
  EXPECT_EQ(WaitZeroOnAnotherThread(opened), WAIT_OBJECT_0);

  // The name lives while any handle does.
  for (HANDLE handle : {owner, second}) EXPECT_TRUE(CloseHandle(handle));
  // opened is still open at this point and keeps the name alive by itself.
  HANDLE again = OpenMutexA(SYNCHRONIZE, FALSE, name_.c_str());
  EXPECT_NE(again, nullptr);
  CloseHandle(again);
  CloseHandle(opened);
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST_F(KernelMutexTest, UnnamedMutex) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // Created without an owner, so there is nothing for this thread to release yet.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitZeroOnAnotherThread(mutex), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitZeroOnAnotherThread(mutex), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(mutex));
}

// A child process that takes the name and holds it until it is killed; reports its
// CreateMutexA result through a pipe.
pid_t StartHolder(const std::string& name, DWORD& childError) {
  // The pipe both carries the child's result and makes the parent wait: when this function returns
  // after a full read, the child has already made its CreateMutexA call. The caller must kill the
  // child and collect it with waitpid.
  int report[2];
  if (pipe(report) != 0) return -1;
  const pid_t child = fork();
  // The child must not return into the test runner, or it would go on running tests as a second
  // process. It stays in the pause loop or leaves through _exit, which skips the exit handlers
  // copied from the parent.
  if (child == 0) {
    close(report[0]);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    // A failed creation is reported as 0xFFFFFFFF, so it cannot pass for ERROR_SUCCESS.
    const DWORD error = mutex ? GetLastError() : 0xFFFFFFFF;
    if (write(report[1], &error, sizeof error) != sizeof error) _exit(1);
    for (;;) pause();
  }
  // With the parent's copy of the write end closed, the read below ends if the child dies early
  // instead of blocking for ever. The caller then sees 0xEEEE.
  close(report[1]);
  if (read(report[0], &childError, sizeof childError) != sizeof childError) childError = 0xEEEE;
  close(report[0]);
  return child;
}

TEST_F(KernelMutexTest, NamedMutexHeldByAnotherProcess) {
  DWORD childError = 0;
  const pid_t child = StartHolder(name_, childError);
  ASSERT_GT(child, 0);
  EXPECT_EQ(childError, DWORD{ERROR_SUCCESS});

  HANDLE opened = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str());
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);
  // Ownership is asked for but the child has it, so the call gives a handle and nothing more; the
  // timeout and the failed release below confirm that.
  HANDLE created = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_TIMEOUT);  // not owned here
  EXPECT_FALSE(ReleaseMutex(created));

  // The name goes with the process that held it; a wait on it then takes it.
  kill(child, SIGKILL);
  int status;
  // Waiting here makes sure that the child is gone before its mutex is tried.
  waitpid(child, &status, 0);
  // The holder died without releasing, and the wait still reports WAIT_OBJECT_0 and not
  // WAIT_ABANDONED.
  EXPECT_EQ(WaitForSingleObject(created, 10'000), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(created));
  CloseHandle(created);
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
}

TEST_F(KernelMutexTest, AProcessThatDiedLeavesTheNameFree) {
  DWORD childError = 0;
  const pid_t child = StartHolder(name_, childError);
  ASSERT_GT(child, 0);
  kill(child, SIGKILL);
  int status;
  waitpid(child, &status, 0);
  // No process has the mutex open any more, so the name must count as absent although its lock
  // file is still on disk.
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name_.c_str()), nullptr);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});  // a fresh owner, the stale file reused
  // The release succeeds only for an owner, so it shows that the TRUE passed to CreateMutexA took
  // effect.
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

}  // namespace
