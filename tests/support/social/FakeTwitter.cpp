/*
 * Serves a scripted HTTP API and OAuth sign-in on a loopback port. Every GET and POST goes to
 * Impl::handle, which records the request under the one mutex. It then answers with the scripted
 * status and body if the path has one, or else with a sign-in page, a friends page, a token answer
 * or a JSON fixture chosen by path prefix. Setters and readers on the test's thread share Impl's
 * fields with the server thread through that mutex. verifyOAuth rebuilds the HMAC-SHA1 base string
 * from the Authorization header, the query and a form body, and compares the result with the
 * signature the client sent.
 */
#include "tests/support/social/FakeTwitter.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <strings.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "tests/support/ImageFixtures.h"

namespace fixtures {

namespace {

// Keeps letters, digits and '-', '.', '_', '~' and writes every other byte as '%' with two
// upper-case hex digits, so a space becomes "%20" and "=" becomes "%3D"; the base string is
// compared byte for byte, so this exact form matters.
std::string percentEncode(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// A '%' followed by two hex digits becomes that byte; a '%' without them is copied as it is, and
// '+' is not turned into a space.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Appends each '&'-separated name=value of `text`, both decoded. A piece without '=' gets an empty
// value, so "a=1&b" adds (a,1) and (b,""). A trailing '&' adds an empty pair, and an empty `text`
// adds nothing.
void addForm(Pairs& pairs, const std::string& text) {
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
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
    if (header.rfind("OAuth ", 0) != 0) return false;
    std::size_t i = 6;
    while (i < header.size()) {
        // Values are percent-decoded but names are taken as they stand; a space or comma after the
        // last field leaves no further '="' to find, so such a header is refused.
        while (i < header.size() && (header[i] == ' ' || header[i] == ','))
            ++i;
        std::size_t eq = header.find("=\"", i);
        if (eq == std::string::npos) return false;
        std::size_t close = header.find('"', eq + 2);
        if (close == std::string::npos) return false;
        fields.emplace_back(header.substr(i, eq - i), percentDecode(header.substr(eq + 2, close - eq - 2)));
        i = close + 1;
    }
    return true;
}

// Every user has id 7 and is followed, and its picture address points back at this server's
// "pictures/" path. Names go in unescaped, so they must hold no quote or backslash.
std::string userJSON(const std::string& host, const std::string& screenName, const std::string& name) {
    return R"({"id":7,"screen_name":")" + screenName + R"(","name":")" + name +
           R"(","following":true,"profile_image_url":"http://)" + host + "/pictures/" + screenName +
           R"(.png"})";
}

// The id fills "id", "id_str" and the last digit of the seconds in "created_at", so id 2 gives
// "10:00:02"; the time is well formed only for ids 0 to 9. Every status has the same fixed user.
std::string statusJSON(const std::string& host, int id, const std::string& text) {
    return R"({"id":)" + std::to_string(id) + R"(,"id_str":")" + std::to_string(id) + R"(","text":")" + text +
           R"(","created_at":"Sat Jan 03 10:00:0)" + std::to_string(id) + R"( +0000 2026","user":)" +
           userJSON(host, "parkfan", "Park Fan") + "}";
}

// Prefix order matters: "friendships/exists" is tested before the wider "friendships/", so it
// answers the bare "true" rather than a user. A path matching no prefix gets the two-status
// timeline.
std::string fixtureFor(const std::string& host, const std::string& path) {
    if (path.rfind("friendships/exists", 0) == 0) return "true";
    if (path.rfind("search", 0) == 0 || path.rfind("trends", 0) == 0)
        return R"({"results":[{"text":"found","id_str":"31","created_at":"Sat Jan 03 10:00:00 +0000 2026",)"
               R"("from_user":"bob","profile_image_url":"http://)" +
               host + R"(/pictures/bob.png"}]})";
    if (path.rfind("users/", 0) == 0 || path.rfind("friendships/", 0) == 0 ||
        path.rfind("account/", 0) == 0 || path.rfind("blocks/", 0) == 0 ||
        path.rfind("notifications/", 0) == 0)
        return userJSON(host, "bob", "Bob");
    if (path.rfind("direct_messages", 0) == 0) return R"([{"id":3,"text":"psst"}])";
    return "[" + statusJSON(host, 1, "hello") + "," + statusJSON(host, 2, "world") + "]";
}

