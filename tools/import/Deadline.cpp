#include "Deadline.h"

#include <chrono>

#include <unistd.h>

namespace sonmetra::importer {

Deadline::Deadline(int seconds, QByteArray message, int fd)
{
    watch = std::thread([this, seconds, message = std::move(message), fd] {
        std::unique_lock lock(mutex);
        if (stopped.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; }))
            return;
        // The work is stuck inside code that cannot be interrupted: only ending the process
        // stops it. Nothing has been written by then.
        [[maybe_unused]] const auto written = ::write(fd, message.constData(), message.size());
        ::_exit(1);
    });
}

Deadline::~Deadline()
{
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    stopped.notify_all();
    watch.join();
}

} // namespace sonmetra::importer
