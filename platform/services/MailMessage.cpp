/*
 * Builds the text of an Internet message from a MailMessage. Headers come first, each left out
 * when empty, then a quoted-printable body; with attachments, a multipart/mixed wrapper adds a
 * base64 part for each. The helpers flatten line breaks, encode non-ASCII header text as UTF-8
 * encoded words and keep encoded lines within 76 characters.
 */
#include "platform/services/MailMessage.h"

#include <cstdio>
#include <ctime>

#include "platform/foundation/Base64.h"

namespace platform {

namespace {

const char kHex[] = "0123456789ABCDEF";

// Any byte with the high bit set, as in every UTF-8 multibyte character, makes the text non-ASCII.
bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A header value with non-ASCII text as UTF-8 encoded words, each short enough for a line and cut
// between characters.
std::string encodedWords(const std::string& text) {
    if (isAscii(text)) return text;
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // At most 45 bytes per word, which base64 turns into 60 characters, 72 with the
        // "=?UTF-8?B?" and "?=" framing.
        size_t end = std::min(text.size(), i + 45);
        // Moves the cut back past UTF-8 continuation bytes (10xxxxxx), so a character is never
        // split between two words.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        // Each later word goes on a continuation line that starts with a space.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64Encode(text.data() + i, end - i) + "?=";
        i = end;
    }
    return out;
}

std::string join(const std::vector<std::string>& addresses) {
    std::string out;
    for (const std::string& a : addresses) {
        std::string clean = oneLine(a);
        // Blank or all-space entries are skipped, so they add no stray commas.
        if (clean.find_first_not_of(' ') == std::string::npos) continue;
        if (!out.empty()) out += ", ";
        out += clean;
    }
    return out;
}

std::string fileNameParameter(const std::string& name) {
    // Quotes and backslashes would end or escape the quoted filename parameter.
    std::string clean = oneLine(name);
    for (char& c : clean)
        if (c == '"' || c == '\\') c = '_';
    // An empty name falls back to "attachment".
    return encodedWords(clean.empty() ? "attachment" : clean);
}

std::string rfcDate(double seconds) {
    // Fractions of a second are dropped, and the date is always given in UTC.
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buffer;
}

} // namespace

std::string oneLine(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string quotedPrintable(const std::string& text) {
    // Line breaks of any kind become CR LF; other bytes are kept when printable ASCII, else =XX. Lines
    // are kept under 76 characters with soft breaks, and a space or tab before a break is encoded.
    std::string out;
    size_t lineLength = 0;
    auto put = [&](const std::string& piece) {
        // A piece that would pass 75 characters starts a new line after a soft break "=", so no
        // line exceeds 76.
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break: "a\r\nb" gives a single CR LF.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        // A space or tab stays literal unless a break or the end follows it, so "a \n" becomes
        // "a=20" and CR LF; "=" always becomes "=3D".
        bool endOfLine = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\n';
        bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !endOfLine);
        if (plain)
            put(std::string(1, static_cast<char>(c)));
        else
            put(std::string{'=', kHex[c >> 4], kHex[c & 15]});
    }
    return out;
}

std::string base64Lines(const std::vector<uint8_t>& data) {
    // Every line ends in CRLF, the last one too.
    std::string out = base64Encode(data, 76, "\r\n");
    // Adds the final CR LF when the encoder does not end the last line with one; empty data stays
    // empty.
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
    return out;
}

std::string formatMailMessage(const MailMessage& m, double date, const std::string& boundary) {
    std::string out;
    auto header = [&out](const char* name, const std::string& value) {
        // An empty value drops its header, so a message without Cc or Bcc carries neither.
        if (!value.empty()) out += std::string(name) + ": " + value + "\r\n";
    };
    header("From", oneLine(m.from));
    header("To", join(m.to));
    header("Cc", join(m.cc));
    header("Bcc", join(m.bcc));
    header("Subject", encodedWords(oneLine(m.subject)));
    header("Date", rfcDate(date));
    out += "MIME-Version: 1.0\r\n";
    std::string bodyType = std::string(m.bodyIsHTML ? "text/html" : "text/plain") + "; charset=UTF-8";
    std::string body = "Content-Type: " + bodyType +
                       "\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + quotedPrintable(m.body) +
                       "\r\n";
    // Without attachments, the body's own headers follow the message headers directly.
    if (m.attachments.empty()) {
        out += body;
        return out;
    }
    // The boundary opens each part and, followed by "--", closes the message.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + body;
    for (const MailAttachment& a : m.attachments) {
        std::string type = oneLine(a.mimeType);
        // A blank MIME type falls back to application/octet-stream.
        if (type.empty()) type = "application/octet-stream";
        std::string name = fileNameParameter(a.fileName);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(a.data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace platform
