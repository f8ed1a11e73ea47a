// Loaded into the real program with LD_PRELOAD by benchmarks/screen_changes_x11.sh: stamps every
// SDL_GL_SwapWindow with the wall clock and samples the thread that presents (the main thread)
// every millisecond. At the program's exit it writes to $SWAP_PROFILE_OUT one line per present,
// "swap <seconds>", and one per sample, "sample <seconds> <kind of work>" (CLOCK_REALTIME
// seconds, the clock of `date +%s.%N`; the kind "waiting" is the run loop waiting for the next
// frame, or a message box for its answer), with the sample's six innermost functions after a tab.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../stack_sampler.h"

namespace {

namespace ss = stack_sampler;

struct Profile {
  ss::Sampler sampler;
  std::vector<double> swaps;
  bool started = false;

  Profile() { swaps.reserve(1 << 18); }

  ~Profile() {
    if (!started) return;
    sampler.Stop();
    const char* path = std::getenv("SWAP_PROFILE_OUT");
    FILE* out = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (out == nullptr) return;
    for (double t : swaps) std::fprintf(out, "swap %.6f\n", t);
    ss::Symbolizer symbols;
    for (const ss::Sample& s : sampler.Samples()) {
      std::fprintf(out, "sample %.6f %s\t%s\n", s.seconds, ss::KindOf(s, symbols).c_str(),
                   ss::PathOf(s, 6, symbols).c_str());
    }
    std::fclose(out);
  }
};

Profile& TheProfile() {
  static Profile profile;
  return profile;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static const Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  Profile& profile = TheProfile();
  if (!profile.started) profile.started = profile.sampler.Start();
  next(window);
  if (profile.swaps.size() < profile.swaps.capacity()) profile.swaps.push_back(ss::Now());
}
