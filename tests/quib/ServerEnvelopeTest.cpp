/*
 * Checks the XML head that WriteServerEnvelopeHead writes for the three server call kinds; each
 * test finishes the document through an XmlMemoryWriter and compares the full text that Close
 * returns. The order of the head fields depends on the call kind. Configuration and Metrics put
 * UDID and OSVersion right after AppVersion, while Customer puts them after Device and opens with
 * an XML declaration. Element text is escaped, and nested elements are indented with one tab per
 * open element. Close also ends the root element that the head opened.
 */
#include "ClassesUIKit/ServerEnvelope.h"

#include <gtest/gtest.h>

namespace server_envelope_test {

using platform::make;
using platform::Ref;

// Shared field values; sessionID is not set here, and only the Metrics test, which sets it,
// expects a SessionID element.
ServerEnvelopeFields fields() {
    ServerEnvelopeFields f;
    f.version = "1.0";
    f.appID = "key&1";
    f.appVersion = "1.2";
    f.udid = "UDID-1";
    f.osVersion = "4.3";
    f.platform = "Phone1,1";
    f.device = "Phone OS";
    return f;
}

TEST(ServerEnvelopeTest, ConfigurationCall) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    WriteServerEnvelopeHead(*w, ServerCall::Configuration, fields());
    // The pushed attribute lands on the Call element written next, and a null text gives an empty
    // element with open and close tags on one line.
    w->PushAttribute("Method", "Config.GetConfig");
    w->WriteElement("Call", nullptr);
    EXPECT_EQ(w->Close(), "<Zorvex>\n"
                          "\t<Version>1.0</Version>\n"
                          "\t<AppID>key&amp;1</AppID>\n"
                          "\t<AppVersion>1.2</AppVersion>\n"
                          "\t<UDID>UDID-1</UDID>\n"
                          "\t<OSVersion>4.3</OSVersion>\n"
                          "\t<Platform>Phone1,1</Platform>\n"
                          "\t<Device>Phone OS</Device>\n"
                          "\t<Call Method=\"Config.GetConfig\"></Call>\n"
                          "</Zorvex>\n");
}

TEST(ServerEnvelopeTest, CustomerCallStartsWithTheDeclaration) {
    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    WriteServerEnvelopeHead(*w, ServerCall::Customer, fields());
    w->PushAttribute("Method", "Customer.SendBasicInfo");
    // WriteStartElement leaves Call open, so the elements that follow nest inside it at two tabs;
    // Close ends Call and then the root.
    w->WriteStartElement("Call");
    w->WriteElement("FirstName", "Ann");
    // The apostrophe comes out as &apos;, just as the ampersand in AppID comes out as &amp;.
    w->WriteElement("LastName", "O'Neil");
    w->WriteElement("Email", "ann@example.com");
    EXPECT_EQ(w->Close(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Zorvex>\n"
                          "\t<Version>1.0</Version>\n"
                          "\t<AppID>key&amp;1</AppID>\n"
                          "\t<AppVersion>1.2</AppVersion>\n"
                          "\t<Platform>Phone1,1</Platform>\n"
                          "\t<Device>Phone OS</Device>\n"
                          "\t<OSVersion>4.3</OSVersion>\n"
                          "\t<UDID>UDID-1</UDID>\n"
                          "\t<Call Method=\"Customer.SendBasicInfo\">\n"
                          "\t\t<FirstName>Ann</FirstName>\n"
                          "\t\t<LastName>O&apos;Neil</LastName>\n"
                          "\t\t<Email>ann@example.com</Email>\n"
                          "\t</Call>\n"
                          "</Zorvex>\n");
}

TEST(ServerEnvelopeTest, MetricsCallAppendsItsRawCallAtColumnZero) {
    ServerEnvelopeFields f = fields();
    f.version = "2.0";
    f.sessionID = "0123456789ABCDEF0123456789ABCDEF";
    // The call is built in its own writer with no head, so its elements start at column zero, and
    // the WriteRaw string is copied as given, tabs included.
    Ref<XmlMemoryWriter> call = make<XmlMemoryWriter>();
    call->PushAttribute("Method", "Analytics.SendAnalytics");
    call->WriteStartElement("Call");
    call->WriteRaw("<Session>\n\t<s>S1</s>\n</Session>\n");
    call->WriteEndElement();

    Ref<XmlMemoryWriter> w = make<XmlMemoryWriter>();
    WriteServerEnvelopeHead(*w, ServerCall::Metrics, f);
    // The finished call text is appended raw, so it keeps column zero rather than taking the
    // envelope's one-tab indent; Close then ends the root after it.
    w->WriteRaw(call->Close());
    EXPECT_EQ(w->Close(), "<Zorvex>\n"
                          "\t<Version>2.0</Version>\n"
                          "\t<AppID>key&amp;1</AppID>\n"
                          "\t<AppVersion>1.2</AppVersion>\n"
                          "\t<UDID>UDID-1</UDID>\n"
                          "\t<OSVersion>4.3</OSVersion>\n"
                          "\t<Platform>Phone1,1</Platform>\n"
                          "\t<Device>Phone OS</Device>\n"
                          "\t<SessionID>0123456789ABCDEF0123456789ABCDEF</SessionID>\n"
                          "<Call Method=\"Analytics.SendAnalytics\">\n"
                          "<Session>\n\t<s>S1</s>\n</Session>\n"
                          "</Call>\n"
                          "</Zorvex>\n");
}

} // namespace server_envelope_test
