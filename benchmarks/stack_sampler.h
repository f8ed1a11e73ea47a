// A sampling profiler for one thread, for the benchmarks that ask where a long frame's time went:
// every millisecond of wall time a signal takes the thread's call stack (so time it spends
// waiting counts too, under the function it waits in), stamped with the
// wall clock (CLOCK_REALTIME, so a shell script's `date +%s.%N` lines up with it). The stacks are
// turned into names afterwards (the shared libraries' exported symbols, and the program's own
// symbol table read from its file, so no -rdynamic is needed) and each sample is put in the kind
// of work its innermost recognised function does.
#pragma once

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace stack_sampler {

constexpr int kDepth = 48;
constexpr double kIntervalSeconds = 0.001;

struct Sample {
  double seconds = 0;  // CLOCK_REALTIME
  int depth = 0;
  void* pcs[kDepth] = {};
};

inline double Now() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

namespace detail {

// A ring the signal handler fills (it neither allocates nor locks) and a thread drains into a
// file, so the samples of a long run take no memory of the process (whose peak the benchmarks
// report).
constexpr size_t kRing = 8192;  // 8 s of samples between two drains

struct Slot {
  std::atomic<size_t> sequence{0};  // the sample's number + 1 once it is written
  Sample sample;
};

inline Slot* ring = nullptr;
inline std::atomic<size_t> taken{0};

inline void OnSignal(int, siginfo_t*, void*) {
  const int saved = errno;
  const size_t i = taken.fetch_add(1, std::memory_order_relaxed);
  Slot& slot = ring[i % kRing];
  slot.sample.seconds = Now();
  slot.sample.depth = backtrace(slot.sample.pcs, kDepth);
  slot.sequence.store(i + 1, std::memory_order_release);
  errno = saved;
}

}  // namespace detail

// Samples the calling thread until Stop. One sampler per process.
class Sampler {
 public:
  Sampler() = default;
  ~Sampler() {
    Stop();
    if (file_ != nullptr) std::fclose(file_);
  }
  Sampler(const Sampler&) = delete;
  Sampler& operator=(const Sampler&) = delete;

  bool Start() {
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder now, outside the signal handler
    ring_ = std::make_unique<detail::Slot[]>(detail::kRing);
    detail::ring = ring_.get();
    detail::taken = 0;
    drained_ = 0;
    file_ = std::tmpfile();
    if (file_ == nullptr) return false;
    struct sigaction action = {};
    action.sa_sigaction = detail::OnSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGPROF, &action, nullptr) != 0) return false;
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGPROF;
    event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return false;
    stop_ = false;
    drainer_ = std::thread([this] {
      while (!stop_.load()) {
        Drain();
        usleep(50 * 1000);
      }
    });
    itimerspec period = {};
    period.it_interval.tv_nsec = static_cast<long>(kIntervalSeconds * 1e9);
    period.it_value = period.it_interval;
    running_ = timer_settime(timer_, 0, &period, nullptr) == 0;
    return running_;
  }

  void Stop() {
    if (drainer_.joinable()) {
      if (running_) timer_delete(timer_);
      running_ = false;
      signal(SIGPROF, SIG_IGN);
      stop_ = true;
      drainer_.join();
      Drain();
    }
  }

  // The samples taken, oldest first (after Stop).
  std::vector<Sample> Samples() const {
    std::vector<Sample> samples;
    if (file_ == nullptr) return samples;
    std::rewind(file_);
    Sample s;
    while (std::fread(&s, sizeof s, 1, file_) == 1) samples.push_back(s);
    return samples;
  }

 private:
  void Drain() {
    for (;;) {
      detail::Slot& slot = ring_[drained_ % detail::kRing];
      if (slot.sequence.load(std::memory_order_acquire) != drained_ + 1) return;
      std::fwrite(&slot.sample, sizeof slot.sample, 1, file_);
      ++drained_;
    }
  }

  std::unique_ptr<detail::Slot[]> ring_;
  size_t drained_ = 0;
  FILE* file_ = nullptr;
  std::thread drainer_;
  std::atomic<bool> stop_{false};
  timer_t timer_ = {};
  bool running_ = false;
};

