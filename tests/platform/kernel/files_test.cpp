// File handles: CreateFileA dispositions and errors, reading, writing, seeking, sizes, and the
// injected write failures (WriteFile and crt::fopen streams).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "kernel_test_support.h"
#include "platform/crt.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace {

using kernel_test::KernelTest;
using kernel_test::ReadBytes;
using kernel_test::ScratchDir;
using kernel_test::WriteBytes;

// The base class resets the kernel before and after each test, and dir gives each test an empty
// folder of its own. The reset in TearDown runs before dir is destroyed, so the folder goes last.
class KernelFileTest : public KernelTest {
 protected:
  // The name is joined to the scratch folder, so an empty name would reach CreateFileA as the
  // folder's path with a trailing slash and not as an empty string.
  HANDLE Open(const std::string& name, DWORD access, DWORD disposition) {
    return CreateFileA((dir / name).c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  ScratchDir dir;
};

// One row of the disposition table. existing and content describe "f" even when name is something
// else, so a row for "no/f" also checks that no stray "f" appeared.
struct OpenCase {
  const char* label;
  const char* existing;  // content of "f" before the call; null: no file
  const char* name;
  DWORD access;
  DWORD disposition;
  bool opens;
  // This is checked for successful opens too: CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing
  // file and still report ERROR_ALREADY_EXISTS.
  DWORD error;          // GetLastError after the call
  const char* content;  // content of "f" after the call; null: no file
};

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;

TEST_F(KernelFileTest, CreateFileDispositionsAndErrors) {
  const OpenCase cases[] = {
      {"open missing", nullptr, "f", R, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open in missing folder", nullptr, "no/f", R, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND,
       nullptr},
      {"open existing", "hello", "f", R, OPEN_EXISTING, true, ERROR_SUCCESS, "hello"},
      {"create new", nullptr, "f", W, CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"create new on existing", "hello", "f", W, CREATE_NEW, false, ERROR_FILE_EXISTS, "hello"},
      {"create always", nullptr, "f", W, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"create always on existing", "hello", "f", RW, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS,
       ""},
      {"open always", nullptr, "f", RW, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"open always on existing", "hello", "f", R, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS,
       "hello"},
      {"truncate existing", "hello", "f", W, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {"truncate missing", nullptr, "f", W, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND,
       nullptr},
      {"truncate without write access", "hello", "f", R, TRUNCATE_EXISTING, false,
       ERROR_INVALID_PARAMETER, "hello"},
      {"bad disposition", "hello", "f", R, 0, false, ERROR_INVALID_PARAMETER, "hello"},
      {"create in missing folder", nullptr, "no/f", W, CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND,
       nullptr},
      {"empty name", nullptr, "", R, OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
  };
  for (const auto& c : cases) {
    // Rows must not see each other's file. remove only returns false when "f" is absent, so this
    // also works after a row that left none.
    std::filesystem::remove(dir / "f");
    if (c.existing) WriteBytes(dir / "f", c.existing);
    // No row expects this value, so a call that leaves the last error untouched fails its row,
    // even one that expects ERROR_SUCCESS.
    SetLastError(12345);
    // The empty name skips Open, which would turn it into the path of the scratch folder.
    HANDLE file = *c.name ? Open(c.name, c.access, c.disposition)
                          : CreateFileA("", c.access, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.label;
    // The error is read before CloseHandle below, which may set one of its own.
    EXPECT_EQ(GetLastError(), c.error) << c.label;
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file)) << c.label;
    }
    EXPECT_EQ(std::filesystem::exists(dir / "f"), c.content != nullptr) << c.label;
    if (c.content) {
      EXPECT_EQ(ReadBytes(dir / "f"), c.content) << c.label;
    }
  }
}

TEST_F(KernelFileTest, ReadOnlyFileRefusesWriteAccess) {
  // Root may write to a file whatever its mode, so the refusal below could not be seen.
  if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  WriteBytes(dir / "ro", "x");
  // This replaces the whole mode with 0400. ScratchDir can still delete the file, because deleting
  // needs write permission on the folder, not on the file.
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read);
  EXPECT_EQ(Open("ro", W, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  EXPECT_EQ(GetFileAttributesA((dir / "ro").c_str()), FILE_ATTRIBUTE_READONLY);
}

TEST_F(KernelFileTest, ReadWriteSeekAndSize) {
  HANDLE file = Open("f", RW, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD count = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
  EXPECT_EQ(count, 11u);
  char buffer[32] = {};

  // The steps run in order on one file pointer, and each FILE_CURRENT row starts where the
  // previous read stopped. Reading 5 from 0 leaves 5, and +1 gives 6; reading 2 leaves 8. From the
  // end, 11 - 3 = 8, where a request for 100 bytes gets the last 3 and stops at 11. The last row
  // lands on 11 + 5 = 16.
  struct Step {
    const char* label;
    LONG distance;
    DWORD method;
    DWORD position;  // expected result of SetFilePointer
    DWORD toRead;
    const char* data;  // expected bytes read
  } steps[] = {
      {"from start", 0, FILE_BEGIN, 0, 5, "hello"}, {"from current", 1, FILE_CURRENT, 6, 2, "wo"},
      {"from end", -3, FILE_END, 8, 100, "rld"},    {"at end", 0, FILE_CURRENT, 11, 4, ""},
      {"past end", 5, FILE_END, 16, 4, ""},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(SetFilePointer(file, s.distance, nullptr, s.method), s.position) << s.label;
    // The "at end" read leaves ERROR_HANDLE_EOF behind, so in the "past end" step this shows that
    // a successful move clears the last error.
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS}) << s.label;
    // Zeros end whatever is read as a C string, and an empty read must leave the buffer equal to
    // "".
    std::memset(buffer, 0, sizeof buffer);
    // A count of 0 at the end of the file must have been stored by ReadFile, since the variable
    // starts at 99.
    count = 99;
    EXPECT_TRUE(ReadFile(file, buffer, s.toRead, &count, nullptr)) << s.label;
    EXPECT_EQ(count, std::strlen(s.data)) << s.label;
    EXPECT_STREQ(buffer, s.data) << s.label;
    // A read at or past the end still returns TRUE with no bytes; the last error is what marks the
    // end.
    if (!*s.data) {
      EXPECT_EQ(GetLastError(), DWORD{ERROR_HANDLE_EOF}) << s.label;
    }
  }
  EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_NEGATIVE_SEEK});
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

