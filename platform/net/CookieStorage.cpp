/*
 * Parses Set-Cookie fields into immutable Cookie objects and keeps them in one mutex-guarded list.
 * fromSetCookie checks the raw field, splits off the name=value pair and the attributes, settles
 * domain, path and expiry, and hands the result to make. setCookiesFromHeaders feeds it each
 * Set-Cookie header of an answer, and setCookie stores each accepted cookie. Reads go through
 * cookiesForURL, which drops expired cookies, keeps those whose matches holds and orders them by
 * path length; cookieHeaderForURL joins that list. removeExpired takes no lock itself, so every
 * caller holds mutex_ around it.
 */
#include "platform/net/CookieStorage.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace platform {

namespace {

// Strips spaces and tabs at both ends; an empty or all-blank view gives an empty string, because
// both finds then return npos.
std::string trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

// The unsigned char cast keeps tolower defined for bytes above 0x7F.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool domainMatches(const std::string& host, const std::string& domain) {
    if (host == domain) return true;
    return host.size() > domain.size() &&
           host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

// A request path matches when it is equal, or when the cookie path is its prefix and that prefix
// either ends in '/' or is followed by '/': "/docs" matches "/docs/a" but not "/docsx".
bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    if (requestPath == cookiePath) return true;
    if (requestPath.rfind(cookiePath, 0) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

// The request path's directory: "/a/b" gives "/a", while "/a", "" and a path not starting with '/'
// all give "/".
std::string defaultPath(const std::string& path) {
    if (path.empty() || path[0] != '/') return "/";
    std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The delimiter bytes of the cookie date grammar; every other byte belongs to a token.
bool isDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Counts only the leading digits, so "12th" counts as two digits; the test is whether that count
// lies within [min, max].
bool allDigits(std::string_view s, std::size_t min, std::size_t max) {
    std::size_t n = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n])))
        ++n;
    return n >= min && n <= max;
}

// The lenient cookie date reading (RFC 6265, 5.1.1): any order of a time, a day, a month and a year.
std::optional<double> parseCookieDate(std::string_view text) {
    // hour stays -1 until a time token is read, and day, month and year stay -1 until found; each
    // field takes the first token that fits it.
    int hour = -1, minute = 0, second = 0, day = -1, month = -1, year = -1;
    std::size_t i = 0;
    // Each pass skips delimiters, then takes the next run of non-delimiters as one token.
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(static_cast<unsigned char>(text[i])))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(static_cast<unsigned char>(text[i])))
            ++i;
        std::string token(text.substr(start, i - start));
        // The first token holding ':' is treated as the time and never reaches the day, month or
        // year tests, even when it is rejected. sscanf must fill all three fields.
        if (hour < 0 && token.find(':') != std::string::npos) {
            int h = 0, m = 0, sec = 0, used = 0;
            if (std::sscanf(token.c_str(), "%2d:%2d:%2d%n", &h, &m, &sec, &used) == 3 &&
                allDigits(token, 1, 2)) {
                hour = h, minute = m, second = sec;
            }
            continue;
        }
        if (token.empty()) continue;
        // A one- or two-digit token becomes the day; a four-digit token fails this test and falls
        // to the year test below.
        if (day < 0 && allDigits(token, 1, 2)) {
            day = std::atoi(token.c_str());
        } else if (month < 0 && token.size() >= 3 && std::isalpha(static_cast<unsigned char>(token[0]))) {
            static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                           "jul", "aug", "sep", "oct", "nov", "dec"};
            for (int m = 0; m < 12; ++m)
                if (strncasecmp(token.c_str(), months[m], 3) == 0) month = m;
        } else if (year < 0 && allDigits(token, 2, 4)) {
            year = std::atoi(token.c_str());
            // Two-digit years 70–99 become 1970–1999 and 0–69 become 2000–2069; larger years are
            // kept as they are.
            if (year >= 70 && year <= 99) year += 1900;
            if (year >= 0 && year <= 69) year += 2000;
        }
    }
    // Rejects a date missing its time, day, month or year, any out-of-range field, and years
    // before 1601; the day is not checked against the length of the month.
    if (hour < 0 || day < 1 || day > 31 || month < 0 || year < 1601 || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    // timegm reads the fields as UTC and yields Unix seconds.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<double>(timegm(&tm));
}

} // namespace