std::string pageNumber(const std::string& query) {
    // The '&' put in front lets a "page=" at the very start match, and shifts positions by one, so
    // `at + 5` indexes the value in `query`. For "count=5&page=2&x=1", `at` is 8, the value starts
    // at 13 and reads "2"; a last parameter has no '&' after it, so substr runs to the end.
    const std::size_t at = ("&" + query).find("&page=");
    if (at == std::string::npos) return "0";
    const std::size_t start = at + 5;
    return query.substr(start, query.find('&', start) - start);
}

} // namespace

// Matches names without regard to case and returns the first match; a missing header and an empty
// one both give an empty string.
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
    // Keyed by path without the leading '/' and without query; a match overrides every built-in
    // answer in handle.
    std::map<std::string, std::pair<int, std::string>> answers;
    std::string consumerKey = "consumer", consumerSecret = "consumersecret", pin = "1234567";
    const FakeTwitter* owner = nullptr;
    // Built with the same PIN as `pin`'s default. setPin does not rebuild it, so a test that
    // changes the PIN and wants it shown also calls setAuthorizedPage.
    std::string authorizedPage = pinPage("1234567");
    std::vector<int> friendsPages{1};

    std::string friendsPage(const std::string& query) {
        // A missing or non-numeric page reads as 0, and a page past the list is clamped to the
        // last one: with sizes {2,3}, pages 1, 2 and 5 all list three users. The list must hold at
        // least one size.
        int page = std::atoi(pageNumber(query).c_str());
        std::lock_guard<std::mutex> lock(mutex);
        page = std::min<int>(page, static_cast<int>(friendsPages.size()) - 1);
        std::string users;
        for (int i = 0; i < friendsPages[page]; ++i) {
            // The default single page of one user reuses the name the other user fixtures carry;
            // otherwise the name encodes page and index, so the second user of page 1 is
            // "friend1_1".
            const std::string name = i == 0 && friendsPages.size() == 1 && friendsPages[0] == 1
                                         ? "bob"
                                         : "friend" + std::to_string(page) + "_" + std::to_string(i);
            users += (users.empty() ? "" : ",") + userJSON(owner->host(), name, name);
        }
        return "[" + users + "]";
    }

    // The sign-in pages; true when `record` was one of them.
    bool signInPage(const FakeTwitterRequest& record, httplib::Response& res) {
        if (record.path == "oauth/authorize" && record.method == "GET") {
            // Without "oauth_token=" the substring starts at the end and is empty. Otherwise the
            // 12 characters of "oauth_token=" are skipped and the value runs to the next '&' or
            // the end, so "oauth_token=abc&x=1" gives "abc".
            std::string token =
                record.query.substr(std::min(record.query.find("oauth_token="), record.query.size()));
            token = token.empty() ? "" : token.substr(12, token.find('&') - 12);
            res.set_content(authorizePage(token), "text/html");
            return true;
        }
        if (record.path == "oauth/authorize" && record.method == "POST") {
            std::string page;
            // A form submission carries only the button that was pressed, so "cancel=" is in the
            // body only when access was refused.
            if (record.body.find("cancel=") != std::string::npos) {
                page = "<html><body><h2>You have denied access to Park Dash.</h2></body></html>";
            } else {
                std::lock_guard<std::mutex> lock(mutex);
                page = authorizedPage;
            }
            res.set_content(page, "text/html");
            return true;
        }
        if (record.path.rfind("pictures/", 0) == 0) {
            // Every picture path gets the same 8 x 8 solid image, whatever name it asks for.
            const auto png = makePNG(8, 8, solid({40, 150, 220, 255}));
            res.set_content(std::string(png.begin(), png.end()), "image/png");
            return true;
        }
        return false;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        FakeTwitterRequest record;
        record.method = req.method;
        // Drops the leading '/' to match how paths are scripted; "/" becomes the empty path.
        record.path = req.path.size() > 1 ? req.path.substr(1) : "";
        std::size_t q = req.target.find('?');
        // Kept as sent, still percent-encoded; verifyOAuth decodes it when it rebuilds the
        // parameters.
        record.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        record.body = req.body;
        for (const auto& [key, value] : req.headers)
            record.headers.emplace_back(key, value);
        std::pair<int, std::string> answer{200, fixtureFor(owner->host(), record.path)};
        bool scripted = false;
        {
            // The request is recorded before any check, so requests() also lists calls that were
            // answered 401.
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(record);
            auto it = answers.find(record.path);
            if (it != answers.end()) answer = it->second, scripted = true;
        }
        // A scripted path skips the sign-in pages, the friends list and both token checks below.
        if (!scripted && signInPage(record, res)) return;
        // Only the friends list: "statuses/friends_timeline" shares the prefix and keeps the
        // timeline fixture.
        if (!scripted && record.path.rfind("statuses/friends", 0) == 0 &&
            record.path.rfind("statuses/friends_timeline", 0) != 0)
            answer.second = friendsPage(record.query);
        if (record.path == "oauth/request_token" && !scripted) {
            // Called with `mutex` not held, since verifyOAuth takes it itself and a std::mutex
            // locked twice on one thread would not return. No token secret exists yet, hence the
            // empty one.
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
            // Needs the request token's secret in the signature, plus "fakerequest" and the PIN
            // written literally in the header, since both are plain substring searches on the raw
            // header text.
            const bool valid =
                owner->verifyOAuth(record, kRequestTokenSecret).empty() &&
                record.header("Authorization").find("oauth_token=\"fakerequest\"") != std::string::npos &&
                record.header("Authorization").find("oauth_verifier=\"" + expectedPin + "\"") !=
                    std::string::npos;
            answer =
                valid ? std::pair<int, std::string>{200, kAccessToken} : std::pair<int, std::string>{401, ""};
        }
        res.status = answer.first;
        // A 304 carries no body, so none is set; every other answer, 401 included, is labelled
        // JSON.
        if (answer.first != 304) res.set_content(answer.second, "application/json");
    }
};