// Function names of the program's own file (its symbol table), by address.
class ProgramSymbols {
 public:
  ProgramSymbols() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Elf64_Ehdr)) return;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    pie_ = header->e_type == ET_DYN;
    if (header->e_shoff == 0 || header->e_shoff + header->e_shnum * sizeof(Elf64_Shdr) > file.size())
      return;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
      if (sections[i].sh_type != SHT_SYMTAB || sections[i].sh_link >= header->e_shnum) continue;
      const Elf64_Shdr& strings = sections[sections[i].sh_link];
      const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
      if (sections[i].sh_offset + sections[i].sh_size > file.size()) continue;
      const auto* symbols = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[i].sh_offset);
      for (size_t k = 0; k < count; ++k) {
        if (ELF64_ST_TYPE(symbols[k].st_info) != STT_FUNC || symbols[k].st_value == 0) continue;
        if (symbols[k].st_name >= strings.sh_size) continue;
        functions_[symbols[k].st_value] = {symbols[k].st_size,
                                           file.data() + strings.sh_offset + symbols[k].st_name};
      }
    }
  }

  // The name of the function holding `pc`, empty when it is not the program's.
  std::string Find(uintptr_t pc, uintptr_t base) const {
    const uintptr_t at = pie_ ? pc - base : pc;
    auto it = functions_.upper_bound(at);
    if (it == functions_.begin()) return {};
    --it;
    if (at >= it->first + std::max<uint64_t>(it->second.size, 1)) return {};
    return it->second.name;
  }

 private:
  struct Function {
    uint64_t size;
    std::string name;
  };
  std::map<uint64_t, Function> functions_;
  bool pie_ = false;
};

inline std::string Demangle(const std::string& name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  if (status != 0 || plain == nullptr) return name;
  std::string result(plain);
  std::free(plain);
  return result;
}

// Names of code addresses, remembered.
class Symbolizer {
 public:
  // Where the program's file is loaded (that of its entry point).
  static void* ProgramBase() {
    static void* const base = [] {
      Dl_info info = {};
      void* entry = reinterpret_cast<void*>(getauxval(AT_ENTRY));
      return dladdr(entry, &info) != 0 ? info.dli_fbase : nullptr;
    }();
    return base;
  }

  const std::string& Name(void* pc) {
    auto found = names_.find(pc);
    if (found != names_.end()) return found->second;
    std::string name;
    Dl_info info = {};
    // A return address points past its call: look one byte back.
    void* lookup = static_cast<char*>(pc) - 1;
    if (dladdr(lookup, &info) != 0) {
      if (info.dli_sname != nullptr) {
        name = Demangle(info.dli_sname);
      } else if (info.dli_fbase != nullptr && info.dli_fbase == ProgramBase()) {
        name = Demangle(program_.Find(reinterpret_cast<uintptr_t>(lookup),
                                      reinterpret_cast<uintptr_t>(info.dli_fbase)));
      }
      if (name.empty() && info.dli_fname != nullptr) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        name.assign("?@").append(slash ? slash + 1 : info.dli_fname);
      }
    }
    if (name.empty()) name.assign(1, '?');
    return names_.emplace(pc, name).first->second;
  }

 private:
  ProgramSymbols program_;
  std::map<void*, std::string> names_;
};

// The kinds of work a frame's time is put in, by the innermost function of the stack that names
// one (the first pattern that a name contains wins, in this order).
struct Kind {
  const char* name;
  std::vector<const char*> patterns;
};

inline const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"message box", {"MessageBox", "SDL_ShowMessageBox", "SDL_ShowSimpleMessageBox"}},
      {"sound Open/Play", {"ov_", "vorbis", "ogg_", "StreamPlayer", "DirectSound", "dsound",
                           "SoundBuffer", "Sound::", "Bgm", "Voice", "Se::"}},
      {"font and glyph", {"FT_", "Fc", "Font", "Glyph", "glyph", "TextOut", "GetTextExtent",
                          "libfreetype", "libfontconfig"}},
      {"image decode", {"png_", "jpeg", "inflate", "adler32", "crc32", "Png", "Jpeg", "Decode",
                        "D3DXCreateTextureFromFile", "ReadImage", "LoadImageFile"}},
      {"texture creation and upload", {"CreateTexture", "LockRect", "UnlockRect", "glTex",
                                       "Upload", "Texture", "texture", "_mesa_TexImage",
                                       "_mesa_TexSubImage"}},
      {"layer creation", {"CreateLayer", "Layer::Layer", "LoadImage", "LayerGroup::"}},
      {"script commands", {"Command", "ScriptObject", "Script", "Interpreter"}},
      {"drawing and present", {"DrawPrimitive", "Present", "Rasterize", "Clear", "SwapWindow",
                               "glDraw", "glClear", "SpriteRenderer", "Render", "Draw"}},
      {"file reading", {"DataFile", "PackArchive", "ReadFile", "CreateFile", "fread"}},
  };
  return kinds;
}

