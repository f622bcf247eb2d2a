// A stand-in for sonmetra-import that misbehaves as a damaged file could make the real program
// misbehave: it reports a little progress, then crashes (STAND_IN_CRASHES) or never finishes.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

int main()
{
    std::puts("progress 10");
    std::fflush(stdout);
#ifdef STAND_IN_CRASHES
    std::raise(SIGSEGV);
#endif
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
