/*
 * Runs an httplib server, plain or TLS with certificates minted at start, on a loopback port in
 * its own thread, and routes every method and path to one handler. Impl keeps the shared state
 * under one mutex: scripted answers and responders keyed by method and path, the log of received
 * requests, the concurrency counters and the released and stopping flags. handle records each
 * request and wakes waiters, may block until release or shutdown, and then writes the scripted
 * reply. The test thread scripts answers, releases held requests and reads the log through the
 * public methods, all under that same mutex.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace fixtures {

namespace {

// Where a multipart request's Content-Type waits while httplib reads the body (see the constructor).
constexpr const char* kHiddenType = "X-Loopback-Multipart-Type";

// Owns the generated keys and certificates for the server's lifetime; the OpenSSL free functions
// accept null, so a partly built set is freed as well.
struct Certificates {
    EVP_PKEY* caKey = nullptr;
    X509* ca = nullptr;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string caPEM;
    ~Certificates() {
        X509_free(cert);
        EVP_PKEY_free(key);
        X509_free(ca);
        EVP_PKEY_free(caKey);
    }
};

// Builds an extension from OpenSSL config text such as "critical,CA:TRUE", with `issuer` as the
// issuing certificate, which the key-identifier extensions read; the certificate keeps its own
// copy, so the built one is freed.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("certificate extension " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Version value 2 means X.509 v3, and validity runs from an hour ago to seven days ahead. The
// issuer and the signature are left to the caller.
X509* makeCertificate(EVP_PKEY* key, long serial, const char* commonName) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

void makeCertificates(Certificates& c, const std::vector<std::string>& extraNames) {
    c.caKey = EVP_EC_gen("P-256");
    c.key = EVP_EC_gen("P-256");
    if (!c.caKey || !c.key) throw std::runtime_error("key generation failed");

    c.ca = makeCertificate(c.caKey, 1, "Loopback Test Authority");
    X509_set_issuer_name(c.ca, X509_get_subject_name(c.ca));
    addExtension(c.ca, c.ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(c.ca, c.ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(c.ca, c.ca, NID_subject_key_identifier, "hash");
    X509_sign(c.ca, c.caKey, EVP_sha256());

    c.cert = makeCertificate(c.key, 2, "localhost");
    X509_set_issuer_name(c.cert, X509_get_subject_name(c.ca));
    std::string names = "DNS:localhost,IP:127.0.0.1";
    for (const std::string& n : extraNames)
        names += ",DNS:" + n;
    addExtension(c.cert, c.ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(c.cert, c.ca, NID_subject_alt_name, names);
    addExtension(c.cert, c.ca, NID_ext_key_usage, "serverAuth");
    addExtension(c.cert, c.ca, NID_authority_key_identifier, "keyid");
    X509_sign(c.cert, c.caKey, EVP_sha256());

    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, c.ca);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    c.caPEM.assign(data, static_cast<std::size_t>(size));
    BIO_free(bio);
}

// The accepted socket of a request: found by its two ports, since the server does not hand it out.
int socketOf(const httplib::Request& req) {
    // With TLS, the connection already knows its descriptor; otherwise every descriptor is probed.
    if (req.ssl) return SSL_get_fd(req.ssl);
    for (int fd = 3; fd < 65536; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t a = sizeof local, b = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &a) != 0 || local.sin_family != AF_INET)
            continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &b) != 0) continue;
        // A client in this same process holds the other end with the ports swapped, so matching
        // local to local_port and peer to remote_port picks the server's accepted socket.
        if (ntohs(local.sin_port) == req.local_port && ntohs(peer.sin_port) == req.remote_port) return fd;
    }
    return -1;
}

} // namespace

LoopbackAnswer LoopbackAnswer::text(std::string body, int status) {
    LoopbackAnswer answer;
    answer.body = std::move(body);
    answer.status = status;
    return answer;
}

// Case-insensitive, as HTTP header names are; the first match wins, and a missing header gives an
// empty string.
std::string LoopbackRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

// Lives on the heap behind impl_, so the handler lambdas' references to it stay valid while the
// server thread runs.
struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool https = false;
    Certificates certificates;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::pair<std::string, std::string>, LoopbackAnswer> answers;
    std::map<std::pair<std::string, std::string>, LoopbackServer::Responder> responders;
    std::vector<LoopbackRequest> requests;
    // released is never cleared, so after one release every later held request answers at once;
    // only the destructor sets stopping.
    bool released = false, stopping = false;
    // current counts handlers between recording and answering; most is its peak.
    int current = 0, most = 0;

    void handle(const httplib::Request& req, httplib::Response& res);
};

void LoopbackServer::Impl::handle(const httplib::Request& req, httplib::Response& res) {
    LoopbackAnswer answer;
    bool scripted = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The request is recorded before the lookup, so waitForRequests counts every arrival,
        // including requests that then wait or get a 404; multipart types are logged under their
        // real name.
        LoopbackRequest record{req.method, req.target, req.body, {}};
        for (const auto& [key, value] : req.headers)
            record.headers.emplace_back(key == kHiddenType ? "Content-Type" : key, value);
        requests.push_back(record); // the responder below still reads it
        most = std::max(most, ++current);
        // Keyed by req.path, so the query takes no part in choosing an answer, although the record
        // keeps the full target.
        auto it = answers.find({req.method, req.path});
        if (it != answers.end()) {
            answer = it->second;
            scripted = true;
        } else if (auto r = responders.find({req.method, req.path}); r != responders.end()) {
            // The responder is copied and called without the lock, so it may take its time while
            // the test thread scripts and reads; the copy stays usable even if answerWith replaces
            // the entry.
            LoopbackServer::Responder responder = r->second;
            lock.unlock();
            answer = responder(record);
            lock.lock();
            scripted = true;
        }
        // Wakes waitForRequests; the hold wait below shares this condition variable with release
        // and the destructor.
        changed.notify_all();
        if (answer.hold) changed.wait(lock, [&] { return released || stopping; });
    }
    // The delay runs outside the lock, so concurrent requests overlap and maxConcurrent sees them.
    if (answer.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(answer.delay));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Decremented before the response is written, so inProgress can drop while the bytes are
        // still in flight.
        --current;
        changed.notify_all();
    }
    if (!scripted) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    if (answer.closeWithoutAnswer) {
        // Shutting the socket down both ways makes the client see the connection end with no
        // answer.
        int fd = socketOf(req);
        if (fd >= 0) shutdown(fd, SHUT_RDWR);
        return;
    }
    // Compared as exact text; a missing header reads as empty and so fails too.
    if (!answer.authorization.empty() && req.get_header_value("Authorization") != answer.authorization) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"loopback\"");
        res.set_content("who are you?", "text/plain");
        return;
    }
    res.status = answer.redirectTo.empty() ? answer.status : 302;
    for (const auto& [key, value] : answer.headers)
        res.set_header(key.c_str(), value);
    if (!answer.redirectTo.empty()) res.set_header("Location", answer.redirectTo);
    if (answer.endless) {
        res.set_chunked_content_provider(answer.contentType.c_str(),
                                         [this](std::size_t, httplib::DataSink& sink) {
                                             // Writes one shared 64 KiB block of 'x' per call
                                             // until the server stops or a write fails, that is
                                             // until the client goes away.
                                             static const std::string chunk(64 * 1024, 'x');
                                             return !stopping && sink.write(chunk.data(), chunk.size());
                                         });
    } else if (answer.announcedLength) {
        res.set_content_provider(answer.announcedLength, answer.contentType.c_str(),
                                 [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     // Each call writes at most 64 KiB of the remaining `length`,
                                     // and httplib calls again until the announced total has been
                                     // sent.
                                     static const std::string chunk(64 * 1024, 'x');
                                     (void)offset;
                                     return !stopping &&
                                            sink.write(chunk.data(), std::min(length, chunk.size()));
                                 });
    } else {
        res.set_content(answer.body, answer.contentType.c_str());
    }
}

LoopbackServer::LoopbackServer(bool https, std::vector<std::string> extraNames)
    : impl_(std::make_unique<Impl>()) {
    // s refers to the heap Impl, which outlives the server thread because the destructor joins
    // that thread.
    Impl& s = *impl_;
    s.https = https;
    if (https) {
        makeCertificates(s.certificates, extraNames);
        s.server = std::make_unique<httplib::SSLServer>(s.certificates.cert, s.certificates.key);
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
    // httplib parses a multipart body into parts and keeps it nowhere whole; with its type hidden until
    // the request is recorded, the body is kept as it came.
    s.server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        // Edits the parsed request in place before routing; only a type that starts with
        // "multipart/" is renamed.
        auto& request = const_cast<httplib::Request&>(req);
        auto type = request.headers.find("Content-Type");
        if (type != request.headers.end() && type->second.rfind("multipart/", 0) == 0) {
            std::string value = type->second;
            request.headers.erase(type);
            request.headers.emplace(kHiddenType, value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.server->Get(".*", handler);
    s.server->Post(".*", handler);
    s.server->Put(".*", handler);
    s.server->Delete(".*", handler);
    s.server->Patch(".*", handler);
    s.server->Options(".*", handler);
    // The client side decides the time-outs; a held request must not be cut by the server.
    s.server->set_read_timeout(300);
    s.server->set_write_timeout(300);
    // One request per connection, so that stopping never waits for an idle keep-alive connection.
    s.server->set_keep_alive_max_count(1);
    s.port = s.server->bind_to_any_port("127.0.0.1");
    if (s.port <= 0) throw std::runtime_error("loopback server: no port");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    // A stop before the server runs would be lost; the socket already listens, so this is short.
    while (!s.server->is_running())
        std::this_thread::yield();
}

// stopping is set and broadcast before stop, so held handlers wake and streaming providers return
// false; otherwise their worker threads would stay blocked while the server shuts down.
LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        impl_->changed.notify_all();
    }
    impl_->server->stop();
    impl_->thread.join();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(impl_->https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) +
           path;
}

// Replaces any earlier answer for the same pair; requests already past the lookup keep the copy
// they took.
void LoopbackServer::answer(const std::string& method, const std::string& path, LoopbackAnswer answer) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->answers[{method, path}] = std::move(answer);
}

void LoopbackServer::answerWith(const std::string& method, const std::string& path, Responder responder) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->responders[{method, path}] = std::move(responder);
}

void LoopbackServer::release() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->released = true;
    impl_->changed.notify_all();
}

std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requests;
}

// Counts recorded arrivals, not finished answers; with a time limit, it answers whether the count
// was reached when the wait ended.
bool LoopbackServer::waitForRequests(std::size_t count, std::optional<double> seconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto arrived = [&] { return impl_->requests.size() >= count; };
    if (!seconds) {
        impl_->changed.wait(lock, arrived);
        return true;
    }
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(*seconds), arrived);
}

int LoopbackServer::maxConcurrent() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->most;
}

int LoopbackServer::inProgress() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->current;
}

const std::string& LoopbackServer::caCertificatePEM() const {
    return impl_->certificates.caPEM;
}

// Binding to port 0 on loopback lets the system choose a free port, which getsockname then reads
// back.
ClosedPort::ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("closed port: no socket");
    port_ = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() {
    if (fd_ >= 0) close(fd_);
}

} // namespace fixtures