// What a sample taken while the thread waits is put as: the run loop's wait for the next frame or
// a message, and a message box waiting for its answer.
constexpr char kWaiting[] = "waiting";

inline bool Waiting(const Sample& sample, int first, Symbolizer& symbols) {
  bool inBoxWait = false;
  for (int i = first; i < sample.depth; ++i) {
    const std::string& name = symbols.Name(sample.pcs[i]);
    if (name.find("MsgWaitForMultipleObjects") != std::string::npos ||
        name.find("GetMessageA") != std::string::npos)
      return true;
    // SDL shows an X11 box from a child process and waits for it (wait4).
    if (name.find("XNextEvent") != std::string::npos || name.find("XIfEvent") != std::string::npos ||
        name.find("SDL_Delay") != std::string::npos || name == "wait4" || name == "waitpid")
      inBoxWait = true;
    if (inBoxWait && name.find("MessageBox") != std::string::npos) return true;
  }
  return false;
}

// The kind of one sample: kWaiting, a kind's name, or "other: <innermost function>".
inline std::string KindOf(const Sample& sample, Symbolizer& symbols) {
  // pcs[0] is the handler's own frame and pcs[1] the signal trampoline.
  const int first = std::min(sample.depth, 2);
  if (Waiting(sample, first, symbols)) return kWaiting;
  for (int i = first; i < sample.depth; ++i) {
    const std::string& name = symbols.Name(sample.pcs[i]);
    for (const Kind& kind : Kinds()) {
      for (const char* pattern : kind.patterns) {
        if (name.find(pattern) != std::string::npos) return kind.name;
      }
    }
  }
  return "other: " + (first < sample.depth ? symbols.Name(sample.pcs[first]) : std::string("?"));
}

// Milliseconds of each kind among the samples within (from, to].
inline std::map<std::string, double> TimeByKind(const std::vector<Sample>& samples, double from,
                                                double to, Symbolizer& symbols) {
  std::map<std::string, double> ms;
  auto begin = std::lower_bound(samples.begin(), samples.end(), from,
                                [](const Sample& s, double t) { return s.seconds <= t; });
  for (auto it = begin; it != samples.end() && it->seconds <= to; ++it) {
    ms[KindOf(*it, symbols)] += kIntervalSeconds * 1000;
  }
  return ms;
}

// The `frames` innermost named functions of a sample, innermost first ("a < b < c").
inline std::string PathOf(const Sample& s, int frames, Symbolizer& symbols) {
  std::string path;
  int taken = 0;
  for (int i = std::min(s.depth, 2); i < s.depth && taken < frames; ++i) {
    std::string name = symbols.Name(s.pcs[i]);
    name = name.substr(0, name.find('('));
    path += (path.empty() ? "" : " < ") + name;
    ++taken;
  }
  return path;
}

// The most frequent call paths (PathOf) among the samples within (from, to] that are not waiting.
inline std::vector<std::pair<int, std::string>> TopPaths(const std::vector<Sample>& samples,
                                                         double from, double to, int frames,
                                                         size_t count, Symbolizer& symbols) {
  std::map<std::string, int> paths;
  for (const Sample& s : samples) {
    if (s.seconds <= from || s.seconds > to || KindOf(s, symbols) == kWaiting) continue;
    ++paths[PathOf(s, frames, symbols)];
  }
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [path, n] : paths) order.emplace_back(n, path);
  std::sort(order.rbegin(), order.rend());
  if (order.size() > count) order.resize(count);
  return order;
}

// "kind 12.0 ms, kind 3.0 ms, ..." with the largest first.
inline std::string Describe(const std::map<std::string, double>& ms) {
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [kind, value] : ms) order.emplace_back(value, kind);
  std::sort(order.rbegin(), order.rend());
  std::string text;
  for (const auto& [value, kind] : order) {
    char part[256];
    std::snprintf(part, sizeof part, "%s%s %.0f ms", text.empty() ? "" : ", ", kind.c_str(), value);
    text += part;
  }
  return text.empty() ? "no samples" : text;
}

}  // namespace stack_sampler
