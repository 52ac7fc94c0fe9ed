/*
 * Writes the XML head shared by the server calls and builds the customer-information request. The
 * customer call gets an XML declaration and its own field order, while the other calls use another
 * order. Only the metrics call adds SessionID. The head leaves the Zorvex element open for the
 * caller's Call element.
 */
#include "ClassesUIKit/ServerEnvelope.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Device.h"

void WriteServerEnvelopeHead(XmlMemoryWriter& writer, ServerCall call, const ServerEnvelopeFields& f) {
    if (call == ServerCall::Customer) {
        writer.WriteRaw("<?xml version=\"1.0\" encoding=\"utf-8\" ?>");
        writer.WriteStartElement("Zorvex");
        writer.WriteElement("Version", f.version);
        writer.WriteElement("AppID", f.appID);
        writer.WriteElement("AppVersion", f.appVersion);
        writer.WriteElement("Platform", f.platform);
        writer.WriteElement("Device", f.device);
        writer.WriteElement("OSVersion", f.osVersion);
        writer.WriteElement("UDID", f.udid);
        return;
    }
    // The field order here differs from the customer one: UDID comes before OSVersion, Platform
    // and Device.
    writer.WriteStartElement("Zorvex");
    writer.WriteElement("Version", f.version);
    writer.WriteElement("AppID", f.appID);
    writer.WriteElement("AppVersion", f.appVersion);
    writer.WriteElement("UDID", f.udid);
    writer.WriteElement("OSVersion", f.osVersion);
    writer.WriteElement("Platform", f.platform);
    writer.WriteElement("Device", f.device);
    if (call == ServerCall::Metrics) writer.WriteElement("SessionID", f.sessionID);
}

std::string CustomerInformationEnvelope(const std::string& first, const std::string& last,
                                        const std::string& email) {
    platform::Device* device = platform::Device::currentDevice();
    platform::Ref<platform::Bundle> bundle = platform::Bundle::main();
    ServerEnvelopeFields fields;
    fields.version = "1.0";
    fields.appID = bundle->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue();
    fields.appVersion = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    // Platform carries the device model and Device carries the system name.
    fields.platform = device->model();
    fields.device = device->systemName();
    fields.osVersion = device->systemVersion();
    fields.udid = device->uniqueIdentifier();
    platform::Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    WriteServerEnvelopeHead(*writer, ServerCall::Customer, fields);
    // Pushed before the Call element starts, so the attribute goes on Call.
    writer->PushAttribute("Method", "Customer.SendBasicInfo");
    writer->WriteStartElement("Call");
    writer->WriteElement("FirstName", first);
    writer->WriteElement("LastName", last);
    writer->WriteElement("Email", email);
    // Ends only Call; Zorvex is not ended here before the text from Close is returned.
    writer->WriteEndElement();
    return writer->Close();
}
