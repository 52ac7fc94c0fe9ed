// URLs (absolute or relative references, any scheme) and the percent escapes of their text.
//
// Error model: text that is not a URL (a character a URL may not hold, a broken "%" escape, an unclosed
// "[" host, a port that is not a number) gives no URL (null), never a throw. Escape removal answers
// nothing when an escape is broken or the bytes do not decode in the encoding asked for.
// Values are immutable once made; any thread may read them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

class URL : public Object {
public:
    // Null when `text` is not a URL. A text without a scheme is a relative reference.
    static Ref<URL> make(std::string_view text);
    // `text` resolved against `base` (an absolute URL); null when either is not usable.
    static Ref<URL> make(std::string_view text, const URL* base);

    // The whole text, as given (or as resolved against a base).
    const std::string& absoluteString() const { return text_; }
    // Lower-cased; empty for a relative reference.
    const std::string& scheme() const { return scheme_; }
    // Without the brackets of an IPv6 address; empty when the URL names no host.
    const std::string& host() const { return host_; }
    // -1 when the URL gives none.
    int port() const { return port_; }
    // As written, escapes kept.
    const std::string& path() const { return path_; }
    // The path split at "/", escapes removed: a leading "/" is a component of its own ("/a/b%20c" gives
    // "/", "a", "b c"), empty pieces are dropped. A piece whose escapes do not decode as UTF-8 stays as
    // written. Empty for an empty path.
    std::vector<std::string> pathComponents() const;
    // After "?" (without it), escapes kept; empty when there is none or it is empty.
    const std::string& query() const { return query_; }
    bool hasQuery() const { return hasQuery_; }
    const std::string& fragment() const { return fragment_; }
    // Everything after "scheme:" ("fbconnect:cancel" gives "cancel"); the whole text when relative.
    std::string resourceSpecifier() const;
    bool isAbsolute() const { return !scheme_.empty(); }
    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    URL() = default;
    bool parse(std::string_view text);
    void compose();

    std::string text_, scheme_, authority_, host_, path_, query_, fragment_;
    int port_ = -1;
    bool hasAuthority_ = false, hasQuery_ = false, hasFragment_ = false;
};

// Escapes as "%XX" (upper-case hexadecimal, UTF-8 bytes) every character a URL may not hold, "%" itself,
// and each character of `alsoEscape`. Reserved characters (":/?#[]@!$&'()*+,;=") stay as they are.
std::string addPercentEscapes(std::string_view text, std::string_view alsoEscape = {});

enum class EscapeEncoding { UTF8, ASCII };
// Replaces every "%XX" by its byte. Nothing when an escape is broken ("%" without two hexadecimal digits)
// or the bytes are not valid in `encoding` (ASCII: a byte above 0x7F).
std::optional<std::string> removePercentEscapes(std::string_view text,
                                                EscapeEncoding encoding = EscapeEncoding::UTF8);

} // namespace platform
