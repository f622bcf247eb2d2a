/*
 * Resets the link record before a port opens, and maps a protocol command letter to the
 * transaction it starts, where ctIdle means nothing is to be sent.
 */
#include "link/CommRec.h"

namespace sonmetra {

void ResetLink(TCommRec& rec)
{
    // ComNumber and TriggerHandle stay as they are: connectTo stores the COM number before
    // OpenPort calls this, and OpenPort sets the handle right after.
    rec.PortOpen = false;
    rec.Task = ctIdle;
    rec.Connected = false;
    rec.TxLength = 0;
    rec.RetryCount = 0;
}

TCommTask taskForCommand(char letter, TCommTask running)
{
    switch (letter) {
    case 'B':
        return ctDisconnecting;
    case 'F':
        return ctFileDownload;
    case 'H':
        return ctHandshake;
    case 'W':
        return ctMeasuring;
    case 'Z':
        return ctStopping;
    case 'N':
    case 'Y':
        return running;
    default:
        return ctIdle;
    }
}

} // namespace sonmetra