// An empty path becomes "/", so a stored cookie never has an empty path, which pathMatches relies
// on.
Ref<Cookie> Cookie::make(std::string name, std::string value, std::string domain, std::string path,
                         std::optional<double> expires, bool secure) {
    if (name.empty() || domain.empty()) return nullptr;
    Ref<Cookie> c = adopt(new Cookie());
    c->name_ = std::move(name);
    c->value_ = std::move(value);
    c->domain_ = lower(std::move(domain));
    c->path_ = path.empty() ? "/" : std::move(path);
    c->expires_ = expires;
    c->secure_ = secure;
    return c;
}

Ref<Cookie> Cookie::fromSetCookie(const std::string& field, const URL& url) {
    // Logs once with the host and the reason, then yields null.
    auto refuse = [&](const char* why) {
        platform::log("Cookie: ignored a Set-Cookie from %s: %s", url.host().c_str(), why);
        return nullptr;
    };
    // The length and control-byte checks run on the whole raw field before any parsing; tab is the
    // only control byte allowed.
    if (field.size() > kMaximumLength) return refuse("longer than 4 KiB");
    for (unsigned char c : field)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return refuse("control character");
    if (url.host().empty()) return refuse("no host");

    // The text up to the first ';' is the name=value pair; the value may be empty, but the name
    // may not.
    std::string_view rest = field;
    std::size_t semi = rest.find(';');
    std::string_view pair = rest.substr(0, semi);
    std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return refuse("no name=value pair");
    std::string name = trim(pair.substr(0, eq)), value = trim(pair.substr(eq + 1));
    if (name.empty()) return refuse("empty name");

    // Without a Domain attribute the cookie is host-only: it is stored under the request host with
    // no leading dot, so it matches that host alone.
    std::string domain = url.host(), path;
    bool hostOnly = true, secure = false;
    std::optional<double> expires, maxAge;
    while (semi != std::string_view::npos) {
        rest.remove_prefix(semi + 1);
        semi = rest.find(';');
        std::string_view attr = rest.substr(0, semi);
        std::size_t aeq = attr.find('=');
        // Attribute names are compared lower-cased; unknown attributes are skipped, and a later
        // attribute of the same name overwrites an earlier one.
        std::string key = lower(trim(attr.substr(0, aeq)));
        std::string val = aeq == std::string_view::npos ? std::string() : trim(attr.substr(aeq + 1));
        if (key == "domain" && !val.empty()) {
            std::string d = lower(val[0] == '.' ? val.substr(1) : val);
            if (d.empty() || !domainMatches(url.host(), d)) return refuse("domain does not match the host");
            domain = d;
            hostOnly = false;
        } else if (key == "path") {
            path = val;
        } else if (key == "secure") {
            secure = true;
        } else if (key == "max-age") {
            char* end = nullptr;
            // The value must parse fully as a decimal integer. A zero or negative value sets an
            // expiry one second in the past, so setCookie erases any stored cookie with the same
            // key and then drops this one as expired.
            long long seconds = std::strtoll(val.c_str(), &end, 10);
            if (val.empty() || *end) return refuse("malformed Max-Age");
            maxAge = seconds <= 0 ? Clock::wallTime() - 1 : Clock::wallTime() + static_cast<double>(seconds);
        } else if (key == "expires") {
            // A malformed Expires refuses the whole field instead of making a session cookie.
            expires = parseCookieDate(val);
            if (!expires) return refuse("malformed Expires");
        }
    }
    // A missing Path, or one not starting with '/', takes the directory of the request path.
    if (path.empty() || path[0] != '/') path = defaultPath(url.path());
    // Max-Age wins over Expires when both are given.
    return make(name, value, hostOnly ? domain : "." + domain, path, maxAge ? maxAge : expires, secure);
}

