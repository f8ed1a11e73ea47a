// packdat: builds, lists and extracts the game's pack archives.
//
//   packdat create [--version 1|2|3] <folder> [<archive>]
//   packdat list <archive>
//   packdat extract <archive> [<folder>]
//
// An archive stands in for a data folder: the game looks a missing file up by its base name in
// the archive named after its folder (or an enclosing folder) with ".cab" appended. So "create"
// packs every file of the folder and of its subfolders as one flat set of names, and refuses names
// that the game could not tell apart or could not store. Names are kept in Shift-JIS inside the
// archive, as the game spells its paths, and are UTF-8 on this system's disk.
//
// Messages are ASCII only: the game's sources are compiled to Shift-JIS.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "framework/pack_archive.h"
#include "framework/sjis_text.h"
#include "platform/text/shift_jis.h"

namespace fs = std::filesystem;

namespace {

// The exit codes tell scripts two kinds of trouble apart: 1 means the command was understood but
// its work failed, even in part, and 2 means the command line itself was not usable.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The stream is a parameter because help that was asked for goes to stdout, while UsageError sends
// the same text to stderr after its message.
void PrintUsage(FILE* to) {
  std::fputs(
      "usage:\n"
      "  packdat create [--version 1|2|3] <folder> [<archive>]\n"
      "      Packs every file of <folder> and its subfolders into <archive> (default:\n"
      "      <folder>.cab). Entries are found by base name only, so two files whose names\n"
      "      differ only in the case of ASCII letters are refused, as are names longer than\n"
      "      the version allows (PackDat1 and PackDat2: 63 bytes, PackDat3: 255 bytes, in\n"
      "      Shift-JIS). The default version is 3.\n"
      "  packdat list <archive>\n"
      "      Shows the version and every entry: offset, size, stored size and name.\n"
      "  packdat extract <archive> [<folder>]\n"
      "      Writes every entry to <folder> (default: the current folder) as the game would\n"
      "      load it.\n",
      to);
}

// Returns the exit code, so that main can report and leave in one statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "packdat: %s\n\n", message.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

void Error(const std::string& message) { std::fprintf(stderr, "packdat: error: %s\n", message.c_str()); }

void Warning(const std::string& message) {
  std::fprintf(stderr, "packdat: warning: %s\n", message.c_str());
}

// Names convert completely or not at all.
std::optional<std::string> ToShiftJis(const std::string& utf8) {
  return platform::text::Utf8ToShiftJis(utf8);
}
std::optional<std::string> FromShiftJis(const std::string& sjis) {
  return platform::text::ShiftJisToUtf8Exact(sjis);
}

// An archived name for messages: UTF-8 when it converts, else with its bytes escaped.
std::string Printable(const std::string& sjis) {
  if (auto utf8 = FromShiftJis(sjis)) return *utf8;
  std::string out;
  // The bytes are taken as unsigned so that Shift-JIS bytes from 0x80 up pass the range test and
  // print as two hex digits. The bytes 0x81 0x41 come out as \x81A.
  for (unsigned char c : sjis) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, c < 0x20 || c >= 0x80 ? "\\x%02X" : "%c", c);
    out += escaped;
  }
  return out;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// ---- create -----------------------------------------------------------------------------------

struct Source {
  fs::path path;
  // Below the packed folder, with forward slashes; it is also the sort key that fixes the order of
  // the entries.
  std::string relative;  // for messages
  // Empty until CollectSources has converted the file name.
  std::string name;      // Shift-JIS, as stored
  // Taken during the scan. The directory is written from it before the contents are copied, so
  // CopyInto insists on exactly this many bytes.
  uint64_t size;
};

// The existence test comes first because the archive is usually not there yet, and comparing with
// a missing file would only give an error. The files themselves are compared, so different
// spellings of one path still match.
bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(b, error) && fs::equivalent(a, b, error);
}

