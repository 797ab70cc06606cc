#pragma once
// A TCP relay between the terminal's database driver and the server that counts
// round trips: one each time the client speaks after the server answered. Point the
// connection string at port() instead of the server.

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <list>
#include <stdexcept>
#include <thread>

namespace quil::bench {

class RoundTripRelay {
public:
    RoundTripRelay(const QString& host, int port) : host_(host.toStdString()), port_(std::to_string(port))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("relay: cannot listen");
        listen_port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    ~RoundTripRelay()
    {
        stop_ = true;
        acceptor_.join(); // the only writer of connections_
        for (std::thread& thread : connections_)
            thread.join();
        ::close(listener_);
    }
    RoundTripRelay(const RoundTripRelay&) = delete;
    RoundTripRelay& operator=(const RoundTripRelay&) = delete;

    int port() const { return listen_port_; }
    quint64 round_trips() const { return round_trips_; }

private:
    static constexpr int kPollMs = 50;

    void accept_loop()
    {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, kPollMs) <= 0)
                continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0)
                connections_.emplace_back([this, client] { relay(client); });
        }
    }

    int connect_server() const
    {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0)
            return -1;
        const int server = ::socket(found->ai_family, SOCK_STREAM, 0);
        const bool connected = ::connect(server, found->ai_addr, found->ai_addrlen) == 0;
        ::freeaddrinfo(found);
        if (!connected) {
            ::close(server);
            return -1;
        }
        return server;
    }

    // Copies both ways until either side closes; a client message that follows an
    // answer of the server (or opens the talk) starts a round trip.
    void relay(int client)
    {
        const int server = connect_server();
        bool server_spoke_last = true;
        char buffer[65536];
        while (server >= 0 && !stop_) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(ends, 2, kPollMs) <= 0)
                continue;
            const bool from_client = ends[0].revents != 0;
            const int from = from_client ? client : server;
            const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
            if (n <= 0 || ::send(from_client ? server : client, buffer, size_t(n), MSG_NOSIGNAL) != n)
                break;
            if (from_client && server_spoke_last)
                ++round_trips_;
            server_spoke_last = !from_client;
        }
        ::close(client);
        if (server >= 0)
            ::close(server);
    }

    std::string host_;
    std::string port_;
    int listener_ = -1;
    int listen_port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<quint64> round_trips_ = 0;
    std::thread acceptor_;
    std::list<std::thread> connections_;
};

} // namespace quil::bench