bool Cookie::matches(const URL& url) const {
    std::string host = url.host();
    // A dotted domain matches that domain and the hosts under it; a dotless one matches only an
    // equal host. An empty URL path is tested as "/".
    bool domainOK = domain_[0] == '.' ? domainMatches(host, domain_.substr(1)) : host == domain_;
    if (!domainOK) return false;
    if (secure_ && url.scheme() != "https") return false;
    return pathMatches(url.path().empty() ? "/" : url.path(), path_);
}

CookieStorage* CookieStorage::sharedCookieStorage() {
    return SharedInstance<CookieStorage>::lasting().get([] { return adopt(new CookieStorage()); });
}

void CookieStorage::purgeSharedCookieStorage() {
    SharedInstance<CookieStorage>::lasting().purge();
}

// Session cookies never expire here; an expiry equal to now already counts as expired.
void CookieStorage::removeExpired() {
    double now = Clock::wallTime();
    std::erase_if(cookies_,
                  [now](const Ref<Cookie>& c) { return c->expiresDate() && *c->expiresDate() <= now; });
}

// Name, domain and path form the key: the old cookie is erased before the new one is appended, so
// the list holds at most one cookie per key, with the newest at the end.
void CookieStorage::setCookie(const Cookie* cookie) {
    if (!cookie) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(cookies_, [cookie](const Ref<Cookie>& c) {
        return c->name() == cookie->name() && c->domain() == cookie->domain() && c->path() == cookie->path();
    });
    cookies_.emplace_back(const_cast<Cookie*>(cookie));
    removeExpired();
}

// Removes by key only; the value and expiry of the given cookie play no part.
void CookieStorage::deleteCookie(const Cookie* cookie) {
    if (!cookie) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(cookies_, [cookie](const Ref<Cookie>& c) {
        return c->name() == cookie->name() && c->domain() == cookie->domain() && c->path() == cookie->path();
    });
}

std::vector<Ref<Cookie>> CookieStorage::cookiesForURL(const URL& url) {
    std::lock_guard<std::mutex> lock(mutex_);
    removeExpired();
    std::vector<Ref<Cookie>> out;
    for (const Ref<Cookie>& c : cookies_)
        if (c->matches(url)) out.push_back(c);
    // stable_sort keeps list order among paths of equal length, so "/docs/" cookies come before
    // "/" ones, and the older of two equal-length paths comes first.
    std::stable_sort(out.begin(), out.end(), [](const Ref<Cookie>& a, const Ref<Cookie>& b) {
        return a->path().size() > b->path().size();
    });
    return out;
}

std::vector<Ref<Cookie>> CookieStorage::cookies() {
    std::lock_guard<std::mutex> lock(mutex_);
    removeExpired();
    // Returns a copy of the list after the purge, so callers can use it without the lock.
    return cookies_;
}

// Joins the pairs as "a=1; b=2" in the order cookiesForURL gives, sending each value as stored.
std::string CookieStorage::cookieHeaderForURL(const URL& url) {
    std::string header;
    for (const Ref<Cookie>& c : cookiesForURL(url))
        header += (header.empty() ? "" : "; ") + c->name() + "=" + c->value();
    return header;
}

void CookieStorage::setCookiesFromHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                                          const URL& url) {
    // Header names are compared case-insensitively. Each Set-Cookie field is stored on its own,
    // and a refused one is skipped after its log line; each setCookie call takes the lock
    // separately.
    for (const auto& [name, value] : headers)
        if (strcasecmp(name.c_str(), "Set-Cookie") == 0) {
            if (Ref<Cookie> c = Cookie::fromSetCookie(value, url)) setCookie(c.get());
        }
}

} // namespace platform
