/*
 * Keeps a map from each trigger handle to the clock call id of its pending countdown, or 0
 * (Disarmed) when there is none. Arming replaces the call. When the call fires, its callback
 * resets the entry and reports the handle. Removal cancels the call before erasing the entry.
 */
#include "platform/serial/TimerTriggers.h"

#include "platform/error/PlatformError.h"
#include "platform/serial/Ticks.h"

#include <QCoreApplication>
#include <limits>
#include <utility>

namespace sonmetra::serial {

TimerTriggers::TimerTriggers(Clock& clock, std::function<void(quint16)> expired)
    : clock(clock), expired(std::move(expired))
{
}

TimerTriggers::~TimerTriggers()
{
    removeAll();
}

quint16 TimerTriggers::add()
{
    // At most 65535 handles can exist, because 0 is never handed out.
    if (countdowns.size() >= std::numeric_limits<quint16>::max())
        throw PlatformError(QCoreApplication::translate(
            "sonmetra::serial", "All timer triggers of the serial port are in use"));
    // Handles wrap past 65535 and skip 0 and any handle still in use. The size check above leaves
    // one free, so the loop ends.
    do {
        ++lastHandle;
    } while (lastHandle == 0 || countdowns.contains(lastHandle));
    countdowns.emplace(lastHandle, Disarmed);
    return lastHandle;
}

void TimerTriggers::arm(quint16 handle, int ticks)
{
    const auto found = countdowns.find(handle);
    if (found == countdowns.end())
        return;
    // Cancelling Disarmed does nothing, because clock ids are never 0 and unknown ids are ignored.
    clock.cancel(found->second);
    // Negative ticks count as 0, so the trigger fires on the next clock callback.
    found->second = clock.callAfter(ticksToMs(qMax(0, ticks)), [this, handle] {
        // The entry is reset before expired runs, so the handler may re-arm or remove the same
        // handle.
        countdowns[handle] = Disarmed;
        expired(handle);
    });
}

void TimerTriggers::disarm(quint16 handle)
{
    const auto found = countdowns.find(handle);
    if (found == countdowns.end())
        return;
    clock.cancel(found->second);
    found->second = Disarmed;
}

void TimerTriggers::remove(quint16 handle)
{
    disarm(handle);
    countdowns.erase(handle);
}

void TimerTriggers::removeAll()
{
    // Every pending call is cancelled, so no callback runs into the cleared map; the destructor
    // relies on this.
    for (const auto& [handle, id] : countdowns)
        clock.cancel(id);
    countdowns.clear();
}

bool TimerTriggers::isArmed(quint16 handle) const
{
    const auto found = countdowns.find(handle);
    return found != countdowns.end() && found->second != Disarmed;
}

} // namespace sonmetra::serial