// Every regular file below folder, in path order, checked against the layout. Problems are
// collected in errors; the list is only usable when errors stays empty.
std::vector<Source> CollectSources(const fs::path& folder, const fs::path& archive,
                                   const PackLayout& layout, std::vector<std::string>& errors) {
  std::vector<Source> sources;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::directory_entry& item = *it;
    // The iterator descends by itself, so folders need no entry; an empty folder leaves no trace
    // in the archive.
    if (item.is_directory(error)) continue;
    const std::string relative = fs::relative(item.path(), folder, error).generic_string();
    if (!item.is_regular_file(error)) {
      Warning("skipping \"" + relative + "\": not a regular file");
      continue;
    }
    // The target may lie inside the folder being packed. Without this test, an archive from an
    // earlier run would become an entry of the new one.
    if (SamePath(item.path(), archive)) continue;
    sources.push_back({item.path(), relative, {}, 0});
  }
  // A failed step ends the loop just as the last file does, so the error has to be checked here; a
  // half-read folder must not pass for a complete one.
  if (error) {
    errors.push_back("cannot read the folder " + Quoted(folder) + ": " + error.message());
    return {};
  }
  // Directory iteration has no fixed order. Sorting makes the archive come out the same for the
  // same files, and decides which of two clashing names is reported as the first.
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.relative < b.relative; });

  std::map<std::string, std::string> byKey;  // the game's key -> the first file with it
  for (Source& source : sources) {
    const std::string quoted = "\"" + source.relative + "\"";
    source.size = fs::file_size(source.path, error);
    if (error) {
      errors.push_back(quoted + ": " + error.message());
      continue;
    }
    // There is no continue here, so a file that is too large still has its name checked and all
    // its problems show in one run.
    if (source.size >= kPackSizeLimit) errors.push_back(quoted + ": 2 GiB or more; the game cannot load it");
    const std::optional<std::string> name = ToShiftJis(source.path.filename().string());
    if (!name) {
      errors.push_back(quoted + ": the name has characters that Shift-JIS cannot hold");
      continue;
    }
    source.name = *name;
    // The second byte of a two-byte Shift-JIS character can be 0x5C, the code of the backslash, as
    // in 0x95 0x5C. A plain byte search would refuse such names although they hold no separator.
    if (ReverseFindMbcs(source.name.c_str(), '\\') >= 0) {
      errors.push_back(quoted + ": the name holds \"\\\", which the game reads as a folder separator");
      continue;
    }
    // One byte of the field is kept for the terminating zero, which Create copies along with the
    // name: a field of 64 bytes takes names of up to 63.
    if (source.name.size() >= static_cast<size_t>(layout.nameSize)) {
      errors.push_back(quoted + ": the name is " + std::to_string(source.name.size()) +
                       " bytes in Shift-JIS; " + layout.magic + " holds at most " +
                       std::to_string(layout.nameSize - 1));
      continue;
    }
    // emplace leaves an existing element alone, so on a clash "at" still leads to the earlier
    // file. With a/Logo.png and b/logo.png, the second is reported against the first.
    const auto [at, added] = byKey.emplace(PackNameKey(source.name), source.relative);
    if (!added)
      errors.push_back(quoted + " and \"" + at->second +
                       "\" have the same name for the game (entries are found by base name, "
                       "ASCII case ignored)");
  }
  return sources;
}

// Appends the contents of one file in chunks of 64 KiB. Only reading is judged here; a failed
// write stays recorded in the stream, and Create checks it after closing.
bool CopyInto(std::ofstream& out, const Source& source, std::string& problem) {
  std::ifstream in(source.path, std::ios::binary);
  if (!in) {
    problem = "cannot open \"" + source.relative + "\"";
    return false;
  }
  std::vector<char> chunk(1 << 16);
  uint64_t copied = 0;
  while (in) {
    // The last read usually comes up short and sets the fail state, but gcount still gives the
    // bytes that arrived. They are written before the loop condition ends the loop.
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    copied += static_cast<uint64_t>(got);
    // A file that has grown since the scan is given up at once, since its extra bytes would shift
    // every entry after it away from its recorded offset.
    if (copied > source.size) break;
    out.write(chunk.data(), got);
  }
  // Reaching the end of the file is normal, so only bad() counts as a read error. The size
  // comparison also catches a file that has shrunk.
  if (in.bad() || copied != source.size) {
    problem = "\"" + source.relative + "\" changed or could not be read while packing";
    return false;
  }
  return true;
}

