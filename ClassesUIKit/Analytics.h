// The facade the analytics recorder reports through: each call is logged and forwarded to the shared
// metrics manager (nothing happens while there is none). Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform {
class Exception;
}

class Analytics : public platform::Object {
public:
    // Makes the shared metrics manager.
    virtual void InitializeAnalytics(const std::string& applicationKey);
    virtual void LogEvent(const std::string& name);
    // `parameters`: a dictionary of strings and numbers.
    virtual void LogEvent(const std::string& name, const platform::Value& parameters);
    virtual void LogException(const std::string& error, const std::string& message,
                              const platform::Exception* exception);
};
