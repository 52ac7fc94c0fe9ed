/*
 * Parses a URL string into scheme, authority (with host and port), path, query and fragment, and
 * resolves a reference against a base as RFC 3986 describes. parse checks characters and escapes
 * first, then peels the parts off the front and back in a fixed order. compose rebuilds text_ from
 * the parts after resolution has changed them. Percent escapes stay in the stored parts and are
 * decoded only where pathComponents and removePercentEscapes read them.
 */
#include "platform/foundation/URL.h"

#include <cctype>
#include <charconv>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Strings.h"

namespace platform {

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// RFC 3986, 5.2.4.
std::string removeDotSegments(std::string_view path) {
    std::string in(path), out;
    // Example: "/a/b/../c/./d" copies "/a" and "/b", then "/../" drops "/b" from out and "/./"
    // becomes "/", which leaves "/a/c/d".
    while (!in.empty()) {
        if (in.rfind("../", 0) == 0) {
            in.erase(0, 3);
        } else if (in.rfind("./", 0) == 0) {
            in.erase(0, 2);
        } else if (in.rfind("/./", 0) == 0) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.rfind("/../", 0) == 0 || in == "/..") {
            in = in == "/.." ? "/" : in.substr(3);
            auto slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            std::size_t next = in.find('/', in[0] == '/' ? 1 : 0);
            out += in.substr(0, next);
            in.erase(0, next == std::string::npos ? in.size() : next);
        }
    }
    return out;
}

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        char32_t c = decodeUtf8(s, i);
        // decodeUtf8 answers U+FFFD for a real U+FFFD too, so only the bytes EF BF BD are accepted
        // there.
        if (c == kReplacementCharacter && s.compare(start, 3, "\xEF\xBF\xBD") != 0) return false;
    }
    return true;
}

} // namespace

bool URL::parse(std::string_view text) {
    // Only characters a URL may hold, each "%" starting an escape, at most one "#".
    bool seenHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // An escape needs two hex digits inside the text, so "%4" at the end fails.
            if (i + 2 >= text.size() + 0 || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
        } else if (c == '#') {
            if (seenHash) return false;
            seenHash = true;
        } else if (!kURLCharacters.keeps(c)) {
            return false;
        }
    }

    std::string_view rest = text;
    // A scheme: a letter, then letters, digits, "+", "-" or ".", up to a ":" before any "/", "?" or "#".
    std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(rest[0])) &&
        rest.find_first_of("/?#") > colon) {
        bool ok = true;
        for (std::size_t i = 1; i < colon; ++i) {
            auto c = static_cast<unsigned char>(rest[i]);
            ok = ok && (std::isalnum(c) || c == '+' || c == '-' || c == '.');
        }
        if (ok) {
            scheme_ = lower(rest.substr(0, colon));
            rest.remove_prefix(colon + 1);
        }
    }

    // The fragment is cut before the query, so a "?" after the "#" stays in the fragment.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        hasFragment_ = true;
        fragment_ = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
    }
    if (auto q = rest.find('?'); q != std::string_view::npos) {
        hasQuery_ = true;
        query_ = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    if (rest.rfind("//", 0) == 0) {
        hasAuthority_ = true;
        // Query and fragment are already gone, so the authority runs to the first "/" or to the
        // end.
        std::size_t end = rest.find('/', 2);
        authority_ = rest.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
        rest.remove_prefix(2 + authority_.size());
        std::string_view hostPort = authority_;
        // User info ends at the last "@": "user@host:8080" leaves "host:8080".
        if (auto at = hostPort.rfind('@'); at != std::string_view::npos) hostPort.remove_prefix(at + 1);
        std::string_view portText;
        // A bracketed host such as "[::1]:80" gives host "::1" and port 80; anything other than
        // ":" after "]" fails.
        if (!hostPort.empty() && hostPort[0] == '[') {
            std::size_t close = hostPort.find(']');
            if (close == std::string_view::npos) return false;
            host_ = lower(hostPort.substr(1, close - 1));
            std::string_view after = hostPort.substr(close + 1);
            if (!after.empty() && after[0] != ':') return false;
            if (!after.empty()) portText = after.substr(1);
        } else {
            // Without brackets the port follows the last colon; with no colon the whole text is
            // the host.
            std::size_t c = hostPort.rfind(':');
            host_ = lower(hostPort.substr(0, c));
            if (c != std::string_view::npos) portText = hostPort.substr(c + 1);
        }
        if (host_.find_first_of("[]") != std::string::npos) return false;
        if (!portText.empty()) {
            int port = 0;
            auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
            // The whole port text must parse as an int no greater than 65535.
            if (ec != std::errc() || p != portText.data() + portText.size() || port > 65535) return false;
            port_ = port;
        }
    }
    path_ = rest;
    // Brackets belong to an IPv6 host only.
    if (path_.find_first_of("[]") != std::string::npos || query_.find_first_of("[]") != std::string::npos)
        return false;
    text_ = text;
    return true;
}

