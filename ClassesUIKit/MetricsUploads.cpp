/*
 * Builds the upload of stored metrics sessions, wraps it in the server envelope, and reads the
 * server's answer. BuildBodyContents walks every entry under the store's root and writes its
 * SessionData text and its other files' text unescaped into a Session element with an Events
 * child. BuildEnvelope puts that body in a Call element and derives the session identifier from
 * the call's own text. On the way back, IsAcceptedAnswer checks ErrCode, ParseState loads the
 * answer into a document, and DeleteClosedSessions removes only the folders that pass its name
 * checks. The order is: body, envelope, upload, then reading the answer.
 */
#include "ClassesUIKit/MetricsUploads.h"

#include <cctype>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/ServerEnvelope.h"
#include "ClassesUIKit/UrlCacheState.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/crypto/MD5.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Device.h"

namespace metrics {

namespace {

// Answers none when the file cannot be read; the bytes are copied into the string as they are,
// with no encoding check.
std::optional<std::string> readText(const std::string& path) {
    std::optional<platform::Bytes> bytes = platform::readFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace

std::optional<std::string> BuildBodyContents(const std::string& root, bool dropUnfinished) {
    platform::Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    int count = 0;
    // Any entry under root counts as a session folder; an entry without a readable SessionData is
    // skipped, or removed when dropUnfinished is set.
    for (const std::string& session : platform::contentsOfDirectory(root)) {
        std::string folder = platform::stringByAppendingPathComponent(root, session);
        std::optional<std::string> sessionData =
            readText(platform::stringByAppendingPathComponent(folder, "SessionData"));
        if (!sessionData) {
            // A session that never ended (the program stopped first) goes with its events.
            if (dropUnfinished) platform::removeItem(folder);
            continue;
        }
        writer->WriteStartElement("Session");
        writer->WriteElement("s", session);
        // Raw writes insert the stored text unescaped, so SessionData and the event files must
        // already be XML fragments; nothing here checks them.
        writer->WriteRaw(*sessionData);
        ++count;
        writer->WriteStartElement("Events");
        // Every file except SessionData is one event; a file that cannot be read is skipped and
        // not counted.
        for (const std::string& name : platform::contentsOfDirectory(folder)) {
            if (name == "SessionData") continue;
            if (std::optional<std::string> event =
                    readText(platform::stringByAppendingPathComponent(folder, name))) {
                writer->WriteRaw(*event);
                ++count;
            }
        }
        writer->WriteEndElement();
        writer->WriteEndElement();
    }
    std::string text = writer->Close();
    // The writer is always closed first. With no session written the count stays 0, because events
    // are only counted inside a session, so there is no body.
    if (count == 0) return std::nullopt;
    return text;
}

std::string SessionID(const std::string& applicationKey, const std::string& callText) {
    std::string letters;
    for (char c : callText)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) letters += c;
    std::string text = applicationKey + "|" + QuibSettings::metricsSalt() + "|" +
                       platform::Device::currentDevice()->uniqueIdentifier() + "|" + letters;
    return platform::md5Hex(text, true);
}

std::string BuildEnvelope(const std::string& version, const std::string& applicationKey,
                          const std::string& body) {
    // The Call element is written on its own first because its finished text feeds the session
    // identifier.
    platform::Ref<XmlMemoryWriter> call = platform::make<XmlMemoryWriter>();
    // The attribute is pushed before the element starts, so it goes on Call.
    call->PushAttribute("Method", "Analytics.SendAnalytics");
    call->WriteStartElement("Call");
    call->WriteRaw(body);
    call->WriteEndElement();
    std::string callText = call->Close();

    platform::Device* device = platform::Device::currentDevice();
    ServerEnvelopeFields fields;
    fields.version = version;
    fields.appID = applicationKey;
    fields.appVersion = platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    fields.udid = device->uniqueIdentifier();
    fields.osVersion = device->systemVersion();
    fields.platform = device->model();
    fields.device = device->systemName();
    // Computed from the final call text, so any change in the body gives a different identifier.
    fields.sessionID = SessionID(applicationKey, callText);
    platform::Ref<XmlMemoryWriter> envelope = platform::make<XmlMemoryWriter>();
    // The head comes first and the call text follows it unescaped; Close answers the whole
    // document's text.
    WriteServerEnvelopeHead(*envelope, ServerCall::Metrics, fields);
    envelope->WriteRaw(callText);
    return envelope->Close();
}

// The answer is false if the bytes do not parse, if ErrCode is missing or empty, or if its text is
// anything but exactly "0" ("00" and " 0" fail).
bool IsAcceptedAnswer(const platform::Bytes& data) {
    std::string text(data.begin(), data.end());
    TiXmlDocument document;
    if (!LoadString(document, text.c_str())) return false;
    const TiXmlElement* code = TiXmlHandle(&document).FirstChild("Zorvex").FirstChild("ErrCode").ToElement();
    return code && code->GetText() && std::string(code->GetText()) == "0";
}

// A null state or missing content gives an empty string and leaves the document untouched.
std::string ParseState(UrlCacheState* state, TiXmlDocument& document) {
    std::optional<std::string> text = state ? state->GetContentAsString() : std::nullopt;
    if (!text) return {};
    // The answer as text ends at its first NUL, as the server's text always does.
    std::string content(text->c_str());
    // The parse result is ignored, so the text is still returned for the log even when it does not
    // parse.
    if (!content.empty()) LoadString(document, content.c_str());
    return content;
}

// Hex digits of either case are accepted. "123e4567-e89b-12d3-a456-426614174000" passes; a braced
// or 32-digit form fails the length check.
bool IsUUIDText(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast to unsigned char keeps std::isxdigit away from negative values, which it does
        // not accept.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

void DeleteClosedSessions(const TiXmlDocument& answer, const std::string& root, const char* client) {
    // The const_cast is needed only because TiXmlHandle takes a non-const pointer; the document is
    // only read. Without ClosedSessions the loop runs no times.
    TiXmlHandle closed =
        TiXmlHandle(const_cast<TiXmlDocument*>(&answer)).FirstChild("Zorvex").FirstChild("ClosedSessions");
    for (const TiXmlElement* s = closed.FirstChild("s").ToElement(); s; s = s->NextSiblingElement("s")) {
        const char* text = s->GetText();
        if (!text || !*text) continue;
        std::string name(text);
        std::string folder = platform::stringByAppendingPathComponent(root, name);
        // The UUID form holds no slash or dot, so a name cannot reach outside root. Checking that
        // a directory exists means a plain file of that name is never removed.
        if (!IsUUIDText(name) || !platform::isDirectory(folder)) {
            platform::log("%s: the answer closes no session of ours: %s", client, name.c_str());
            continue;
        }
        platform::removeItem(folder);
    }
}

} // namespace metrics
