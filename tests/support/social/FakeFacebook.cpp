/*
 * Answers, from a loopback server, the REST calls, session-proxy lookups and Connect pages that
 * the social client makes, and records them for tests to inspect. A REST call must be a multipart
 * form: rest parses it with parseMultipart and recomputes its signature with signature and
 * fakeMD5Hex. It then answers with XML from a per-method override or from its own method table.
 * Each Connect page checks its required parameters and serves a form whose buttons post to
 * /fake/end, which redirects to an fbconnect URL. The FakeFacebook setters and the handlers share
 * Impl's state under one mutex, and mismatches are collected in problems.
 */
#include "tests/support/social/FakeFacebook.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

namespace fixtures {

namespace {

// ---- MD5 (RFC 1321), written here so that the fake checks signatures without the client's code.

struct Md5 {
    // Chaining state, starting at the standard's initial words; each 64-byte block folds into it,
    // and the final hex is read from these four words.
    std::array<std::uint32_t, 4> h{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

    // Left rotate; the only shift amounts passed come from r, all between 4 and 23, so neither
    // shift reaches 32.
    static std::uint32_t rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    // Compresses one 64-byte block p into h; fakeMD5Hex supplies blocks that are already padded.
    void block(const unsigned char* p) {
        static const std::uint32_t k[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        // The block's sixteen message words, each read little-endian: bytes 01 02 03 04 give
        // 0x04030201.
        std::uint32_t w[16];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(p[4 * i]) | std::uint32_t(p[4 * i + 1]) << 8 |
                   std::uint32_t(p[4 * i + 2]) << 16 | std::uint32_t(p[4 * i + 3]) << 24;
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        // Sixty-four steps in four rounds of sixteen; each round has its own mixing function f and
        // its own order g for picking message words. For example, step 16 takes word (5*16+1)%16 =
        // 1.
        for (int i = 0; i < 64; ++i) {
            std::uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // Rotates the registers: the old d becomes the new a, and only b receives the freshly
            // mixed value.
            std::uint32_t next = d;
            d = c;
            c = b;
            b = b + rotl(a + f + k[i] + w[g], r[i]);
            a = next;
        }
        // Adds the block's result onto the running state, so each block depends on all the earlier
        // ones.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
};

// Decodes %XX escapes and turns '+' into a space; a '%' not followed by two hex digits is kept as
// it is. For example, "a%2Fb+c%zz" gives "a/b c%zz".
std::string percentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Splits the text after the first '?' on '&' into decoded name/value pairs. A piece without '='
// maps to an empty value, empty pieces are skipped, and a later duplicate name overwrites an
// earlier one. For example, "/p?a=1&&b&a=2" gives a="2" and b="".
std::map<std::string, std::string> queryOf(const std::string& target) {
    std::map<std::string, std::string> out;
    std::size_t q = target.find('?');
    if (q == std::string::npos) return out;
    std::string text = target.substr(q + 1);
    std::size_t start = 0;
    // The <= lets the last piece, which has no '&' after it, be read; end then equals the size,
    // start moves past it, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('&', start), text.size());
        std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::size_t eq = piece.find('=');
            out[percentDecode(piece.substr(0, eq))] =
                eq == std::string::npos ? "" : percentDecode(piece.substr(eq + 1));
        }
        start = end + 1;
    }
    return out;
}

// These two methods are signed with the app secret and must not carry session parameters; rest
// checks both.
bool isAuthMethod(const std::string& method) {
    return method == "facebook.auth.getSession" || method == "facebook.auth.createToken";
}

// Builds an error body in the REST server's XML format, with code and message inserted as given.
std::string errorXML(int code, const std::string& message) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<error_response><error_code>" + std::to_string(code) +
           "</error_code><error_msg>" + message +
           "</error_msg><request_args list=\"true\"><arg><key>method</key></arg></request_args>"
           "</error_response>";
}

LoopbackAnswer xmlAnswer(std::string body) {
    LoopbackAnswer answer = LoopbackAnswer::text(std::move(body));
    answer.contentType = "text/xml; charset=utf-8";
    return answer;
}

LoopbackAnswer htmlAnswer(std::string body, int status = 200) {
    LoopbackAnswer answer = LoopbackAnswer::text(std::move(body), status);
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

// One Connect page: the name that pageProblems, end and setPageEnd use, the path it is served at,
// and the title shown in its HTML.
struct PageSpec {
    const char* name;
    const char* path;
    const char* title;
};
// The constructor serves each entry for both GET and POST.
const PageSpec kPages[] = {
    {"login", "/login.php", FakeFacebook::kLoginTitle},
    {"permission", "/connect/prompt_permission.php", FakeFacebook::kPermissionTitle},
    {"fan", "/connect/connect.php", FakeFacebook::kFanTitle},
    {"stream", "/connect/prompt_feed.php", FakeFacebook::kStreamTitle},
};

} // namespace

// Pads the text the MD5 way and hashes it: a 0x80 byte, zeros up to 56 mod 64, then the bit length
// as eight little-endian bytes. For example, 3 bytes give one 64-byte block ending in 0x18 (24
// bits), while 56 bytes need two blocks, 128 bytes in all.
std::string fakeMD5Hex(const std::string& text) {
    Md5 md5;
    std::string data = text;
    const std::uint64_t bits = std::uint64_t(text.size()) * 8;
    data += '\x80';
    while (data.size() % 64 != 56)
        data += '\0';
    for (int i = 0; i < 8; ++i)
        data += static_cast<char>((bits >> (8 * i)) & 0xFF);
    for (std::size_t i = 0; i < data.size(); i += 64)
        md5.block(reinterpret_cast<const unsigned char*>(data.data() + i));
    // Each state word is printed low byte first, so a word 0x0a0b0c0d becomes "0d0c0b0a"; four
    // words give 32 hex digits.
    std::string hex;
    for (std::uint32_t word : md5.h) {
        for (int i = 0; i < 4; ++i) {
            char two[3];
            std::snprintf(two, sizeof two, "%02x", (word >> (8 * i)) & 0xFF);
            hex += two;
        }
    }
    return hex;
}

// State shared by the setters and the request handlers. The mutex guards the fields the setters
// change, and it is not recursive, so no code may call problem while holding it.
struct FakeFacebook::Impl {
    mutable std::mutex mutex;
    std::string apiKey = "KEY", apiSecret = "APPSECRET";
    std::uint64_t uid = 1001;
    std::string sessionKey = "fakesessionkey", sessionSecret = "fakesessionsecret", expires = "0";
    // When empty, non-auth calls are not checked for a session key, and pages expect sessionKey
    // instead.
    std::string expectedSessionKey;
    // Parameter names left out of the signature check, besides sig itself.
    std::vector<std::string> unsignedNames;
    std::map<std::string, bool> permissions, fans;
    // Per-method XML that replaces the built-in answer, set by answer and fail.
    std::map<std::string, std::string> answers;
    // Per-page fbconnect URL that end redirects to instead of the default.
    std::map<std::string, std::string> pageEnds;
    std::vector<Call> calls;
    std::vector<LoopbackRequest> pages;
    std::vector<std::string> problems;
    std::string site;

