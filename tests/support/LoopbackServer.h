// A scripted HTTP (or HTTPS) server on 127.0.0.1, on a free port, running in its own threads for one
// test. Each method and path answers as scripted or as a responder function decides (unscripted ones: 404
// "not found"); every request is recorded with its raw body (multipart bodies too, byte for byte); requests
// may be held until released, delayed, closed without an answer, redirected, or answered with an endless or
// over-announced body. The HTTPS variant presents a certificate for "localhost" and 127.0.0.1 (and any extra
// names given) signed by a certificate authority made for the server; trust it with
// platform::setTestTrustedCertificates(caCertificatePEM()).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

struct LoopbackAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "text/plain";
    // Waits this many real seconds before answering (for concurrency, never for timing).
    double delay = 0;
    // Waits until `release` (or the server's end) before answering.
    bool hold = false;
    // Closes the connection without any answer.
    bool closeWithoutAnswer = false;
    // A 302 to this URL (absolute or a path on this server), with `body` as its page.
    std::string redirectTo;
    // Streams body bytes until the client goes away.
    bool endless = false;
    // Announces this Content-Length and streams that many bytes (instead of `body`).
    std::size_t announcedLength = 0;
    // When set, a request without exactly this "Authorization" header gets a 401 with a Basic challenge.
    std::string authorization;

    // Builders: LoopbackAnswer::text("hello", 404).held().
    static LoopbackAnswer text(std::string body, int status = 200);
    LoopbackAnswer held() && { return hold = true, std::move(*this); }
    LoopbackAnswer closed() && { return closeWithoutAnswer = true, std::move(*this); }
    LoopbackAnswer redirect(std::string to) && { return redirectTo = std::move(to), std::move(*this); }
    LoopbackAnswer streaming() && { return endless = true, std::move(*this); }
    LoopbackAnswer announcing(std::size_t length) && { return announcedLength = length, std::move(*this); }
    LoopbackAnswer guarded(std::string header) && {
        return authorization = std::move(header), std::move(*this);
    }
};

struct LoopbackRequest {
    // `path` is the whole target, query included; `body` the bytes as sent.
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string header(const std::string& name) const;
};

class LoopbackServer {
public:
    // `extraNames`: further host names the HTTPS certificate covers (for host-map tests).
    explicit LoopbackServer(bool https = false, std::vector<std::string> extraNames = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port><path>" (https for the HTTPS variant).
    std::string url(const std::string& path) const;
    void answer(const std::string& method, const std::string& path, LoopbackAnswer answer);
    // Answers each request for `path` (query excluded) with what `responder` returns for it. It runs on a
    // server thread; a scripted answer for the same method and path takes precedence.
    using Responder = std::function<LoopbackAnswer(const LoopbackRequest&)>;
    void answerWith(const std::string& method, const std::string& path, Responder responder);

    // Lets every held request answer.
    void release();
    std::vector<LoopbackRequest> requests() const;
    // Waits on the server's own progress until `count` requests have arrived: at most `seconds` when given,
    // else as long as they take (a hang is ended by ctest's time-out).
    bool waitForRequests(std::size_t count, std::optional<double> seconds = std::nullopt) const;
    // The most requests in progress at once so far, and the number in progress now.
    int maxConcurrent() const;
    int inProgress() const;

    // PEM text of the certificate authority (HTTPS variant; empty otherwise).
    const std::string& caCertificatePEM() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A loopback port that refuses every connection for the fixture's lifetime: a bound socket that never
// listens, so no other server (of this or a parallel test process) can take the port meanwhile.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1, port_ = 0;
};

} // namespace fixtures
