/*
 * Opens a loopback listener that is never accepted from, then makes one client connection that
 * takes its only queue place, so later connections to its port get no answer. The destructor
 * closes both sockets, and address() gives the port in tcp URL form.
 */
#include "silent_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace quil::test {

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

SilentPrinter::SilentPrinter()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, and getsockname then writes the chosen port back
    // into address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    // A backlog of 0 holds one finished connection; the filler takes that place.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in target = loopback(port_);
    // The filler connects only after listen, so the kernel finishes it into the backlog without
    // any accept, which fills the queue.
    if (::connect(filler_, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        throw std::runtime_error("the filler connection failed");
}

SilentPrinter::~SilentPrinter()
{
    ::close(filler_);
    ::close(listener_);
}

QString SilentPrinter::address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(port_); }

} // namespace quil::test
