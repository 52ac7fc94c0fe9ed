#include "ClassesUIKit/QuibConfig.h"

#include <cstdlib>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/ServerEnvelope.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"

using platform::Ref;

namespace {

platform::SharedInstance<QuibConfig>& slot() {
    return platform::SharedInstance<QuibConfig>::lasting();
}

const char* childText(const TiXmlElement* parent, const char* name, bool* present) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    *present = child != nullptr;
    return child && child->GetText() ? child->GetText() : "";
}

} // namespace

QuibConfig* QuibConfig::defaultConfig() {
    if (QuibConfig* config = existing()) return config;
    createSingleton(platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue());
    return existing();
}

void QuibConfig::createSingleton(const std::string& applicationKey) {
    slot().get([&] {
        Ref<QuibConfig> config = platform::make<QuibConfig>();
        return config->initWithApplicationKey(applicationKey) ? config : nullptr;
    });
}

void QuibConfig::destroySingleton() {
    slot().purge();
}

QuibConfig* QuibConfig::existing() {
    return slot().existing();
}

bool QuibConfig::initWithApplicationKey(const std::string& applicationKey) {
    configUrl_ = QuibSettings::configUrl();
    applicationKey_ = applicationKey;
    if (!UrlCacheManager::shared()) {
        platform::log("initWithApplicationKey::QuibConfig initialized UrlCacheManager.");
        UrlCacheManager::CreateSingleton();
    }
    if (!UrlConnectionManager::shared()) {
        platform::log("initWithApplicationKey::QuibConfig initialized UrlConnectionManager.");
        UrlConnectionManager::CreateSingleton(3);
    }
    UrlCacheManager::shared()->InitCacheForFolder("", 2097152);
    // No prompt is up at start: a flag left set by a run that ended with one up would block it for good.
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    defaults->setBool(false, "promptForRatingIsDisplayed");
    defaults->setBool(false, "promptForPersonalInfoIsDisplayed");
    if (std::atoi(platform::Device::currentDevice()->systemVersion().c_str()) > 3) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, SEL(QuibConfig, applicationWillEnterForeground),
            platform::kApplicationWillEnterForegroundNotification, nullptr);
        observing_ = true;
    }
    downloadConfig();
    updateApplicationLaunchCount();
    return true;
}

QuibConfig::~QuibConfig() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (downloadRequest_) downloadRequest_->CancelRequest();
    if (sendInfoRequest_) sendInfoRequest_->CancelRequest();
}

std::optional<std::string> QuibConfig::getValue(const std::string& key) const {
    if (!config_) return std::nullopt;
    auto found = config_->find(key);
    if (found == config_->end()) return std::nullopt;
    return found->second;
}

Ref<UrlCacheRequest> QuibConfig::makeDownloadRequest() {
    platform::Device* device = platform::Device::currentDevice();
    ServerEnvelopeFields fields;
    fields.version = "1.0";
    fields.appID = applicationKey_;
    fields.appVersion = platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleVersion").stringValue();
    fields.udid = device->uniqueIdentifier();
    fields.osVersion = device->systemVersion();
    fields.platform = device->model();
    fields.device = device->systemName();
    Ref<XmlMemoryWriter> writer = platform::make<XmlMemoryWriter>();
    WriteServerEnvelopeHead(*writer, ServerCall::Configuration, fields);
    writer->PushAttribute("Method", "Config.GetConfig");
    writer->WriteElement("Call", nullptr);
    Ref<UrlCacheRequest> request = platform::make<UrlCacheRequest>();
    request->initWithUrlPost(configUrl_, std::string(""), configUrl_, 10, 3600, 1, writer->Close(),
                             "BundledQuibConfig.xml", "", this);
    return request;
}

void QuibConfig::downloadConfig() {
    if (downloadRequest_) return;
    downloadRequest_ = makeDownloadRequest();
    if (UrlCacheState* state = downloadRequest_->GetMostRecentState()) {
        // The bundle's copy or a cached answer is in force at once; its ConfigUrl may move the real call.
        Ref<UrlCacheRequest> first = downloadRequest_;
        completed(first.get(), 0, state, first->GetMostRecentLevel());
        downloadRequest_ = makeDownloadRequest();
    }
    Ref<UrlCacheRequest> request = downloadRequest_;
    request->SendRequest();
}

void QuibConfig::updateApplicationLaunchCount() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    defaults->setInteger(defaults->integerForKey("appLaunchCount") + 1, "appLaunchCount");
    defaults->synchronize();
    for (const char* key : {"promptForRatingInfoDeferedCount", "promptForPersonalInfoDeferedCount"}) {
        std::int64_t count = defaults->integerForKey(key);
        if (count > 0) defaults->setInteger(count - 1, key);
    }
}

void QuibConfig::applicationWillEnterForeground(platform::Notification*) {
    updateApplicationLaunchCount();
}

bool QuibConfig::validate(UrlCacheRequest* request, platform::Bytes& data) {
    if (request != downloadRequest_.get()) return true;
    std::string text(data.begin(), data.end());
    TiXmlDocument document;
    LoadString(document, text.c_str());
    const TiXmlElement* code = TiXmlHandle(&document).FirstChild("Zorvex").FirstChild("ErrCode").ToElement();
    return code && std::string(code->GetText() ? code->GetText() : "") == "0";
}

void QuibConfig::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    if (request && request == sendInfoRequest_.get()) {
        sendInfoRequest_ = nullptr;
        return;
    }
    if (!request || request != downloadRequest_.get()) return;
    Ref<UrlCacheRequest> keep = downloadRequest_;
    std::map<std::string, std::string> config;
    std::optional<std::string> content = state ? state->GetContentAsString() : std::nullopt;
    TiXmlDocument document;
    if (content && !content->empty()) LoadString(document, std::string(content->c_str()).c_str());
    if (const TiXmlElement* url = document.FirstChildElement("ConfigUrl"))
        configUrl_ = url->GetText() ? url->GetText() : "";
    const TiXmlElement* list = TiXmlHandle(&document).FirstChild("Zorvex").FirstChild("Config").ToElement();
    for (const TiXmlElement* n = list ? list->FirstChildElement("n") : nullptr; n;
         n = n->NextSiblingElement("n")) {
        bool hasKey = false, hasValue = false;
        std::string key = childText(n, "k", &hasKey);
        std::string value = childText(n, "v", &hasValue);
        if (hasKey && hasValue) config[key] = value; // the last duplicate wins
    }
    config_ = std::move(config);
    downloadRequest_ = nullptr;
}
