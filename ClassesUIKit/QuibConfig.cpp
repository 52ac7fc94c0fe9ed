/*
 * Holds the server configuration as a key/value map and shows prompts driven by its keys.
 * initWithApplicationKey makes sure the cache and connection managers exist, clears the
 * prompt-displayed flags, starts downloadConfig and counts the launch. The UrlCacheRequest posting
 * the Config.GetConfig envelope calls back validate, which accepts only an answer whose
 * Zorvex/ErrCode text is "0". It then calls completed, which parses Zorvex/Config/n entries into
 * config_ and clears downloadRequest_. The prompt methods read config_ through value(), check
 * quib_prompts policy and user defaults, and show alerts tagged 900 to 903. alertView routes each
 * button press back to an answer method by tag, and the personal-information answer posts the
 * typed fields with a second request.
 */
#include "ClassesUIKit/QuibConfig.h"

#include <cstdlib>

#include "ClassesUIKit/LoadString.h"
#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibPromptPolicy.h"
#include "ClassesUIKit/QuibSystem.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/ServerEnvelope.h"
#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/TextField.h"

using platform::Ref;

namespace {

// The one slot used by defaultConfig, createSingleton, destroySingleton and existing.
platform::SharedInstance<QuibConfig>& slot() {
    return platform::SharedInstance<QuibConfig>::lasting();
}

// Returns "" both for a missing child and for one without text; `present` tells them apart. For
// example, <n><k>a</k><v/></n> yields key "a" and value "" with both present, so the entry is
// kept.
const char* childText(const TiXmlElement* parent, const char* name, bool* present) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    *present = child != nullptr;
    return child && child->GetText() ? child->GetText() : "";
}

Ref<platform::UserDefaults> defaults() {
    return platform::UserDefaults::standardUserDefaults();
}

// Runs a prompt step; an exception inside it is logged with the step's own text.
template <class F> bool guarded(const char* what, F&& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        const auto* named = dynamic_cast<const platform::Exception*>(&e);
        platform::log("%s Error - %s", what, named ? named->reason().c_str() : e.what());
        return false;
    }
}

// The tag set here is what alertView switches on to pick the answer handler.
Ref<platform::AlertView> showAlert(const std::string& title, const std::string& message,
                                   platform::AlertViewDelegate* delegate, const std::string& cancel,
                                   const std::vector<std::string>& others, int tag) {
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(title, message, delegate, cancel, others);
    alert->setTag(tag);
    alert->show();
    return alert;
}

} // namespace

QuibConfig* QuibConfig::defaultConfig() {
    // A configuration is made only when none exists. If its init fails, the slot stays empty and
    // null is returned.
    if (QuibConfig* config = existing()) return config;
    createSingleton(platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue());
    return existing();
}

void QuibConfig::createSingleton(const std::string& applicationKey) {
    // The factory runs only when the slot is empty, so a later call with another key keeps the
    // first configuration.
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
    // Managers are created only when missing, so ones set up earlier by the app are kept. Both
    // must exist before InitCacheForFolder and the download request.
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
    // atoi reads the leading major number: "4.2" gives 4 and is observed, while "3.1.3" gives 3,
    // so only real launches are counted there.
    if (std::atoi(platform::Device::currentDevice()->systemVersion().c_str()) > 3) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, SEL(QuibConfig, applicationWillEnterForeground),
            platform::kApplicationWillEnterForegroundNotification, nullptr);
        observing_ = true;
    }
    // downloadConfig may call completed at once with a bundled or cached state, so config_ can
    // already be set when init returns.
    downloadConfig();
    updateApplicationLaunchCount();
    return true;
}

QuibConfig::~QuibConfig() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Pending requests are cancelled because both were created with this object as their delegate.
    if (downloadRequest_) downloadRequest_->CancelRequest();
    if (sendInfoRequest_) sendInfoRequest_->CancelRequest();
}

std::optional<std::string> QuibConfig::getValue(const std::string& key) const {
    // Gives nullopt before any parse. After a parse that found no entries, config_ is an empty
    // map, and each key then gives nullopt through the lookup instead.
    if (!config_) return std::nullopt;
    auto found = config_->find(key);
    if (found == config_->end()) return std::nullopt;
    return found->second;
}