    // Takes the lock itself, so callers must not hold it.
    void problem(const std::string& why) {
        std::lock_guard<std::mutex> lock(mutex);
        problems.push_back(why);
    }

    std::string sessionXML() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<auth_getSession_response><session_key>" +
               sessionKey + "</session_key><uid>" + std::to_string(uid) + "</uid><expires>" + expires +
               "</expires><secret>" + sessionSecret + "</secret></auth_getSession_response>";
    }

    // Parses a multipart REST call, records it, then checks the API key and then the signature,
    // answering with error XML on the first failure. After that it notes any session misuse and
    // answers from an override or the built-in method table.
    LoopbackAnswer rest(const LoopbackRequest& request) {
        Call call;
        call.body = request.body;
        std::string type = request.header("Content-Type");
        const std::string marker = "boundary=";
        std::size_t at = type.find(marker);
        // A body that is not multipart, lacks a boundary or does not parse is reported and
        // answered with an error, and is not recorded in calls.
        if (type.rfind("multipart/form-data", 0) != 0 || at == std::string::npos ||
            !parseMultipart(request.body, type.substr(at + marker.size()), call.parts)) {
            problem("a REST call that is no well-formed multipart body");
            return xmlAnswer(errorXML(100, "Invalid parameter"));
        }
        // Unnamed parts are dropped, and a repeated name keeps its last value.
        for (const Part& part : call.parts)
            if (!part.name.empty()) call.params[part.name] = part.value;
        call.method = call.params["method"];

        // Held to the end of the method, which is why the later checks push onto problems directly
        // instead of calling problem.
        std::lock_guard<std::mutex> lock(mutex);
        auto params = call.params;
        params.erase("sig");
        for (const std::string& name : unsignedNames)
            params.erase(name);
        // Auth methods are always checked against the app secret; other methods use the session
        // secret only when they send "ss".
        const bool auth = isAuthMethod(call.method);
        const bool withSessionSecret = !auth && call.params.count("ss");
        call.signatureValid =
            call.params["sig"] == signature(params, withSessionSecret ? sessionSecret : apiSecret);
        // Recorded before the key and signature checks, so tests see rejected calls too.
        calls.push_back(call);
        if (call.params["api_key"] != apiKey) return xmlAnswer(errorXML(101, "Invalid API key"));
        if (!call.signatureValid) return xmlAnswer(errorXML(104, "Incorrect signature"));
        // Auth calls with session parameters, and other calls whose session_key differs from the
        // expected one, are only noted in problems and still answered.
        if (auth &&
            (call.params.count("session_key") || call.params.count("call_id") || call.params.count("ss")))
            problems.push_back(call.method + " carries session parameters");
        if (!auth && !expectedSessionKey.empty() && call.params["session_key"] != expectedSessionKey)
            problems.push_back(call.method + " without the session key");
        // An override wins over every built-in answer below, but only once the key and signature
        // have passed.
        if (auto it = answers.find(call.method); it != answers.end()) return xmlAnswer(it->second);
        if (call.method == "facebook.auth.getSession") {
            if (call.params["auth_token"] != kAuthToken) return xmlAnswer(errorXML(100, "Invalid parameter"));
            return xmlAnswer(sessionXML());
        }
        if (call.method == "facebook.fql.query") {
            // "SELECT <permission> FROM permissions WHERE uid = '<uid>'"
            const std::string& query = call.params["query"];
            const std::string select = "SELECT ", from = " FROM permissions WHERE uid = '";
            std::size_t end = query.find(from);
            if (query.rfind(select, 0) != 0 || end == std::string::npos || query.back() != '\'')
                return xmlAnswer(errorXML(601, "Parser error: unexpected query"));
            // The text between "SELECT " and the FROM clause. For example, "SELECT publish_stream
            // FROM permissions WHERE uid = '1001'" gives publish_stream. A permission never set
            // answers 0, and operator[] adds it to the map as false.
            const std::string permission = query.substr(select.size(), end - select.size());
            const char* value = permissions[permission] ? "1" : "0";
            return xmlAnswer("<fql_query_response list=\"true\"><permissions><" + permission + ">" + value +
                             "</" + permission + "></permissions></fql_query_response>");
        }
        // Page ids never passed to setFan answer 0.
        if (call.method == "facebook.Pages.isFan")
            return xmlAnswer(std::string("<pages_isFan_response>") +
                             (fans[call.params["page_id"]] ? "1" : "0") + "</pages_isFan_response>");
        if (call.method == "facebook.Stream.addLike" || call.method == "facebook.Stream.removeLike") {
            // Like and unlike need a post_id; otherwise they always answer 1.
            if (call.params["post_id"].empty()) return xmlAnswer(errorXML(100, "Invalid parameter"));
            const std::string tag = call.method == "facebook.Stream.addLike" ? "stream_addLike_response"
                                                                             : "stream_removeLike_response";
            return xmlAnswer("<" + tag + ">1</" + tag + ">");
        }
        if (call.method == "facebook.auth.createToken")
            return xmlAnswer(std::string("<auth_createToken_response>") + kAuthToken +
                             "</auth_createToken_response>");
        // Reached by methods that have neither an override nor a built-in answer.
        return xmlAnswer(errorXML(3, "Unknown method"));
    }