FakeTwitter::FakeTwitter() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.owner = this;
    // The lambda holds a reference to the heap-held Impl, whose address stays fixed because
    // FakeTwitter cannot be copied or assigned.
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    // One request per connection, so that stopping never waits for an idle keep-alive connection.
    s.server.set_keep_alive_max_count(1);
    // Binding first picks a free port and fixes `port` before the thread starts, so host() is
    // correct once the constructor returns.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Waits until the server accepts, so a request made right after construction is served.
    while (!s.server.is_running())
        std::this_thread::yield();
}

FakeTwitter::~FakeTwitter() {
    // stop() makes listen_after_bind return so join() ends; the thread is joined before impl_
    // goes, since the handler uses the Impl.
    impl_->server.stop();
    impl_->thread.join();
}

std::string FakeTwitter::host() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

std::string FakeTwitter::url(const std::string& path) const {
    return "http://" + host() + "/" + path;
}

void FakeTwitter::setConsumer(std::string key, std::string secret) {
    // Locked because handler threads read these in verifyOAuth.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->consumerKey = std::move(key);
    impl_->consumerSecret = std::move(secret);
}

void FakeTwitter::setPin(std::string pin) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->pin = std::move(pin);
}

void FakeTwitter::setAuthorizedPage(std::string html) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->authorizedPage = std::move(html);
}

void FakeTwitter::setFriendsPages(std::vector<int> sizes) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->friendsPages = std::move(sizes);
}

