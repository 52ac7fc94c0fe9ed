// The head of the maker's server envelope: the root `Zorvex` element and the children that come before
// `Call`, in each call's own order. The configuration, customer and metrics clients write their `Call`
// after it and then `Close` the writer.
#pragma once

#include <string>

#include "ClassesUIKit/XmlMemoryWriter.h"

enum class ServerCall {
    // "Config.GetConfig": Version, AppID, AppVersion, UDID, OSVersion, Platform, Device.
    Configuration,
    // "Analytics.SendAnalytics": the same, then SessionID.
    Metrics,
    // "Customer.SendBasicInfo": the XML declaration before the root on its line; Version, AppID,
    // AppVersion, Platform, Device, OSVersion, UDID.
    Customer,
};

struct ServerEnvelopeFields {
    std::string version, appID, appVersion, udid, osVersion, platform, device;
    // Metrics only: 32 upper-case hexadecimal digits.
    std::string sessionID;
};

// Writes the root start tag and the head children into a fresh writer.
void WriteServerEnvelopeHead(XmlMemoryWriter& writer, ServerCall call, const ServerEnvelopeFields& fields);

// The whole "Customer.SendBasicInfo" body for this device and application, shared by both configurations.
std::string CustomerInformationEnvelope(const std::string& first, const std::string& last,
                                        const std::string& email);