// Built fresh each time from device and bundle fields. It posts to configUrl_ as it is now, so a
// ConfigUrl taken from the first completed redirects the second request.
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
    // Only one fetch at a time; a call while one is pending does nothing.
    if (downloadRequest_) return;
    downloadRequest_ = makeDownloadRequest();
    // A bundled or cached state is applied through completed at once. completed clears
    // downloadRequest_, so a new request is built, picking up any changed configUrl_, and that one
    // is sent.
    if (UrlCacheState* state = downloadRequest_->GetMostRecentState()) {
        // The bundle's copy or a cached answer is in force at once; its ConfigUrl may move the real call.
        Ref<UrlCacheRequest> first = downloadRequest_;
        completed(first.get(), 0, state, first->GetMostRecentLevel());
        downloadRequest_ = makeDownloadRequest();
    }
    // Holds the request alive in case SendRequest leads into completed, which clears the member.
    Ref<UrlCacheRequest> request = downloadRequest_;
    request->SendRequest();
}

void QuibConfig::updateApplicationLaunchCount() {
    Ref<platform::UserDefaults> defaults = platform::UserDefaults::standardUserDefaults();
    // Runs on each launch, and on each foreground entry when observed.
    defaults->setInteger(defaults->integerForKey("appLaunchCount") + 1, "appLaunchCount");
    defaults->synchronize();
    // Each deferred count drops by one down to 0 and never goes negative. A count of 3 reaches 0
    // after three launches.
    for (const char* key : {"promptForRatingInfoDeferedCount", "promptForPersonalInfoDeferedCount"}) {
        std::int64_t count = defaults->integerForKey(key);
        if (count > 0) defaults->setInteger(count - 1, key);
    }
}

void QuibConfig::applicationWillEnterForeground(platform::Notification*) {
    updateApplicationLaunchCount();
}

bool QuibConfig::validate(UrlCacheRequest* request, platform::Bytes& data) {
    // Requests other than the configuration download, such as the customer-information post, are
    // always accepted.
    if (request != downloadRequest_.get()) return true;
    std::string text(data.begin(), data.end());
    TiXmlDocument document;
    LoadString(document, text.c_str());
    const TiXmlElement* code = TiXmlHandle(&document).FirstChild("Zorvex").FirstChild("ErrCode").ToElement();
    // A missing element, missing text, or any text other than exactly "0" (such as "00" or " 0")
    // refuses the answer.
    return code && std::string(code->GetText() ? code->GetText() : "") == "0";
}

void QuibConfig::completed(UrlCacheRequest* request, int, UrlCacheState* state, int) {
    if (request && request == sendInfoRequest_.get()) {
        // Finishing the customer-information post only drops its reference. Requests this object
        // does not hold are ignored below.
        sendInfoRequest_ = nullptr;
        return;
    }
    if (!request || request != downloadRequest_.get()) return;
    // Keeps the request alive to the end, since downloadRequest_ is cleared at the bottom.
    Ref<UrlCacheRequest> keep = downloadRequest_;
    std::map<std::string, std::string> config;
    // A null state or empty content leaves the document empty, so config_ becomes an empty map
    // that replaces any earlier one.
    std::optional<std::string> content = state ? state->GetContentAsString() : std::nullopt;
    TiXmlDocument document;
    // Passing the text through c_str cuts the content at its first NUL byte.
    if (content && !content->empty()) LoadString(document, std::string(content->c_str()).c_str());
    // Only a top-level ConfigUrl element outside Zorvex counts. One that is present but empty sets
    // configUrl_ to "".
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

// ---- prompts

void QuibConfig::presentPromptControl() {
    // Nothing is shown while the network is unreachable. The personal-information prompt is tried
    // first, then rating, and the update check runs only when neither prompt is due.
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachable()) return;
    if (!promptForPersonalInfo() && !promptForRating()) checkForITunesUpdates();
}

bool QuibConfig::prompt(const char* threshold, const char* displayed, const char* declined,
                        const char* deferred) {
    // The threshold is read only when the policy asks for it. Before the first parse the policy
    // gets nullopt, and after a parse a missing or non-numeric value becomes 0 through atoll.
    return quib_prompts::promptDue(*defaults(), {displayed, declined, deferred}, [&] {
        return config_ ? std::optional<std::int64_t>(std::atoll(value(threshold).c_str())) : std::nullopt;
    });
}

bool QuibConfig::promptForRating() {
    return guarded("promptForRating", [&] {
        if (!prompt("ratings.NumOfLaunchesBeforePrompts", "promptForRatingIsDisplayed",
                    "promptForRatingInfoUserDeclined", "promptForRatingInfoDeferedCount"))
            return false;
        // When the prompt is due but already shown, this returns true without a second alert,
        // which still keeps presentPromptControl from trying the next prompt.
        if (defaults()->boolForKey("promptForRatingIsDisplayed")) return true;
        showAlert(value("ratings.Title"), value("ratings.Description"), this, "No Thanks",
                  {"Rate It!", "Maybe Later"}, 903);
        // The flag is cleared again by ratingAnswer and by the next initWithApplicationKey.
        defaults()->setBool(true, "promptForRatingIsDisplayed");
        return true;
    });
}

