// HTTP cookies and the process's one in-memory cookie store. Connections whose request handles cookies
// send the stored cookies that match each URL they fetch and store those their answers set.
//
// Error model: a "Set-Cookie" field that is malformed, longer than 4 KiB, or names a domain the answering
// host does not belong to is ignored with one log line; nothing throws. Expiry follows platform::Clock's
// wall time. Threads: any thread may use the store (one lock); cookies are immutable once made.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/URL.h"

namespace platform {

class Cookie : public Object {
public:
    static constexpr std::size_t kMaximumLength = 4096;

    // `domain` with a leading dot matches the domain and every host under it; without one, that host
    // only. `expires`: Unix seconds, or none for a cookie of the session. Null for an empty name or domain.
    static Ref<Cookie> make(std::string name, std::string value, std::string domain, std::string path = "/",
                            std::optional<double> expires = std::nullopt, bool secure = false);
    // One "Set-Cookie" field of an answer from `url`; null (and a log line) when it is refused.
    static Ref<Cookie> fromSetCookie(const std::string& field, const URL& url);

    const std::string& name() const { return name_; }
    const std::string& value() const { return value_; }
    const std::string& domain() const { return domain_; }
    const std::string& path() const { return path_; }
    const std::optional<double>& expiresDate() const { return expires_; }
    bool isSecure() const { return secure_; }
    bool isSessionOnly() const { return !expires_; }

    // Whether this cookie goes with a request for `url` (domain, path, scheme; not expiry).
    bool matches(const URL& url) const;

private:
    Cookie() = default;

    std::string name_, value_, domain_, path_;
    std::optional<double> expires_;
    bool secure_ = false;
};

class CookieStorage : public Object {
public:
    // The shared store, made on first use. `purge` empties it (tests).
    static CookieStorage* sharedCookieStorage();
    static void purgeSharedCookieStorage();

    // Replaces a cookie of the same name, domain and path; a cookie already expired only removes it.
    void setCookie(const Cookie* cookie);
    void deleteCookie(const Cookie* cookie);
    // Unexpired cookies, longest path first.
    std::vector<Ref<Cookie>> cookiesForURL(const URL& url);
    std::vector<Ref<Cookie>> cookies();

    // The "Cookie" field for `url`, empty when no cookie matches.
    std::string cookieHeaderForURL(const URL& url);
    // Stores every acceptable "Set-Cookie" field of an answer from `url`.
    void setCookiesFromHeaders(const std::vector<std::pair<std::string, std::string>>& headers,
                               const URL& url);

private:
    void removeExpired();

    std::mutex mutex_;
    std::vector<Ref<Cookie>> cookies_;
};

} // namespace platform
