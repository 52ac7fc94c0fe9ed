// An e-mail message as the mail composer keeps it, and its text as an Internet message: UTF-8 headers
// (non-ASCII subjects as encoded words), the body quoted-printable, attachments in base64 within a
// multipart/mixed message. Nothing here sends anything.
//
// Header values come from the user and from callers: a line break (CR or LF) in a subject, an address, a
// file name or a MIME type becomes a space, so no text can add a header; double quotes and backslashes
// in file names become underscores. Any thread may use these; none throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MailAttachment {
    std::vector<uint8_t> data;
    std::string mimeType;
    std::string fileName;
};

struct MailMessage {
    std::string from;
    std::vector<std::string> to, cc, bcc;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};

// The message as text, CR LF line ends; `date` is seconds since the Unix epoch, `boundary` separates the
// parts of a message with attachments (it must not occur in the encoded parts, which it cannot when it
// holds a character outside the base64 and quoted-printable alphabets, like "=_").
std::string formatMailMessage(const MailMessage& message, double date, const std::string& boundary);

// The pieces, for whoever needs one alone.
std::string quotedPrintable(const std::string& text);
std::string base64Lines(const std::vector<uint8_t>& data); // 76-character lines, CR LF after each
// A line break becomes a space.
std::string oneLine(const std::string& text);

} // namespace platform
