// How the screens see a terminal transport's TCP connection.
#pragma once

#include "platform/comms/TcpLink.h"
#include "pos/EftposTransport.h"

namespace pos {

inline EftposTransport::Link tcpLinkState(comms::TcpLink& link)
{
    switch (link.state()) {
    case comms::TcpLink::Connected:
        return EftposTransport::Link::Up;
    case comms::TcpLink::Connecting:
        return EftposTransport::Link::Connecting;
    default:
        return EftposTransport::Link::Down;
    }
}

} // namespace pos
