/*
 * Turns version texts into four-digit integers and reads device facts. systemVersionIntFromString
 * answers four fixed texts directly. Otherwise it cuts the text at " BUILD", drops the dots and
 * pads the digits to four before reading them. The application version goes through the same
 * conversion.
 */
#include "ClassesUIKit/QuibSystem.h"

#include <cctype>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Device.h"

namespace {

// The leading integer of `text`, 0 when it starts with none (digits only, as the version has no sign).
int leadingInteger(const std::string& text) {
    long value = 0;
    for (char c : text) {
        // Stops at the first non-digit, so padded text such as "4b00" reads as 4.
        if (!std::isdigit(static_cast<unsigned char>(c)) || value > 99999999) break;
        value = value * 10 + (c - '0');
    }
    return static_cast<int>(value);
}

} // namespace

std::string QuibSystem::systemVersionString() {
    return platform::Device::currentDevice()->systemVersion();
}

int QuibSystem::systemVersionInt() {
    return systemVersionIntFromString(systemVersionString());
}

int QuibSystem::systemVersionIntFromString(const std::string& version) {
    // Early releases whose texts were once answered before the general rule.
    if (version == "4.0") return 4000;
    if (version == "3.2") return 3200;
    if (version == "3.1.3") return 3130;
    if (version == "3.1.2") return 3120;
    // Without " BUILD", find answers npos and substr keeps the whole text: "5.0 BUILD 7" becomes
    // "5.0", then "50".
    std::string digits = version.substr(0, version.find(" BUILD"));
    std::erase(digits, '.');
    // Pads to four places: "4.3" gives "43" then "4300", and "5" gives "5000". Four or more
    // digits, or none at all, log and give 0.
    switch (digits.size()) {
    case 1:
        digits += "000";
        break;
    case 2:
        digits += "00";
        break;
    case 3:
        digits += "0";
        break;
    default:
        platform::log("QuibSystem:systemVersion warning unable to parse %s correctly", version.c_str());
        return 0;
    }
    return leadingInteger(digits);
}

int QuibSystem::applicationVersionInt() {
    const platform::Value& version =
        platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleShortVersionString");
    if (!version.isString()) {
        platform::log("Warning CFBundleShortVersionString not defined in Info.plist");
        return 0;
    }
    return applicationVersionIntFromString(version.asString());
}

int QuibSystem::applicationVersionIntFromString(const std::string& version) {
    // Shares the system rule, so "2.1" becomes 2100 here too.
    return systemVersionIntFromString(version);
}

bool QuibSystem::isSystemVersionGreaterEqualTo(const std::string& version) {
    return systemVersionInt() >= systemVersionIntFromString(version);
}

bool QuibSystem::isIPad() {
    return platform::Device::currentDevice()->userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
}