    // Answers the session proxy's GET with the same session XML as auth.getSession, provided the
    // query carries the fixed auth token.
    LoopbackAnswer proxy(const LoopbackRequest& request) {
        auto query = queryOf(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        if (query["auth_token"] != kAuthToken) return xmlAnswer(errorXML(100, "Invalid parameter"));
        return xmlAnswer(sessionXML());
    }

    // The parameters a page must carry, checked against the query (and for the stream page, its body).
    std::vector<std::string> pageProblems(const std::string& page, const LoopbackRequest& request) {
        auto query = queryOf(request.path);
        std::map<std::string, std::string> body;
        std::vector<std::string> out;
        // Adds a problem when name is missing from the map, or when value is given and differs; a
        // null value only requires the name to be present.
        auto expect = [&](std::map<std::string, std::string>& from, const std::string& name,
                          const std::string* value) {
            auto it = from.find(name);
            if (it == from.end())
                out.push_back(page + " page without \"" + name + "\"");
            else if (value && it->second != *value)
                out.push_back(page + " page with \"" + name + "\" = \"" + it->second + "\"");
        };
        // Locked after the query is parsed and before apiKey and the session keys are read; page
        // calls this without holding the lock.
        std::lock_guard<std::mutex> lock(mutex);
        const std::string one = "1", touch = "touch", success = "fbconnect:success",
                          cancel = "fbconnect:cancel";
        const std::string next = "fbconnect://success";
        const std::string key = expectedSessionKey.empty() ? sessionKey : expectedSessionKey;
        if (page == "login") {
            expect(query, "fbconnect", &one);
            expect(query, "connect_display", &touch);
            expect(query, "api_key", &apiKey);
            expect(query, "next", &next);
        } else if (page == "permission") {
            expect(query, "display", &touch);
            expect(query, "api_key", &apiKey);
            expect(query, "session_key", &key);
            expect(query, "ext_perm", nullptr);
            expect(query, "next", &success);
            expect(query, "cancel", &cancel);
        } else if (page == "fan") {
            expect(query, "id", nullptr);
        } else if (page == "stream") {
            expect(query, "display", &touch);
            std::vector<Part> parts;
            std::string type = request.header("Content-Type");
            // The stream page is the only one whose parameters arrive in a POST multipart body
            // rather than in the query.
            std::size_t at = type.find("boundary=");
            if (request.method != "POST" || at == std::string::npos ||
                !parseMultipart(request.body, type.substr(at + 9), parts)) {
                out.push_back("stream page without a multipart body");
                return out;
            }
            for (const Part& part : parts)
                body[part.name] = part.value;
            expect(body, "api_key", &apiKey);
            expect(body, "session_key", &key);
            expect(body, "preview", &one);
            expect(body, "callback", &success);
            expect(body, "cancel", &cancel);
            for (const char* name : {"attachment", "action_links", "target_id", "user_message_prompt"})
                expect(body, name, nullptr);
        }
        return out;
    }

    // Records the request and checks its parameters, then answers either 400 with a list of every
    // problem or the page's form.
    LoopbackAnswer page(const PageSpec& spec, const LoopbackRequest& request) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            pages.push_back(request);
        }
        std::vector<std::string> wrong = pageProblems(spec.name, request);
        if (!wrong.empty()) {
            std::string list;
            for (const std::string& w : wrong) {
                problem(w);
                list += "<li>" + w + "</li>";
            }
            return htmlAnswer("<html><head><title>Bad Request</title></head><body><ul>" + list +
                                  "</ul></body></html>",
                              400);
        }
        const std::string title = spec.title;
        // Both buttons post to /fake/end with the page name in the query; the Help link points at
        // this server's root, where /help.php is served.
        return htmlAnswer("<!DOCTYPE html><html><head><title>" + title + "</title></head><body><h1>" + title +
                          "</h1><form action=\"/fake/end?page=" + spec.name +
                          "\" method=\"post\"><input type=\"text\" name=\"email\" placeholder=\"Email\">"
                          "<input type=\"password\" name=\"pass\" placeholder=\"Password\">"
                          "<input type=\"submit\" name=\"allow\" value=\"Allow\">"
                          "<input type=\"submit\" name=\"cancel\" value=\"Cancel\"></form>"
                          "<p><a href=\"" +
                          site + "help.php\">Help</a></p></body></html>");
    }