  DWORD high = 99;
  // The size is still 11 although the pointer was moved to 16: seeking past the end does not make
  // the file longer.
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(ReadBytes(dir / "f"), "hello world");
}

TEST_F(KernelFileTest, AccessModesAreEnforced) {
  WriteBytes(dir / "f", "abc");
  HANDLE reader = Open("f", R, OPEN_EXISTING);
  // Both handles are open on one file at once although each asks for share mode 0. If this open
  // were refused, the read below would fail with ERROR_INVALID_HANDLE instead of
  // ERROR_ACCESS_DENIED.
  HANDLE writer = Open("f", W, OPEN_EXISTING);
  char byte;
  DWORD count = 7;
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  // The refused write must still overwrite the 7 with 0.
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED});
  CloseHandle(reader);
  CloseHandle(writer);
}

TEST_F(KernelFileTest, BadHandlesFailWithInvalidHandle) {
  HANDLE closed = Open("f", RW, CREATE_ALWAYS);
  ASSERT_TRUE(CloseHandle(closed));
  // The event is made after the close, and CloseHandle(closed) must still fail at the end of the
  // test, so the event must not be given the closed handle's value.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // a handle of another kind
  char byte;
  DWORD count;
  for (HANDLE bad : {closed, INVALID_HANDLE_VALUE, HANDLE{nullptr}, event}) {
    // The calls run while this array is being filled, so only the last one's error would be left
    // by the time of the checks. GetFileSize is therefore called once more below for the error
    // code.
    struct {
      const char* label;
      bool failed;
    } calls[] = {
        {"ReadFile", !ReadFile(bad, &byte, 1, &count, nullptr)},
        {"WriteFile", !WriteFile(bad, "x", 1, &count, nullptr)},
        {"GetFileSize", GetFileSize(bad, nullptr) == INVALID_FILE_SIZE},
        {"SetFilePointer", SetFilePointer(bad, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER},
        {"FlushFileBuffers", !FlushFileBuffers(bad)},
    };
    for (const auto& call : calls) {
      EXPECT_TRUE(call.failed) << call.label;
    }
    SetLastError(0);
    GetFileSize(bad, nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  }
  EXPECT_FALSE(CloseHandle(closed));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_TRUE(CloseHandle(event));
}

TEST_F(KernelFileTest, FilesOver4GiBGiveTheHighPart) {
  HANDLE file = Open("big", RW, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  {  // a sparse file of 5 GiB + 3 bytes
    // The size is set through a second descriptor, so GetFileSize has to report the file's present
    // size and not the one it had when the handle was opened.
    const int fd = open((dir / "big").c_str(), O_WRONLY);
    ASSERT_EQ(ftruncate(fd, (int64_t{5} << 30) + 3), 0);
    close(fd);
  }
  DWORD high = 0;
  // 5 GiB + 3 is 1 * 2^32 + (2^30 + 3), which gives 1 in the high part and 2^30 + 3 in the low
  // part.
  EXPECT_EQ(GetFileSize(file, &high), (DWORD{1} << 30) + 3);
  EXPECT_EQ(high, 1u);
  LONG moveHigh = 1;
  // moveHigh goes in as the upper half of the distance and comes back as the upper half of the new
  // position, here 2^32 + 16.
  EXPECT_EQ(SetFilePointer(file, 16, &moveHigh, FILE_BEGIN), 16u);
  EXPECT_EQ(moveHigh, 1);
  // The low half counts as unsigned once a high half is given: -2 * 2^32 + (2^32 - 1) = -2^32 - 1.
  // From 2^32 + 16 that leads to 15.
  moveHigh = -2;  // high -2, low -1: back by 4 GiB + 1
  EXPECT_EQ(SetFilePointer(file, -1, &moveHigh, FILE_CURRENT), 15u);
  EXPECT_EQ(moveHigh, 0);
  // Without a high part the result cannot tell a position past 4 GiB: the move fails and the
  // pointer stays where it was.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 15u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  CloseHandle(file);
}

TEST_F(KernelFileTest, FailWritesAfterCutsWriteFileShort) {
  HANDLE file = Open("f", W, CREATE_ALWAYS);
  // The limit counts bytes across calls. "abcd" uses 4 of the 10, "efghijkl" gets the remaining 6
  // written and fails, and "m" gets none. The empty write needs no bytes and succeeds even then.
  platform::testing::FailWritesAfter(10);
  struct {
    const char* data;
    BOOL result;
    DWORD written;
  } writes[] = {{"abcd", TRUE, 4}, {"efghijkl", FALSE, 6}, {"m", FALSE, 0}, {"", TRUE, 0}};
  for (const auto& w : writes) {
    DWORD written = 99;
    SetLastError(0);
    EXPECT_EQ(WriteFile(file, w.data, std::strlen(w.data), &written, nullptr), w.result) << w.data;
    EXPECT_EQ(written, w.written) << w.data;
    if (!w.result) {
      EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL}) << w.data;
    }
  }
  // A limit of -1 lifts the failure. The handle is still usable and goes on at offset 10, so "nop"
  // follows "abcdefghij".
  platform::testing::FailWritesAfter(-1);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "nop", 3, &written, nullptr));
  CloseHandle(file);
  EXPECT_EQ(ReadBytes(dir / "f"), "abcdefghijnop");
}

