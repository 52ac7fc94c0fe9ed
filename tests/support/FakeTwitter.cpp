/*
 * Runs an HTTP server on a loopback port in its own thread. The server records every GET and POST
 * and answers each one from a per-path scripted table, from canned JSON picked by path prefix, or,
 * for the two OAuth token endpoints, by checking the request's HMAC-SHA1 signature. The handler
 * runs on the server thread while tests call setConsumer, setPin, answer and requests from their
 * own thread, so the recorded requests, scripted answers, consumer credentials and pin all sit
 * behind one mutex. verifyOAuth rebuilds the signature base string from the recorded method, URL,
 * Authorization fields, query and form body.
 */
#include "tests/support/FakeTwitter.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace fixtures {

namespace {

// Every byte except ASCII letters, digits and -._~ becomes %XX with upper-case hex, so "a b" gives
// "a%20b". Names, values, the URL and both keys go through this same encoding, so the sorted base
// string matches what the client signed.
std::string percentEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble, then the low: a space (0x20) gives '2' then '0'.
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it, so "%4" at the end or "%zz" pass
        // through literally.
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            // The two digits are read as base 16 to give the byte, and i skips past them.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Splits on '&' and then on the first '=': "a=1&b" gives (a,1) and (b,""). '+' is not turned into
// a space. Empty text adds nothing, but a trailing '&' adds an empty pair, because start == size
// still passes the loop test.
void addForm(Pairs& pairs, const std::string& text) {
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        // min maps npos to the end, so the last piece runs to the end of the text and start then
        // passes size, which ends the loop.
        std::size_t end = std::min(text.find('&', start), text.size());
        std::string piece = text.substr(start, end - start);
        std::size_t eq = piece.find('=');
        pairs.emplace_back(percentDecode(piece.substr(0, eq)),
                           eq == std::string::npos ? "" : percentDecode(piece.substr(eq + 1)));
        start = end + 1;
    }
}

// The fields of `OAuth a="b", c="d"`.
bool parseAuthorization(const std::string& header, Pairs& fields) {
    // rfind at position 0 is a prefix test; parsing starts just after the six characters of "OAuth
    // ".
    if (header.rfind("OAuth ", 0) != 0) return false;
    std::size_t i = 6;
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == ','))
            ++i;
        std::size_t eq = header.find("=\"", i);
        // Any field without =" fails the whole header. So does a trailing space or comma after the
        // last field, because the skip reaches the end and the find fails.
        if (eq == std::string::npos) return false;
        std::size_t close = header.find('"', eq + 2);
        if (close == std::string::npos) return false;
        // The name is taken raw and the quoted value is percent-decoded.
        fields.emplace_back(header.substr(i, eq - i), percentDecode(header.substr(eq + 2, close - eq - 2)));
        i = close + 1;
    }
    return true;
}

// The first matching prefix wins. "friendships/exists" answers a bare true ahead of the broader
// "friendships/" rule. "statuses/friends" answers a user list, except "statuses/friends_timeline",
// which falls through to the default two-status list.
std::string fixtureFor(const std::string& path) {
    if (path.rfind("friendships/exists", 0) == 0) return "true";
    if (path.rfind("search", 0) == 0 || path.rfind("trends", 0) == 0)
        return R"({"results":[{"text":"found"}]})";
    if (path.rfind("users/", 0) == 0 || path.rfind("friendships/", 0) == 0 ||
        path.rfind("account/", 0) == 0 || path.rfind("blocks/", 0) == 0 ||
        path.rfind("notifications/", 0) == 0)
        return R"({"id":7,"screen_name":"bob"})";
    if (path.rfind("statuses/friends", 0) == 0 && path.rfind("statuses/friends_timeline", 0) != 0)
        return R"([{"id":7,"screen_name":"bob"}])";
    if (path.rfind("direct_messages", 0) == 0) return R"([{"id":3,"text":"psst"}])";
    return R"([{"id":1,"text":"hello"},{"id":2,"text":"world"}])";
}

} // namespace

// Header names are matched case-insensitively and the first match wins; an absent header gives "",
// the same as an empty one.
std::string FakeTwitterRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