// Works in three stages: collect and check the files, compute the whole directory, then write
// header, directory and contents in that order. Nothing is written until the first two stages have
// passed without an error.
int Create(const fs::path& folder, fs::path archive, PackVersion version) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    Error(Quoted(folder) + " is not a folder");
    return kExitFailed;
  }
  if (archive.empty()) {  // "data/" -> "data.cab"; "." -> the current folder's name + ".cab"
    fs::path base = folder.lexically_normal();
    if (!base.has_filename()) base = base.parent_path();
    // A path such as "." has no name to build on, so the absolute path supplies one: in
    // /work/demo, "." gives /work/demo.cab, which lies beside the folder and not in it.
    if (base.empty() || base.filename() == "." || base.filename() == "..") {
      base = fs::absolute(base).lexically_normal();
      if (!base.has_filename()) base = base.parent_path();
    }
    archive = base.string() + ".cab";
  }
  const PackLayout& layout = PackLayoutOf(version);
  std::vector<std::string> errors;
  std::vector<Source> sources = CollectSources(folder, archive, layout, errors);
  // The header stores the entry count as a signed 32-bit number.
  if (sources.size() > static_cast<size_t>(INT32_MAX)) errors.push_back("too many files");

  std::vector<PackEntry> entries;
  // The contents start right after the header and one record per file, and follow each other
  // without gaps: if the first file has 100 bytes, the second starts 100 bytes after it. The sum
  // is kept in 64 bits so that it can be compared with the limit before it is narrowed.
  uint64_t offset = PackArchive::kHeaderSize + uint64_t{sources.size()} * static_cast<uint64_t>(layout.recordSize);
  for (const Source& source : sources) {
    // The entries are laid out only from a faultless list. The copy of the name and the narrowing
    // of the size below rely on the checks in CollectSources.
    if (!errors.empty()) break;
    // Only the start of an entry is limited, so the last one may run past 2 GiB.
    if (offset >= kPackSizeLimit) {
      errors.push_back("the archive would reach 2 GiB at \"" + source.relative +
                       "\"; the game reads offsets below 2 GiB only");
      break;
    }
    PackEntry entry{};
    std::memcpy(entry.name, source.name.c_str(), source.name.size() + 1);
    entry.offset = static_cast<uint32_t>(offset);
    // Equal sizes, because the contents are stored exactly as they are on disk.
    entry.size = entry.storedSize = static_cast<uint32_t>(source.size);
    entries.push_back(entry);
    offset += source.size;
  }
  if (!errors.empty()) {
    for (const std::string& message : errors) Error(message);
    Error("no archive written");
    return kExitFailed;
  }

  // Written beside the target and renamed over it, so that a failure keeps an older archive.
  const fs::path partial = archive.string() + ".part";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  std::string problem;
  bool ok = static_cast<bool>(out);
  if (!ok) problem = "cannot create " + Quoted(partial);
  if (ok) {
    unsigned char header[PackArchive::kHeaderSize];
    PackArchive::For(version, static_cast<int32_t>(entries.size())).Encode(header);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    for (const PackEntry& entry : entries) {
      unsigned char record[PackEntry::kMaxRecordSize];
      entry.Encode(layout, record);  // the names were checked against the field
      // The buffer has room for the largest record of any version; only the bytes that this layout
      // uses are written.
      out.write(reinterpret_cast<const char*>(record), layout.recordSize);
    }
    // The contents must follow in the order of the entries, because the offsets were computed from
    // that order.
    for (size_t i = 0; ok && i < sources.size(); ++i) ok = CopyInto(out, sources[i], problem);
    // Closing flushes what is still buffered, so only afterwards does the stream show whether
    // everything, header and directory included, was written.
    out.close();
    if (ok && !out) {
      ok = false;
      problem = "cannot write " + Quoted(partial);
    }
  }
  if (ok) {
    fs::rename(partial, archive, error);
    if (error) {
      ok = false;
      problem = "cannot create " + Quoted(archive) + ": " + error.message();
    }
  }
  if (!ok) {
    // The reason is already in problem, so error can be reused here and its result ignored.
    fs::remove(partial, error);
    Error(problem);
    Error("no archive written");
    return kExitFailed;
  }
  std::printf("%s: %s, %zu entries\n", archive.string().c_str(), layout.magic, entries.size());
  return kExitOk;
}

