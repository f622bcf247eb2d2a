#pragma once

#include "link/InstrumentLink.h"

namespace sonmetra::test {

// The link's insides, for the tests that check the conversation itself: the link record, the
// serial port and the protocol operations the verbs are made of.
class LinkProbe
{
public:
    explicit LinkProbe(link::InstrumentLink* link)
        : CommRec(link->CommRec), ComPort1(link->ComPort1), target(link)
    {
    }

    TCommRec& CommRec;
    serial::SerialPort* const ComPort1;

    void SendCommand(char letter) { target->SendCommand(letter); }
    bool SendPacket(const link::TCommPacket& packet) { return target->SendPacket(packet); }
    void CommRetry() { target->CommRetry(); }
    void HandlePacket(const QByteArray& body) { target->HandlePacket(body); }
    void PacketReceived(const QByteArray& body) { target->PacketReceived(body); }
    void OpenPort() { target->OpenPort(); }
    void ClosePort() { target->ClosePort(); }

private:
    link::InstrumentLink* const target;
};

inline LinkProbe probe(link::InstrumentLink* link)
{
    return LinkProbe(link);
}

// Opens COM `comNumber` and sends 'H', as the connect command does once a port is picked.
inline void startHandshake(link::InstrumentLink* link, quint16 comNumber)
{
    link->connectTo(comNumber);
}

} // namespace sonmetra::test