    // The Cancel button's field makes any page redirect to fbconnect:cancel. Otherwise a
    // setPageEnd URL wins, then login's success URL with the auth token, then fbconnect:success.
    LoopbackAnswer end(const LoopbackRequest& request) {
        auto query = queryOf(request.path);
        std::lock_guard<std::mutex> lock(mutex);
        if (request.body.find("cancel=") != std::string::npos)
            return LoopbackAnswer::text("").redirect("fbconnect:cancel");
        auto it = pageEnds.find(query["page"]);
        std::string to = it != pageEnds.end() ? it->second
                         : query["page"] == "login"
                             ? std::string("fbconnect://success?auth_token=") + kAuthToken
                             : std::string("fbconnect:success");
        return LoopbackAnswer::text("").redirect(to);
    }
};

// Routes each path to the Impl through a raw pointer owned by impl_; site is set first so every
// page's Help link points at this server.
FakeFacebook::FakeFacebook() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->site = server_.url("/");
    server_.answerWith("POST", "/restserver.php", [impl](const LoopbackRequest& r) { return impl->rest(r); });
    server_.answerWith("GET", "/session_proxy", [impl](const LoopbackRequest& r) { return impl->proxy(r); });
    server_.answerWith("POST", "/fake/end", [impl](const LoopbackRequest& r) { return impl->end(r); });
    server_.answerWith("GET", "/help.php", [](const LoopbackRequest&) {
        return htmlAnswer("<html><head><title>Help</title></head><body>Help</body></html>");
    });
    // Capturing &spec is sound because it refers into kPages, which lives for the whole program.
    for (const PageSpec& spec : kPages) {
        for (const char* method : {"GET", "POST"})
            server_.answerWith(method, spec.path,
                               [impl, &spec](const LoopbackRequest& r) { return impl->page(spec, r); });
    }
}

