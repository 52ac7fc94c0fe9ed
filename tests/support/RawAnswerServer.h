// A server on 127.0.0.1 that answers each connection with bytes as given, then closes it: for answers the
// scripted server cannot write (folded header lines, a head cut off before its blank line).
// It reads each request's head first, so the close is orderly and the client sees the bytes, then the end.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace fixtures {

class RawAnswerServer {
public:
    // Every connection gets `answer`.
    explicit RawAnswerServer(std::string answer);
    // Connection i gets answers[i], and every one after the last gets the last.
    explicit RawAnswerServer(std::vector<std::string> answers);
    ~RawAnswerServer();
    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    // Connections accepted so far.
    int connections() const { return connections_; }

private:
    void serve();

    std::vector<std::string> answers_;
    int listener_ = -1, port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace fixtures
