// A stand-in for sonmetra-import that misbehaves as a damaged file could make the real program
// misbehave: it reports a little progress, then crashes (STAND_IN_CRASHES) or never finishes.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <sys/resource.h>

int main()
{
    std::puts("progress 10");
    std::fflush(stdout);
#ifdef STAND_IN_CRASHES
    // No core file in the test's folder, whatever the machine's limits.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::raise(SIGSEGV);
#endif
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
