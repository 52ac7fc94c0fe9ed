// Facts about the device and the application as the services compare them: versions as four-digit
// integers ("3.1.3" is 3130) and the kind of device.
//
// The version integer is also a stored and wire format (server paths, the "Version" and
// "upgrade.version" values), so its odd cases stay as they are: "10.0" gives 1000, and a version of four
// or more digits ("4.2.10") gives 0 with a log line, which compares below every real version.
// Class operations only; main thread (the device object is the main thread's).
#pragma once

#include <string>

#include "platform/foundation/Object.h"

class QuibSystem : public platform::Object {
public:
    // The device's OS version text ("4.3").
    static std::string systemVersionString();
    static int systemVersionInt();
    static int systemVersionIntFromString(const std::string& version);
    // The main bundle's "CFBundleShortVersionString" as an integer; 0 (with a log line) when it is missing.
    static int applicationVersionInt();
    static int applicationVersionIntFromString(const std::string& version);
    static bool isSystemVersionGreaterEqualTo(const std::string& version);
    static bool isIPad();
    static bool isIPhone() { return !isIPad(); }
};
