// What the Twitter engine reports, each under the identifier its operation returned. Every callback is
// optional. Main thread.
#pragma once

#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/Error.h"

namespace platform {
class Image;
}

class QJTwitterEngineDelegate {
public:
    virtual ~QJTwitterEngineDelegate() = default;
    virtual void requestSucceeded(const std::string&) {}
    virtual void requestFailed(const std::string&, platform::Error*) {}
    // Last for every connection except those `closeAllConnections` drops.
    virtual void connectionFinished(const std::string&) {}
    // Arrays of parsed dictionaries, by response type.
    virtual void statusesReceived(const platform::Value&, const std::string&) {}
    virtual void userInfoReceived(const platform::Value&, const std::string&) {}
    virtual void directMessagesReceived(const platform::Value&, const std::string&) {}
    virtual void miscInfoReceived(const platform::Value&, const std::string&) {}
    virtual void searchResultsReceived(const platform::Value&, const std::string&) {}
    virtual void imageReceived(platform::Image*, const std::string&) {}
    // One dictionary the moment it is parsed (delivery option 2).
    virtual void receivedObject(const platform::Value&, const std::string&) {}
};
