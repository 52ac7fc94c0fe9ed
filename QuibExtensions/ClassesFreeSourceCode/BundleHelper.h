// Values of the application bundle and the documents folder. Any thread may call these.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

class BundleHelper {
public:
    BundleHelper() = delete;

    // The main bundle's "CFBundleVersion" ("" when absent or not a string).
    static std::string getBundleVersion();
    // Any value of the main bundle's information list (null when absent).
    static platform::Value getBundleCostumKey(const std::string& key);
    static std::string getBundleIdentifier();
    static std::string getBundlePath();
    // The sandbox's documents folder with `file` appended.
    static std::string getDocumentsPathToFile(const std::string& file);
};