void URL::compose() {
    text_.clear();
    if (!scheme_.empty()) text_ += scheme_ + ":";
    if (hasAuthority_) text_ += "//" + authority_;
    // Without an authority a path may not start with "//", or it would read as one.
    if (!hasAuthority_ && path_.rfind("//", 0) == 0) path_.insert(0, "/.");
    text_ += path_;
    if (hasQuery_) text_ += "?" + query_;
    if (hasFragment_) text_ += "#" + fragment_;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> out;
    if (path_.empty()) return out;
    // A leading "/" is its own first component, and empty pieces between slashes are skipped, so
    // "/a/%20b/" gives "/", "a" and " b".
    if (path_[0] == '/') out.emplace_back("/");
    std::size_t start = 0;
    while (start <= path_.size()) {
        std::size_t slash = path_.find('/', start);
        std::size_t end = slash == std::string::npos ? path_.size() : slash;
        if (end > start) {
            std::string_view piece(path_.data() + start, end - start);
            std::optional<std::string> decoded = removePercentEscapes(piece);
            // A piece whose escapes do not decode is kept as written.
            out.push_back(decoded ? std::move(*decoded) : std::string(piece));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

std::string URL::resourceSpecifier() const {
    if (scheme_.empty()) return text_;
    // The first colon of text_ ends the scheme, because scheme characters never include a colon.
    return text_.substr(text_.find(':') + 1);
}

Ref<URL> URL::make(std::string_view text) {
    Ref<URL> url = adopt(new URL());
    if (!url->parse(text)) return nullptr;
    return url;
}

Ref<URL> URL::make(std::string_view text, const URL* base) {
    Ref<URL> ref = make(text);
    if (!ref || !base) return ref;
    // Resolution needs a base for which isAbsolute holds; otherwise the answer is null.
    if (!base->isAbsolute()) return nullptr;
    // An absolute reference keeps all its parts and only loses its dot segments.
    if (ref->isAbsolute()) {
        ref->path_ = removeDotSegments(ref->path_);
        ref->compose();
        return ref;
    }
    // RFC 3986, 5.2.2.
    Ref<URL> out = adopt(new URL());
    out->scheme_ = base->scheme_;
    if (ref->hasAuthority_) {
        out->hasAuthority_ = true;
        out->authority_ = ref->authority_;
        out->host_ = ref->host_;
        out->port_ = ref->port_;
        out->path_ = removeDotSegments(ref->path_);
        out->hasQuery_ = ref->hasQuery_;
        out->query_ = ref->query_;
    } else {
        out->hasAuthority_ = base->hasAuthority_;
        out->authority_ = base->authority_;
        out->host_ = base->host_;
        out->port_ = base->port_;
        // An empty reference path keeps the base path and, unless the reference has a query of its
        // own, the base query.
        if (ref->path_.empty()) {
            out->path_ = base->path_;
            out->hasQuery_ = ref->hasQuery_ || base->hasQuery_;
            out->query_ = ref->hasQuery_ ? ref->query_ : base->query_;
        } else {
            if (ref->path_[0] == '/') {
                out->path_ = removeDotSegments(ref->path_);
            } else {
                std::string merged;
                // Example: base path "/dir/page.html" and reference "../img.png" merge to
                // "/dir/../img.png", which becomes "/img.png". A base with an authority and an
                // empty path merges as "/" plus the reference.
                if (base->hasAuthority_ && base->path_.empty()) {
                    merged = "/" + ref->path_;
                } else {
                    auto slash = base->path_.rfind('/');
                    merged =
                        (slash == std::string::npos ? "" : base->path_.substr(0, slash + 1)) + ref->path_;
                }
                out->path_ = removeDotSegments(merged);
            }
            out->hasQuery_ = ref->hasQuery_;
            out->query_ = ref->query_;
        }
    }
    // The fragment always comes from the reference, never from the base.
    out->hasFragment_ = ref->hasFragment_;
    out->fragment_ = ref->fragment_;
    out->compose();
    return out;
}

std::string addPercentEscapes(std::string_view text, std::string_view alsoEscape) {
    return percentEncode(text, kURLCharacters.without(alsoEscape));
}

std::optional<std::string> removePercentEscapes(std::string_view text, EscapeEncoding encoding) {
    std::optional<std::string> out =
        percentDecode(text, MalformedEscapes::Refuse, encoding == EscapeEncoding::ASCII);
    // UTF8 also requires the decoded bytes to form valid UTF-8, checked with validUtf8.
    if (out && encoding == EscapeEncoding::UTF8 && !validUtf8(*out)) return std::nullopt;
    return out;
}

} // namespace platform
