// The HTML entity names markup may use, with the UTF-8 bytes each stands for: the five of XML, nbsp (a
// plain space, so stripped text breaks where it shows) and the Latin-1 letters and signs from iexcl to
// yuml (shy left out), 100 in all. One shared instance; any thread.
#pragma once

#include <map>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

class TTEntityTables : public platform::Object {
public:
    static TTEntityTables* sharedInstance();
    // Forgets the shared instance; the next ask makes a new one.
    static void releaseSharedInstance();

    // Built on first read and kept.
    const std::map<std::string, platform::Bytes>& iso88591();

private:
    std::map<std::string, platform::Bytes> iso88591_;
};
