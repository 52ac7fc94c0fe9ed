#include "ClassesUIKit/ServerEnvelope.h"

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