FakeFacebook::~FakeFacebook() = default;

std::string FakeFacebook::restURL() const {
    return server_.url("/restserver.php");
}

std::string FakeFacebook::siteURL() const {
    return server_.url("/");
}

std::string FakeFacebook::proxyURL() const {
    return server_.url("/session_proxy");
}

void FakeFacebook::setApplication(std::string apiKey, std::string apiSecret) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->apiKey = std::move(apiKey);
    impl_->apiSecret = std::move(apiSecret);
}

void FakeFacebook::setSession(std::uint64_t uid, std::string sessionKey, std::string sessionSecret,
                              std::string expires) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->uid = uid;
    impl_->sessionKey = std::move(sessionKey);
    impl_->sessionSecret = std::move(sessionSecret);
    impl_->expires = std::move(expires);
}

// An empty key turns the session-key checks off again.
void FakeFacebook::setExpectedSessionKey(std::string sessionKey) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->expectedSessionKey = std::move(sessionKey);
}

void FakeFacebook::setPermission(const std::string& permission, bool granted) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->permissions[permission] = granted;
}

void FakeFacebook::setFan(const std::string& pageId, bool fan) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fans[pageId] = fan;
}

// Replaces the earlier list rather than adding to it.
void FakeFacebook::setUnsignedNames(std::vector<std::string> names) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->unsignedNames = std::move(names);
}

void FakeFacebook::answer(const std::string& method, std::string xml) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->answers[method] = std::move(xml);
}

