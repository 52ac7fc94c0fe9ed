/*
 * Serves fixed raw byte strings over loopback on one background thread, one connection at a time.
 * Each connection's request is read up to the end of its headers and answered with the next
 * string, the last one repeating, and then the connection is half-closed and closed.
 */
#include "tests/support/RawAnswerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace fixtures {

RawAnswerServer::RawAnswerServer(std::string answer)
    : RawAnswerServer(std::vector<std::string>{std::move(answer)}) {}

RawAnswerServer::RawAnswerServer(std::vector<std::string> answers) : answers_(std::move(answers)) {
    // An empty list is refused because serve indexes with answers_.size() - 1.
    if (answers_.empty()) throw std::invalid_argument("raw answer server: no answer");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // With port 0, bind chooses a free loopback port, which getsockname reads back.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("raw answer server: no listening socket");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

RawAnswerServer::~RawAnswerServer() {
    // Wakes the blocked accept, which then fails and ends the thread.
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

std::string RawAnswerServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RawAnswerServer::serve() {
    for (;;) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        // With answers {A, B}, connections 0, 1 and 2 get A, B and B.
        std::size_t index = std::min(static_cast<std::size_t>(connections_++), answers_.size() - 1);
        std::string request;
        char buffer[1024];
        // Any request body is left unread; end of stream or an error also stops the reading, and
        // the answer is sent regardless.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string& answer = answers_[index];
        for (std::size_t sent = 0; sent < answer.size();) {
            // Loops over partial sends; MSG_NOSIGNAL turns a vanished client into an error instead
            // of SIGPIPE.
            ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
}

} // namespace fixtures
