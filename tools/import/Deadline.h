#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace sonmetra::importer {

// A time limit on a stretch of work that may never return (a damaged file can make the Access
// library loop without end): if the object still lives after `seconds`, `message` is written to
// the file descriptor `fd` and the process ends with exit status 1 at once. Ending the object in
// time stops the watch.
class Deadline
{
public:
    Deadline(int seconds, QByteArray message, int fd);
    ~Deadline();

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex;
    std::condition_variable stopped;
    bool finished = false;
    std::thread watch;
};

} // namespace sonmetra::importer