// Stores the error XML as the method's override, so it is returned only after the key and
// signature pass.
void FakeFacebook::fail(const std::string& method, int code, const std::string& message) {
    answer(method, errorXML(code, message));
}

void FakeFacebook::setPageEnd(const std::string& page, std::string fbconnectURL) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->pageEnds[page] = std::move(fbconnectURL);
}

// Copies under the lock, so the caller gets a snapshot while requests keep arriving.
std::vector<FakeFacebook::Call> FakeFacebook::calls() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->calls;
}

std::vector<LoopbackRequest> FakeFacebook::pageRequests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->pages;
}

std::vector<std::string> FakeFacebook::problems() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->problems;
}

// Parses body into parts and answers false on any malformed layout. The body must begin with the
// delimiter and a CRLF. Each part has headers up to a blank line and a value up to a CRLF plus the
// delimiter. That delimiter is then followed either by a CRLF and another part, or by "--" and
// nothing but an optional CRLF.
bool FakeFacebook::parseMultipart(const std::string& body, const std::string& boundary,
                                  std::vector<Part>& parts) {
    const std::string delimiter = "--" + boundary;
    if (body.compare(0, delimiter.size() + 2, delimiter + "\r\n") != 0) return false;
    std::size_t pos = delimiter.size() + 2;
    while (true) {
        std::size_t headEnd = body.find("\r\n\r\n", pos);
        std::size_t next = body.find("\r\n" + delimiter, pos);
        // Rejects a part whose blank line comes after the next delimiter, since that part has no
        // header end of its own.
        if (headEnd == std::string::npos || next == std::string::npos || headEnd > next) return false;
        Part part;
        std::string head = body.substr(pos, headEnd - pos);
        std::size_t lineStart = 0;
        while (lineStart < head.size()) {
            std::size_t lineEnd = std::min(head.find("\r\n", lineStart), head.size());
            std::string line = head.substr(lineStart, lineEnd - lineStart);
            auto field = [&](const std::string& key) {
                std::size_t k = line.find(key + "=\"");
                if (k == std::string::npos) return std::string();
                std::size_t start = k + key.size() + 2;
                return line.substr(start, line.find('"', start) - start);
            };
            if (strncasecmp(line.c_str(), "Content-Disposition:", 20) == 0) {
                // The leading space keeps filename=" from being taken as the name.
                std::size_t n = line.find(" name=\"");
                if (n != std::string::npos) {
                    std::size_t start = n + 7;
                    part.name = line.substr(start, line.find('"', start) - start);
                }
                part.filename = field("filename");
            } else if (strncasecmp(line.c_str(), "Content-Type:", 13) == 0) {
                // Keeps the text after the header name, with leading spaces skipped.
                part.contentType = line.substr(line.find_first_not_of(' ', 13));
            }
            lineStart = lineEnd + 2;
        }
        // The value runs from just after the blank line to just before the CRLF that precedes the
        // next delimiter.
        part.value = body.substr(headEnd + 4, next - headEnd - 4);
        parts.push_back(std::move(part));
        // Skips the CRLF and the delimiter to look at what follows them.
        pos = next + 2 + delimiter.size();
        if (body.compare(pos, 2, "--") == 0) {
            std::string rest = body.substr(pos + 2);
            return rest.empty() || rest == "\r\n";
        }
        if (body.compare(pos, 2, "\r\n") != 0) return false;
        pos += 2;
    }
}

// Joins name=value pairs with no separator, names sorted case-insensitively, then appends the
// secret and hashes. The map is already in byte order, so stable_sort keeps ties in that order.
// For example, {B:2, a:1} gives the MD5 of "a=1B=2" plus the secret.
std::string FakeFacebook::signature(const std::map<std::string, std::string>& params,
                                    const std::string& secret) {
    std::vector<std::string> names;
    for (const auto& [name, value] : params)
        names.push_back(name);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    std::string text;
    for (const std::string& name : names)
        text += name + "=" + params.at(name);
    return fakeMD5Hex(text + secret);
}

} // namespace fixtures
