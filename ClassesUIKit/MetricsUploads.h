// What the two metrics clients share: the session store's upload body, the "Analytics.SendAnalytics"
// envelope with its session identifier, and the reading of the server's answer.
//
// Answers are untrusted: a closed session is deleted only when its name is that of an existing folder
// directly under the store's root in UUID form; any other name is logged and ignored. Main thread.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class UrlCacheState;
class TiXmlDocument;

namespace metrics {

// Every session folder under `root` that has a "SessionData" file, as `Session` elements with their events;
// none when there is nothing to send. A folder without "SessionData" is deleted when `dropUnfinished`, else
// skipped.
std::optional<std::string> BuildBodyContents(const std::string& root, bool dropUnfinished);

// The envelope of `version` ("1.0" or "2.0") around the call that carries `body`.
std::string BuildEnvelope(const std::string& version, const std::string& applicationKey,
                          const std::string& body);
// MD5 of "key|salt|device identifier|letters and digits of the call text", upper-case hexadecimal.
std::string SessionID(const std::string& applicationKey, const std::string& callText);

// Whether the bytes are an answer whose `Zorvex`/`ErrCode` reads "0".
bool IsAcceptedAnswer(const platform::Bytes& data);
// Parses the state's content (nothing parses when there is none) and answers its text for the log.
std::string ParseState(UrlCacheState* state, TiXmlDocument& document);
// Deletes the folders `Zorvex`/`ClosedSessions`/`s` name under `root` (see above).
void DeleteClosedSessions(const TiXmlDocument& answer, const std::string& root, const char* client);

// 8-4-4-4-12 hexadecimal digits with hyphens.
bool IsUUIDText(const std::string& text);

} // namespace metrics
