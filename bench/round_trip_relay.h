#pragma once
// A TCP relay between the terminal's database driver and the server that counts
// round trips (one each time the client speaks after the server answered) and may
// hold every chunk for a set delay in each direction, as a Wi-Fi link between a
// tablet and the server does. Point the connection string at port() instead of the
// server.

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <list>
#include <stdexcept>
#include <string>
#include <thread>

namespace quil::bench {

class RoundTripRelay {
public:
    // `delay`: how long each chunk waits in the relay, in each direction.
    RoundTripRelay(const QString& host, int port, std::chrono::microseconds delay = {})
        : host_(host.toStdString()), port_(std::to_string(port)), delay_(delay)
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
    using Clock = std::chrono::steady_clock;
    static constexpr int kPollMs = 50;

    // Bytes read from one end, due at the other end at `due`.
    struct Chunk {
        Clock::time_point due;
        std::string bytes;
    };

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

    // A held chunk goes out as soon as it is due: no waiting for more to send with it.
    static void send_at_once(int fd)
    {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    // Sends the chunks that are due; false when the receiving end is gone.
    static bool send_due(std::deque<Chunk>& queue, int to, Clock::time_point now)
    {
        for (; !queue.empty() && queue.front().due <= now; queue.pop_front()) {
            const std::string& bytes = queue.front().bytes;
            if (::send(to, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
                return false;
        }
        return true;
    }

    // Milliseconds until the first held chunk is due (rounded up), or the poll interval.
    static int wait_ms(const std::deque<Chunk>& to_server, const std::deque<Chunk>& to_client, Clock::time_point now)
    {
        int wait = kPollMs;
        for (const std::deque<Chunk>* queue : {&to_server, &to_client})
            if (!queue->empty()) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(queue->front().due - now).count();
                wait = std::min(wait, int(std::max<long long>(left, 0)));
            }
        return wait;
    }

    // Copies both ways, each chunk after the delay, until either side closes; a
    // client message that follows an answer of the server (or opens the talk)
    // starts a round trip.
    void relay(int client)
    {
        const int server = connect_server();
        send_at_once(client);
        if (server >= 0)
            send_at_once(server);
        bool server_spoke_last = true;
        std::deque<Chunk> to_server, to_client;
        char buffer[65536];
        while (server >= 0 && !stop_) {
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            const int ready = ::poll(ends, 2, wait_ms(to_server, to_client, Clock::now()));
            bool open = true;
            for (int end = 0; ready > 0 && end < 2 && open; ++end) {
                if (ends[end].revents == 0)
                    continue;
                const bool from_client = end == 0;
                const ssize_t n = ::recv(ends[end].fd, buffer, sizeof buffer, 0);
                open = n > 0;
                if (!open)
                    break;
                (from_client ? to_server : to_client).push_back({Clock::now() + delay_, std::string(buffer, n)});
                if (from_client && server_spoke_last)
                    ++round_trips_;
                server_spoke_last = !from_client;
            }
            // What one end sent before it closed still reaches the other.
            const Clock::time_point now = open ? Clock::now() : Clock::time_point::max();
            if (!send_due(to_server, server, now) || !send_due(to_client, client, now) || !open)
                break;
        }
        ::close(client);
        if (server >= 0)
            ::close(server);
    }

    std::string host_;
    std::string port_;
    std::chrono::microseconds delay_;
    int listener_ = -1;
    int listen_port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<quint64> round_trips_ = 0;
    std::thread acceptor_;
    std::list<std::thread> connections_;
};

} // namespace quil::bench
