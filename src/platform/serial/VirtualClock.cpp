/*
 * Time moves only when advance() is called. Calls are ordered by due time and then by id, so calls
 * due together run in the order they were scheduled, and dueById lets cancel() find a call's key.
 */
#include "platform/serial/Clock.h"

namespace sonmetra::serial {

int VirtualClock::callAfter(qint64 delayMs, std::function<void()> fn)
{
    const int id = ++lastId;
    const qint64 due = now + qMax<qint64>(0, delayMs);
    pending.emplace(Key{due, id}, std::move(fn));
    dueById.emplace(id, due);
    return id;
}

void VirtualClock::cancel(int id)
{
    const auto found = dueById.find(id);
    if (found == dueById.end())
        return;
    pending.erase(Key{found->second, id});
    dueById.erase(found);
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = now + qMax<qint64>(0, ms);
    while (!pending.empty() && pending.begin()->first.first <= target) {
        const auto first = pending.begin();
        now = first->first.first;
        dueById.erase(first->first.second);
        // The call is removed before it runs, so it may schedule or cancel calls; any that fall
        // due by target still run in this loop.
        const std::function<void()> fn = std::move(first->second);
        pending.erase(first);
        fn();
    }
    now = target;
}

} // namespace sonmetra::serial
