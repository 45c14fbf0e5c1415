#pragma once
// The start of a fuzz target: its arguments "[seed] [seconds] [rounds]",
// and a report of the input at hand when the run dies (a crash, a sanitizer
// report, an exception nobody caught), so that a failure can be replayed.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

// The sanitizers' death callback exists only in a build with the sanitizers:
// their header is installed with the compiler, their library linked only
// then.
#if defined(__SANITIZE_ADDRESS__)
#define SHOP_FUZZ_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOP_FUZZ_DEATH_CALLBACK 1
#endif
#endif
#ifdef SHOP_FUZZ_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace FuzzHarness {

struct Options {
    unsigned seed = 20240101u;
    double seconds = 2.0;
    long maxRounds = 0;   // 0: no bound
};

inline void (*g_printCurrent)() = nullptr;

// Reads the arguments, prints the run's seed and installs the reports.
inline Options Start(const char* name, int argc, char** argv, void (*printCurrent)())
{
    Options o;
    if (argc > 1) o.seed = unsigned(std::strtoul(argv[1], nullptr, 10));
    if (argc > 2) o.seconds = std::atof(argv[2]);
    if (argc > 3) o.maxRounds = std::atol(argv[3]);
    std::printf("%s seed %u for %.1f s\n", name, o.seed, o.seconds);
    g_printCurrent = printCurrent;
#ifdef SHOP_FUZZ_DEATH_CALLBACK
    __sanitizer_set_death_callback(printCurrent);
#endif
    std::set_terminate([] {
        g_printCurrent();
        try {
            if (const std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "uncaught %s: %s\n", typeid(e).name(), e.what());
        } catch (...) {
            std::fprintf(stderr, "uncaught exception of another type\n");
        }
        std::abort();
    });
    return o;
}

} // namespace FuzzHarness