bool QuibConfig::promptForPersonalInfo() {
    return guarded("promptForPersonalInfo", [&] {
        if (!prompt("personalinfo.NumOfLaunchesBeforePrompts", "promptForPersonalInfoIsDisplayed",
                    "promptForPersonalInfoUserDeclined", "promptForPersonalInfoDeferedCount"))
            return false;
        if (defaults()->boolForKey("promptForPersonalInfoIsDisplayed")) return true;
        presentUserInfoPrompt();
        defaults()->setBool(true, "promptForPersonalInfoIsDisplayed");
        return true;
    });
}

void QuibConfig::presentUserInfoPrompt() {
    guarded("presentUserInfoPrompt", [&] {
        // Without a parsed configuration no alert is shown.
        if (!config_) return false;
        Ref<QuibAlertView> alert = platform::make<QuibAlertView>();
        alert->initWithTitle(value("personalinfo.Title"), value("personalinfo.Description"), this,
                             "No Thanks", {"Done"});
        alert->setTag(902);
        for (const char* label : {"First Name", "Last Name", "Email Address"})
            alert->addTextFieldWithValue("", label);
        // Fields 0 and 1 take names with ASCII keyboards. Field 2 takes the email address, with an
        // email keyboard and no capitalization.
        for (int i = 0; i < 3; ++i) {
            platform::TextField* field = alert->textFieldAtIndex(i);
            field->setClearButtonMode(platform::TextFieldViewMode::WhileEditing);
            field->setKeyboardAppearance(platform::KeyboardAppearance::Alert);
            field->setAutocorrectionType(platform::TextAutocorrectionType::No);
            field->setReturnKeyType(platform::ReturnKeyType::Done);
            if (i < 2) {
                field->setKeyboardType(platform::KeyboardType::ASCIICapable);
            } else {
                field->setKeyboardType(platform::KeyboardType::EmailAddress);
                field->setAutocapitalizationType(platform::TextAutocapitalizationType::None);
            }
        }
        alert->show();
        return true;
    });
}

bool QuibConfig::checkForITunesUpdates() {
    return guarded("checkForITunesUpdates", [&] {
        if (!config_) return false;
        // atoll turns a missing or non-numeric "upgrade.version" into 0.
        std::int64_t latest = std::atoll(value("upgrade.version").c_str());
        if (quib_prompts::checkForUpdate(*defaults(), latest, QuibSystem::applicationVersionInt(),
                                         platform::Clock::wallTime()) != quib_prompts::UpdateCheck::Prompt)
            return false;
        // The two layouts differ in button count: required has "Update Now" as cancel (index 0)
        // and three buttons, the other has "Update Now" at index 1 and two buttons. updateAnswer
        // tells them apart by numberOfButtons.
        bool required = platform::Value(value("upgrade.Required")).boolValue();
        if (required)
            showAlert(value("upgrade.Title"), value("upgrade.Description"), this, "Update Now",
                      {"No Thanks", "Maybe Later"}, 900);
        else
            showAlert(value("upgrade.Title"), value("upgrade.Description"), this, "No Thanks", {"Update Now"},
                      900);
        return true;
    });
}

void QuibConfig::remindAgainAboutUpdatesAlertView() {
    showAlert("Software Updates", "Do you want another reminder about this software update?", this, "No",
              {"Yes"}, 901);
}

void QuibConfig::alertView(platform::AlertView* alert, int index) {
    // Holds a reference to this for the whole handler, so it outlives the call even if the slot
    // drops it meanwhile.
    Ref<QuibConfig> keep(this);
    switch (alert->tag()) {
    case 900:
        guarded("checkForUpdatesAlertView", [&] { return updateAnswer(alert, index), true; });
        break;
    case 901:
        guarded("remindAgainAboutUpdatesAlertView", [&] {
            // Index 0 is the "No" cancel button, which stores the current upgrade.version under
            // checkForUpdatesRemindedVersion.
            if (index == 0)
                defaults()->setObject(platform::Value(value("upgrade.version")),
                                      "checkForUpdatesRemindedVersion");
            return true;
        });
        break;
    case 902:
        // Only QuibAlertView alerts carry text fields; any other alert with this tag is ignored.
        if (auto* fields = dynamic_cast<QuibAlertView*>(alert))
            guarded("checkForEmailAlertView", [&] { return personalInfoAnswer(fields, index), true; });
        break;
    case 903:
        guarded("promptForRatingAlertView", [&] { return ratingAnswer(index), true; });
        break;
    default:
        break;
    }
}

