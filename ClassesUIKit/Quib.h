// The app-services library: so far the server envelope writer and its XML text handling, the guarded XML
// answer reader, JSON reading and writing, the cached HTTP requests and their connection queue, the metrics
// clients, the alert with text fields, system and version facts, the progress overlay, reachability and the
// network-activity display.
//
// Error model: server answers and other input are untrusted and never reach an assertion. The XML reader
// refuses what it cannot read (null or empty text on standard output, oversized or too deeply nested text
// with a log line) by answering false; the JSON reader answers no value and an Error (domain, code, text).
// Writing a value JSON cannot hold raises platform::Exception "NSGenericException". Misusing a writer
// (ending an element that is not open, writing after Close) is a programming error (assertion).
#pragma once

#include "ClassesUIKit/AnalyticTimeData.h"
#include "ClassesUIKit/Analytics.h"
#include "ClassesUIKit/CDataScanner.h"
#include "ClassesUIKit/CDataScanner_Extensions.h"
#include "ClassesUIKit/CJSONDataSerializer.h"
#include "ClassesUIKit/CJSONDeserializer.h"
#include "ClassesUIKit/CJSONScanner.h"
#include "ClassesUIKit/CJSONSerializer.h"
#include "ClassesUIKit/CSerializedJSONData.h"
#include "ClassesUIKit/GTMNSStringXMLAdditions.h"
#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/MetricsManager.h"
#include "ClassesUIKit/NSCharacterSet_Extensions.h"
#include "ClassesUIKit/NSData_AES256.h"
#include "ClassesUIKit/NSDictionary_AES256.h"
#include "ClassesUIKit/NSDictionary_JSONExtensions.h"
#include "ClassesUIKit/NSScanner_Extensions.h"
#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibAnalytics.h"
#include "ClassesUIKit/QuibConfig.h"
#include "ClassesUIKit/QuibConfiguration.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibMetrics.h"
#include "ClassesUIKit/QuibProgressHUD.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/QuibSystem.h"
#include "ClassesUIKit/Reachability.h"
#include "ClassesUIKit/ServerEnvelope.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "ClassesUIKit/ZQRoundProgressView.h"
