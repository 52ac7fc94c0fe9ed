// What a transfer reads of the network settings when it starts (net module internals).
#pragma once

#include <string>
#include <vector>

namespace platform::net_detail {

struct SettingsSnapshot {
    std::vector<std::string> connectTo;   // curl "HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT" entries
    std::vector<std::string> mappedNames; // names that must bypass proxies
    std::string trustedPEM;
};

SettingsSnapshot snapshotSettings();

} // namespace platform::net_detail