// Indices follow showAlert: 0 "No Thanks", 1 "Rate It!", 2 "Maybe Later". Maybe Later sets the
// deferred count to the threshold (for example 5), which then drops by one per launch.
void QuibConfig::ratingAnswer(int index) {
    defaults()->setBool(false, "promptForRatingIsDisplayed");
    if (index == 1) {
        if (config_) {
            // appStoreURL and appStoreID are joined with no separator.
            std::string link = value("ratings.appStoreURL") + value("app.appStoreID");
            platform::log("%s", link.c_str());
            platform::Application::sharedApplication()->openURL(link);
        }
        defaults()->setBool(true, "promptForRatingInfoUserDeclined");
    } else if (index == 2) {
        defaults()->setInteger(std::atoll(value("ratings.NumOfLaunchesBeforePrompts").c_str()),
                               "promptForRatingInfoDeferedCount");
    } else if (index == 0) {
        defaults()->setBool(true, "promptForRatingInfoUserDeclined");
    }
}

void QuibConfig::personalInfoAnswer(QuibAlertView* alert, int index) {
    // Without a configuration nothing changes, not even the displayed flag.
    if (!config_) return;
    Ref<QuibAlertView> keep(alert);
    defaults()->setBool(false, "promptForPersonalInfoIsDisplayed");
    if (index == 0) {
        defaults()->setBool(true, "promptForPersonalInfoUserDeclined");
        return;
    }
    if (index == 1) {
        // The texts are read before the alert is dismissed.
        std::string first = alert->textFieldAtIndex(0)->text(), last = alert->textFieldAtIndex(1)->text(),
                    email = alert->textFieldAtIndex(2)->text();
        alert->textFieldAtIndex(2)->resignFirstResponder();
        alert->dismissWithClickedButtonIndex(0, true);
        sendCustomerInformation(first, last, email);
        defaults()->setBool(true, "promptForPersonalInfoUserDeclined");
    }
    // Runs for indices 1 to 4, although this alert has only "No Thanks" at 0 and "Done" at 1.
    if (index >= 1 && index <= 4) {
        // Hides the keyboard: the first field takes it, then every field and the alert let it go.
        alert->textFieldAtIndex(0)->becomeFirstResponder();
        for (int i = 0; i < 3; ++i)
            alert->textFieldAtIndex(i)->resignFirstResponder();
        alert->resignFirstResponder();
    }
}

void QuibConfig::updateAnswer(platform::AlertView* alert, int index) {
    if (!config_) return;
    std::string link = value("app.iTunesAppStoreUrl");
    platform::Application* application = platform::Application::sharedApplication();
    // Three buttons (required): 0 opens the link, 1 asks about reminders, 2 stores a remind-later
    // date. Two buttons: 0 asks about reminders, 1 opens the link.
    if (alert->numberOfButtons() == 3) {
        if (index == 0) application->openURL(link);
        if (index == 2)
            defaults()->setObject(platform::Value(platform::Date{platform::Clock::wallTime() + 259200}),
                                  "checkForUpdatesRemindLaterDate");
        if (index == 1) remindAgainAboutUpdatesAlertView();
    } else {
        if (index == 1) application->openURL(link);
        if (index == 0) remindAgainAboutUpdatesAlertView();
    }
    defaults()->synchronize();
}

void QuibConfig::sendCustomerInformation(const std::string& first, const std::string& last,
                                         const std::string& email) {
    // A missing or empty key falls back to QuibSettings::customerUrl.
    std::string url = value("personalinfo.CustomerInfoURL");
    if (url.empty()) url = QuibSettings::customerUrl();
    // An earlier pending send is cancelled, so at most one is outstanding. completed clears the
    // member when it finishes.
    if (sendInfoRequest_) sendInfoRequest_->CancelRequest();
    sendInfoRequest_ = platform::make<UrlCacheRequest>();
    sendInfoRequest_->initWithUrlPost(url, url, 10, 0, 1, CustomerInformationEnvelope(first, last, email), "",
                                      "", this);
    Ref<UrlCacheRequest> request = sendInfoRequest_;
    request->SendRequest();
}

void QuibConfig::didPresentAlertView(platform::AlertView* alert) {
    // Only the personal-information alert is moved, to a top of 20 over a 0.1 animation.
    if (alert->tag() != 902) return;
    platform::Rect frame = alert->frame();
    frame.origin.y = 20;
    platform::View::animateWithDuration(0.1, [&] { alert->setFrame(frame); });
}