std::string FakeTwitter::authorizePage(const std::string& requestToken) {
    return R"(<html><head><title>Twitter / Authorize an application</title></head><body>
<h2>Authorize Park Dash to use your account?</h2>
<p>This application will be able to read tweets from your timeline, see who you follow and post tweets
for you. Questions? Call 5550123 any day.</p>
<form action="/oauth/authorize" method="post">
<input type="hidden" name="oauth_token" value=")" +
           requestToken + R"(">
<p>Username or email <input type="text" name="username"></p>
<p>Password <input type="password" name="password"></p>
<input type="submit" name="allow" value="Authorize app"> <input type="submit" name="cancel" value="No, thanks">
</form></body></html>)";
}

std::string FakeTwitter::pinPage(const std::string& pin) {
    return R"(<html><head><title>Twitter / Authorize an application</title></head><body>
<h2>You've successfully granted access to Park Dash!</h2>
<p>Simply return to Park Dash and enter the following PIN to complete the process.</p>
<div id="oauth_pin">)" +
           pin + R"(</div>
<p>You can revoke access to any application at any time from your settings.</p>
</body></html>)";
}

void FakeTwitter::answer(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A later call for the same path replaces the earlier answer.
    impl_->answers[path] = {status, std::move(body)};
}

std::vector<FakeTwitterRequest> FakeTwitter::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Returns a copy made under the lock, so the caller can walk it while new requests are
    // recorded.
    return impl_->requests;
}

std::string FakeTwitter::verifyOAuth(const FakeTwitterRequest& request,
                                     const std::string& tokenSecret) const {
    Pairs fields;
    if (!parseAuthorization(request.header("Authorization"), fields)) return "no OAuth Authorization";
    std::string key, secret, signature, method;
    {
        // The key and secret are copied under the lock so the HMAC below runs without it.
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
        if (name == "oauth_consumer_key" && value != key) return "unknown consumer " + value;
        // realm and oauth_signature stay out of the base string; every other field,
        // oauth_signature_method, oauth_token and oauth_verifier included, goes in.
        if (name != "realm" && name != "oauth_signature") parameters.emplace_back(name, value);
    }
    if (method != "HMAC-SHA1") return "signature method " + method;
    // Query parameters always count. A body counts only when its type starts with the form type (a
    // "; charset" suffix is allowed) or is absent, so a multipart body adds nothing.
    addForm(parameters, request.query);
    if (request.header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0 ||
        request.header("Content-Type").empty())
        addForm(parameters, request.body);
    Pairs encoded;
    for (const auto& [name, value] : parameters)
        encoded.emplace_back(percentEncode(name), percentEncode(value));
    // Encoded first and then sorted by name and then value, so several values of one name are
    // ordered by value.
    std::sort(encoded.begin(), encoded.end());
    std::string normalized;
    for (const auto& [name, value] : encoded)
        normalized += (normalized.empty() ? "" : "&") + name + "=" + value;
    // The URI is rebuilt from this server's host and the path, without the query, so a client that
    // signs another host name for this server does not match.
    const std::string base =
        request.method + "&" + percentEncode(url(request.path)) + "&" + percentEncode(normalized);
    // With no token secret the key still ends in '&'.
    const std::string signingKey = percentEncode(secret) + "&" + percentEncode(tokenSecret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), signingKey.data(), static_cast<int>(signingKey.size()),
         reinterpret_cast<const unsigned char*>(base.data()), base.size(), digest, &length);
    // HMAC-SHA1 gives 20 bytes, which Base64 writes as 28 characters plus a closing NUL, within
    // 64; `written` leaves out the NUL.
    unsigned char encodedDigest[64];
    const int written = EVP_EncodeBlock(encodedDigest, digest, static_cast<int>(length));
    const std::string expected(reinterpret_cast<char*>(encodedDigest), static_cast<std::size_t>(written));
    // Compared with the header value after percent-decoding, so "%3D" there matches "=" here; the
    // failure message shows both.
    return expected == signature ? std::string() : "signature " + signature + " is not " + expected;
}

} // namespace fixtures
