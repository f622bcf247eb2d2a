#pragma once

#include <QtGlobal>

namespace sonmetra::link {

// What a gauge model is on the line and in its memory. The codec, the link, the file slots and the
// simulator take every figure of the gauge from one of these; nothing else knows how a reading is
// coded.
struct GaugeModel
{
    // Data bytes of one reading on the line, low byte first.
    int bytesPerReading = 2;
    // Files the gauge stores; a block's address is its file's number, 0 to storedFiles - 1.
    int storedFiles = 6;
    // Readings one block of a stored file carries at most.
    int readingsPerBlock = 62;
    // Counts in a millimetre: a reading of n counts is n / countsPerMillimetre mm. Kept as the
    // divisor, since 1234 / 100.0 is the double nearest 12.34 and 1234 * 0.01 need not be.
    int countsPerMillimetre = 100;

    // The largest count the data bytes hold.
    constexpr quint32 largestCount() const
    {
        return bytesPerReading >= 4 ? 0xffffffffu : (quint32{1} << (8 * bytesPerReading)) - 1;
    }
    // The largest reading, in millimetres.
    constexpr double largestReading() const { return double(largestCount()) / countsPerMillimetre; }
    // A reading in the unit the data set keeps.
    constexpr float millimetres(quint32 count) const
    {
        return static_cast<float>(count / double(countsPerMillimetre));
    }
};

// The thickness gauge: readings in hundredths of a millimetre in two bytes (0.00 to 655.35 mm),
// six stored files, 62 readings a block (124 data bytes, the most a packet carries).
inline constexpr GaugeModel ThicknessGauge{};

} // namespace sonmetra::link