TEST_F(KernelFileTest, FailWritesAfterCutsCrtStreamsShort) {
  platform::testing::FailWritesAfter(3);
  FILE* stream = crt::fopen((dir / "conf.dat").c_str(), "w+b");
  ASSERT_NE(stream, nullptr);
  // The result is not checked here, because a buffered stream can accept all 5 bytes and meet the
  // limit only when it is flushed.
  std::fwrite("12345", 1, 5, stream);
  EXPECT_NE(std::fflush(stream), 0);
  EXPECT_TRUE(std::ferror(stream));
  std::fclose(stream);
  EXPECT_EQ(ReadBytes(dir / "conf.dat"), "123");

  platform::detail::ResetKernelTestState();  // no failure any more
  stream = crt::fopen((dir / "conf.dat").c_str(), "r+b");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), '1');
  // C requires a seek between reading and writing on an update stream. This one also moves to the
  // end, so "45" lands after "123" and not after the first byte.
  std::fseek(stream, 0, SEEK_END);
  EXPECT_EQ(std::fwrite("45", 1, 2, stream), 2u);
  EXPECT_EQ(std::fclose(stream), 0);
  EXPECT_EQ(ReadBytes(dir / "conf.dat"), "12345");
}

TEST_F(KernelFileTest, CrtFopenModes) {
  FILE* missing = crt::fopen((dir / "none").c_str(), "rb");
  EXPECT_EQ(missing, nullptr);
  FILE* append = crt::fopen((dir / "log").c_str(), "ab");
  ASSERT_NE(append, nullptr);
  std::fputs("one", append);
  std::fclose(append);
  // Append mode must keep what the first stream wrote; a mode that truncates would leave just
  // "two".
  append = crt::fopen((dir / "log").c_str(), "a");
  std::fputs("two", append);
  std::fclose(append);
  EXPECT_EQ(ReadBytes(dir / "log"), "onetwo");
}

}  // namespace
