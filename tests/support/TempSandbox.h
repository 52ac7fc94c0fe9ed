// A fresh sandbox home and bundle folder for one test: PARKDASH_HOME and the main bundle point at new
// temporary folders for the fixture's lifetime, the standard user defaults start empty, and everything
// is removed and restored afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace fixtures {

class TempSandbox {
public:
    TempSandbox();
    ~TempSandbox();
    TempSandbox(const TempSandbox&) = delete;
    TempSandbox& operator=(const TempSandbox&) = delete;

    const std::string& home() const { return home_; }
    const std::string& bundle() const { return bundle_; }

    // Writes a file into the bundle (relative path; folders created) and answers its full path.
    std::string addBundleFile(std::string_view relativePath, std::string_view contents);
    // Writes the bundle's Info.plist and makes the main bundle read it.
    void setInfoDictionary(const platform::Value& info);

private:
    std::string root_, home_, bundle_;
    std::optional<std::string> oldHome_, oldBundle_;
};

} // namespace fixtures