struct FakeTwitter::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<FakeTwitterRequest> requests;
    // Keyed by the path without its leading slash and without a query, matched exactly.
    std::map<std::string, std::pair<int, std::string>> answers;
    std::string consumerKey = "consumer", consumerSecret = "consumersecret", pin = "1234567";
    // Lets handle call verifyOAuth, which reads the server's url and credentials.
    const FakeTwitter* owner = nullptr;

    void handle(const httplib::Request& req, httplib::Response& res) {
        FakeTwitterRequest record;
        record.method = req.method;
        // "/statuses/x.json" is stored as "statuses/x.json", and "/" as "".
        record.path = req.path.size() > 1 ? req.path.substr(1) : "";
        std::size_t q = req.target.find('?');
        // The query is kept still percent-encoded; addForm decodes it during verification.
        record.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        record.body = req.body;
        for (const auto& [key, value] : req.headers)
            record.headers.emplace_back(key, value);
        std::pair<int, std::string> answer{200, fixtureFor(record.path)};
        bool scripted = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The request is recorded before its answer is chosen, so requests() also lists the
            // ones that get rejected.
            requests.push_back(record);
            auto it = answers.find(record.path);
            if (it != answers.end()) answer = it->second, scripted = true;
        }
        // A scripted answer for a token path skips the OAuth check. The request token is checked
        // with an empty token secret, so the signing key is the encoded consumer secret followed
        // by '&'.
        if (record.path == "oauth/request_token" && !scripted) {
            const bool valid = owner->verifyOAuth(record, "").empty();
            answer = valid ? std::pair<int, std::string>{200, kRequestToken}
                           : std::pair<int, std::string>{401, ""};
        }
        if (record.path == "oauth/access_token" && !scripted) {
            std::string expectedPin;
            {
                std::lock_guard<std::mutex> lock(mutex);
                expectedPin = pin;
            }
            // Needs a signature keyed with kRequestTokenSecret, the token "fakerequest", and a
            // verifier equal to the pin. The token and verifier are matched as raw text in the
            // header.
            const bool valid =
                owner->verifyOAuth(record, kRequestTokenSecret).empty() &&
                record.header("Authorization").find("oauth_token=\"fakerequest\"") != std::string::npos &&
                record.header("Authorization").find("oauth_verifier=\"" + expectedPin + "\"") !=
                    std::string::npos;
            answer =
                valid ? std::pair<int, std::string>{200, kAccessToken} : std::pair<int, std::string>{401, ""};
        }
        res.status = answer.first;
        // A 304 answer is sent without a body.
        if (answer.first != 304) res.set_content(answer.second, "application/json");
    }
};

FakeTwitter::FakeTwitter() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    // owner must be set before the server thread starts taking requests.
    s.owner = this;
    // Captures Impl by reference; Impl sits behind a unique_ptr, so its address stays fixed for
    // the server's life.
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    // One request per connection, so that stopping never waits for an idle keep-alive connection.
    s.server.set_keep_alive_max_count(1);
    // The port is bound before the thread starts, so host() and url() are valid as soon as the
    // constructor returns.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Spins until the server is listening, so a test's first request does not race its start-up.
    while (!s.server.is_running())
        std::this_thread::yield();
}

FakeTwitter::~FakeTwitter() {
    // stop must come before join, or join would wait on a listen loop that never ends.
    impl_->server.stop();
    impl_->thread.join();
}

std::string FakeTwitter::host() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

// Serves both the clients and the signature base string, which uses the scheme, host, port and
// path without the query.
std::string FakeTwitter::url(const std::string& path) const {
    return "http://" + host() + "/" + path;
}

void FakeTwitter::setConsumer(std::string key, std::string secret) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->consumerKey = std::move(key);
    impl_->consumerSecret = std::move(secret);
}

void FakeTwitter::setPin(std::string pin) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->pin = std::move(pin);
}

void FakeTwitter::answer(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Replaces any earlier answer for the same path and applies to every later request on it.
    impl_->answers[path] = {status, std::move(body)};
}

std::vector<FakeTwitterRequest> FakeTwitter::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Returns a copy, so the caller can inspect it while the server keeps appending.
    return impl_->requests;
}

// Answers "" when the signature matches, otherwise a reason for the test to print.
std::string FakeTwitter::verifyOAuth(const FakeTwitterRequest& request,
                                     const std::string& tokenSecret) const {
    Pairs fields;
    if (!parseAuthorization(request.header("Authorization"), fields)) return "no OAuth Authorization";
    std::string key, secret, signature, method;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        key = impl_->consumerKey;
        secret = impl_->consumerSecret;
    }
    Pairs parameters;
    for (const auto& [name, value] : fields) {
        if (name == "oauth_signature")
            signature = value;
        else if (name == "oauth_signature_method")
            method = value;
        // A consumer key other than the configured one fails at once.
        if (name == "oauth_consumer_key" && value != key) return "unknown consumer " + value;
        // realm and oauth_signature stay out of the signed parameters; every other Authorization
        // field goes in.
        if (name != "realm" && name != "oauth_signature") parameters.emplace_back(name, value);
    }
    if (method != "HMAC-SHA1") return "signature method " + method;
    addForm(parameters, request.query);
    // The body joins the parameters when it is form-encoded or when it has no Content-Type at all.
    if (request.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0 ||
        request.header("Content-Type").empty())
        addForm(parameters, request.body);
    Pairs encoded;
    for (const auto& [name, value] : parameters)
        encoded.emplace_back(percentEncode(name), percentEncode(value));
    // Pairs are sorted by encoded name, then by encoded value, and joined as name=value with '&'.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded)
        normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    // The normalized string is encoded again, so its '&' and '=' become %26 and %3D inside the
    // base string.
    const std::string base =
        request.method + "&" + percentEncode(url(request.path)) + "&" + percentEncode(normalized);
    const std::string signingKey = percentEncode(secret) + "&" + percentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), signingKey.data(), static_cast<int>(signingKey.size()),
         reinterpret_cast<const unsigned char*>(base.data()), base.size(), digest, &length);
    // A SHA-1 digest is 20 bytes, which is 28 base64 characters plus a terminator, so 64 bytes is
    // enough; EVP_EncodeBlock returns the length without the terminator.
    unsigned char encodedDigest[64];
    const int written = EVP_EncodeBlock(encodedDigest, digest, static_cast<int>(length));
    const std::string expected(reinterpret_cast<char*>(encodedDigest), static_cast<std::size_t>(written));
    return expected == signature ? std::string() : "signature " + signature + " is not " + expected;
}

} // namespace fixtures