// ---- list and extract -------------------------------------------------------------------------

struct OpenedArchive {
  // Left open by ReadArchive, so that Extract can seek to the contents.
  std::ifstream in;
  // Not null once ReadArchive has returned true.
  const PackLayout* layout = nullptr;
  // The bound against which Extract checks the entries.
  uint64_t fileSize = 0;
  // In directory order, with repeated names kept.
  std::vector<PackEntry> entries;
};

// Reads the header and the whole directory; false with a message when the archive is not one
// that the game would read.
bool ReadArchive(const fs::path& path, OpenedArchive& archive) {
  std::error_code error;
  archive.fileSize = fs::file_size(path, error);
  archive.in.open(path, std::ios::binary);
  if (error || !archive.in) {
    Error("cannot open " + Quoted(path) + (error ? ": " + error.message() : ""));
    return false;
  }
  unsigned char header[PackArchive::kHeaderSize];
  if (!archive.in.read(reinterpret_cast<char*>(header), sizeof header)) {
    Error(Quoted(path) + " is not a pack archive: shorter than its header");
    return false;
  }
  const PackArchive decoded = PackArchive::Decode(header);
  archive.layout = FindPackLayout(decoded.magic);
  if (!archive.layout) {
    // The length is given explicitly, so the magic needs no terminating zero to be printed.
    Error(Quoted(path) + " is not a pack archive: its magic is \"" +
          Printable(std::string(decoded.magic, PackArchive::kMagicSize)) + "\"");
    return false;
  }
  // Without this test the loop below would not run at all, and the archive would pass for an empty
  // one.
  if (decoded.count < 0) {
    Error(Quoted(path) + " is damaged: its entry count is negative");
    return false;
  }
  // The list grows record by record instead of being sized from the count, so an absurd count ends
  // in the message about a short directory and not in a huge allocation.
  for (int32_t i = 0; i < decoded.count; ++i) {
    unsigned char record[PackEntry::kMaxRecordSize];
    if (!archive.in.read(reinterpret_cast<char*>(record), archive.layout->recordSize)) {
      Error(Quoted(path) + " is damaged: its directory ends after " + std::to_string(i) + " of " +
            std::to_string(decoded.count) + " entries");
      return false;
    }
    archive.entries.push_back(PackEntry::Decode(*archive.layout, record));
  }
  return true;
}

// Shows the directory as it stands: repeated names and entries that Extract would skip are listed
// too.
int List(const fs::path& path) {
  OpenedArchive archive;
  if (!ReadArchive(path, archive)) return kExitFailed;
  std::printf("%s: %s, %zu entries\n", path.string().c_str(), archive.layout->magic,
              archive.entries.size());
  std::printf("%10s %10s %10s  %s\n", "offset", "size", "stored", "name");
  for (const PackEntry& entry : archive.entries)
    std::printf("%10u %10u %10u  %s\n", entry.offset, entry.size, entry.storedSize,
                Printable(entry.name).c_str());
  return kExitOk;
}

// A name that names one file inside the output folder and nothing else.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// A bad entry is skipped and the rest are still extracted, but the exit code then reports failure.
// A repeated name only gives a warning and does not count as a failure.
int Extract(const fs::path& path, const fs::path& folder) {
  OpenedArchive archive;
  if (!ReadArchive(path, archive)) return kExitFailed;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    Error("cannot create the folder " + Quoted(folder) + ": " + error.message());
    return kExitFailed;
  }
  int failures = 0, written = 0;
  std::set<std::string> keys;
  for (const PackEntry& entry : archive.entries) {
    const std::string shown = "\"" + Printable(entry.name) + "\"";
    // The key is recorded before the other checks, so a later entry does not take the place of an
    // earlier one that could not be extracted.
    if (!keys.insert(PackNameKey(entry.name)).second) {
      Warning("skipping " + shown + ": an earlier entry has the same name, and the game reads that one");
      continue;
    }
    const std::optional<std::string> diskName = FromShiftJis(entry.name);
    if (!diskName || !IsPlainFileName(*diskName)) {
      Error("skipping " + shown + ": not a plain file name");
      ++failures;
      continue;
    }
    const uint32_t toRead = entry.BytesToRead();
    // The sum needs 64 bits: offset 4294967000 plus 1000 bytes would wrap round to 704 in 32 bits
    // and seem to fit. The size is limited before the buffer is allocated from it.
    if (entry.size >= kPackSizeLimit || uint64_t{entry.offset} + toRead > archive.fileSize) {
      Error("skipping " + shown + ": its bytes lie outside the archive");
      ++failures;
      continue;
    }
    std::vector<char> content(entry.size, '\0');  // past the stored bytes the content is zero
    // A failed read for an earlier entry leaves the stream in a fail state, in which the seek and
    // every later read would fail too.
    archive.in.clear();
    archive.in.seekg(static_cast<std::streamoff>(entry.offset));
    if (!archive.in.read(content.data(), toRead)) {
      Error("skipping " + shown + ": cannot read its bytes");
      ++failures;
      continue;
    }
    const fs::path target = folder / *diskName;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    // A failure to open, write or close the file all show up in this one test.
    if (!out) {
      Error("cannot write " + Quoted(target));
      ++failures;
      continue;
    }
    ++written;
  }
  // Skipped entries make the first number smaller than the total, even when the exit code is 0
  // because they were only repeated names.
  std::printf("%s: %d of %zu entries extracted to %s\n", path.string().c_str(), written,
              archive.entries.size(), folder.string().c_str());
  return failures ? kExitFailed : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given");
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "-h" || command == "--help" || command == "help") {
    PrintUsage(stdout);
    return kExitOk;
  }

  if (command == "create") {
    PackVersion version = PackVersion::PackDat3;
    std::vector<std::string> operands;
    // Options and operands may come in any order, and the last version given wins.
    for (size_t i = 0; i < args.size(); ++i) {
      std::string value;
      if (args[i] == "--version" || args[i] == "-v") {
        if (i + 1 == args.size()) return UsageError(args[i] + " needs a value: 1, 2 or 3");
        value = args[++i];
      } else if (args[i].rfind("--version=", 0) == 0) {
        // "--version=" is 10 characters long, so "--version=2" leaves "2".
        value = args[i].substr(10);
      } else if (args[i].size() > 1 && args[i][0] == '-') {
        // A single "-" is not treated as an option. A folder whose name starts with a dash can be
        // given as ./-name.
        return UsageError("unknown option \"" + args[i] + "\"");
      } else {
        operands.push_back(args[i]);
        // Operands must not reach the version test below, which is shared by both spellings of the
        // option.
        continue;
      }
      if (value == "1" || value == "PackDat1") version = PackVersion::PackDat1;
      else if (value == "2" || value == "PackDat2") version = PackVersion::PackDat2;
      else if (value == "3" || value == "PackDat3") version = PackVersion::PackDat3;
      else return UsageError("unknown version \"" + value + "\": use 1, 2 or 3");
    }
    if (operands.empty() || operands.size() > 2) return UsageError("create takes a folder and an optional archive");
    // An empty path asks Create to derive the archive's name from the folder.
    return Create(operands[0], operands.size() == 2 ? fs::path(operands[1]) : fs::path(), version);
  }
  if (command == "list") {
    if (args.size() != 1) return UsageError("list takes one archive");
    return List(args[0]);
  }
  if (command == "extract") {
    if (args.empty() || args.size() > 2) return UsageError("extract takes an archive and an optional folder");
    return Extract(args[0], args.size() == 2 ? fs::path(args[1]) : fs::path("."));
  }
  return UsageError("unknown command \"" + command + "\"");
}
