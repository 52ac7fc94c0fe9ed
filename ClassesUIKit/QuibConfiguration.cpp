/*
 * Serves configuration property lists by name and shows update, personal-information and rating
 * prompts from the AboutUs.plist groups. The lists come from memory, a copy in the caches
 * directory, the server named by the QuibFrameworkServer Info.plist key, or the app bundle.
 * readPlist returns an unexpired in-memory dictionary. Otherwise it calls updatePlistFromURL,
 * which tries an unexpired disk copy, then a download (versioned path first), then the disk or
 * bundle copy, stamps expiredDate when a host is set and writes the result back. sharedInstance
 * subscribes to activation and termination: activation drops expired entries and, with a host,
 * tries the prompts. Alert tags 900 to 903 route to answer methods, and a failed
 * customer-information post shows an error alert.
 */
#include "ClassesUIKit/QuibConfiguration.h"

#include "ClassesUIKit/NSDictionary_AES256.h"
#include "ClassesUIKit/QuibAlertView.h"
#include "ClassesUIKit/QuibPromptPolicy.h"
#include "ClassesUIKit/QuibSettings.h"
#include "ClassesUIKit/QuibSystem.h"
#include "ClassesUIKit/Reachability.h"
#include "ClassesUIKit/ServerEnvelope.h"
#include "ClassesUIKit/UrlCacheRequest.h"
#include "ClassesUIKit/XmlMemoryWriter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/TextField.h"

using platform::Ref;
using platform::Value;

namespace {

constexpr double kFetchTimeout = 10;
// 1 << 20 = 1,048,576 is the largest response the plain fetch accepts.
constexpr std::size_t kFetchLimit = 1u << 20;

platform::SharedInstance<QuibConfiguration>& slot() {
    return platform::SharedInstance<QuibConfiguration>::lasting();
}

Ref<platform::UserDefaults> defaults() {
    return platform::UserDefaults::standardUserDefaults();
}

double now() {
    return platform::Clock::wallTime();
}

// A dictionary without a date in expiredDate counts as expired. Without a host none is ever
// stamped, so each readPlist of such a name goes through updatePlistFromURL again.
bool unexpired(const Value& dictionary) {
    const Value& date = dictionary["expiredDate"];
    return date.isDate() && date.dateValue() > now();
}

// Runs a prompt step; an exception inside it is logged with the step's own text.
template <class F> auto guarded(const char* what, F&& step, decltype(step()) fallback) {
    try {
        return step();
    } catch (const std::exception& e) {
        const auto* named = dynamic_cast<const platform::Exception*>(&e);
        platform::log("%s Error - %s", what, named ? named->reason().c_str() : e.what());
        return fallback;
    }
}

// Why a send failed, in words for the player: the network's own text, or the server's status; empty when
// nothing is known.
std::string sendFailureReason(platform::Error* error) {
    // HTTP errors give a reason only from 400 up; for example, 503 gives "The server answered with
    // an error (HTTP 503)." The URL domain's unknown error gives none, and other errors use their
    // localized description.
    if (!error) return {};
    std::string why;
    if (error->domain() == "HTTP") {
        if (error->code() >= 400)
            why = "The server answered with an error (HTTP " + std::to_string(error->code()) + ")";
    } else if (!(error->domain() == platform::kURLErrorDomain &&
                 error->code() == platform::kURLErrorUnknown)) {
        why = error->localizedDescription();
    }
    if (why.empty()) return why;
    // A leading ASCII lowercase letter is capitalized and a final period added, so "timed out"
    // becomes "Timed out.".
    if (why.front() >= 'a' && why.front() <= 'z') why.front() = static_cast<char>(why.front() - 'a' + 'A');
    if (why.back() != '.') why += '.';
    return why;
}

} // namespace

QuibConfiguration* QuibConfiguration::sharedInstance() {
    return slot().get([] {
        Ref<QuibConfiguration> configuration = platform::make<QuibConfiguration>();
        // The observers are added only after a successful init; a null Ref leaves the slot empty.
        if (!configuration->init()) return Ref<QuibConfiguration>();
        configuration->observeDidBecomeActiveNotification();
        return configuration;
    });
}

void QuibConfiguration::purgeSharedInstance() {
    slot().purge();
}

bool QuibConfiguration::init() {
    const Value& host = platform::Bundle::main()->objectForInfoDictionaryKey("QuibFrameworkServer");
    // A missing or non-string key logs and leaves no host. An empty string also leaves no host,
    // without a log.
    if (!host.isString())
        platform::log(
            "QuibFrameworkServer not defined in info.plist.  Not using server based app configuration.");
    else if (!host.asString().empty())
        hostname_ = host.asString();
    configurationEncoded_ =
        platform::Bundle::main()->objectForInfoDictionaryKey("isQuibFrameworkServerEncrypted").boolValue();
    if (hostname_)
        configurationServer_ =
            "http://" + *hostname_ + "/" +
            platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue() + "/";
    configurationDirectory_ = platform::Sandbox::caches();
    // No prompt is up at start: a flag left set by a run that ended with one up would block it for good.
    defaults()->setBool(false, "promptForRatingIsDisplayed");
    defaults()->setBool(false, "promptForPersonalInfoIsDisplayed");
    return true;
}

QuibConfiguration::~QuibConfiguration() {
    if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Orientation notifications are ended only when this object began them, which keeps begin and
    // end balanced.
    if (beganOrientationNotifications_)
        platform::Device::currentDevice()->endGeneratingDeviceOrientationNotifications();
}

// ---- files

std::string QuibConfiguration::diskPath(const std::string& name) const {
    return platform::stringByAppendingPathComponent(configurationDirectory_, name);
}

Value QuibConfiguration::download(const std::string& url) const {
    // Encoded configurations are fetched entirely by dictionaryWithEncrpytedContentsAtUrl.
    if (configurationEncoded_) return dictionaryWithEncrpytedContentsAtUrl(url);
    Ref<platform::URLRequest> request = platform::URLRequest::make(url, kFetchTimeout);
    request->setMaximumResponseLength(kFetchLimit);
    Ref<platform::URLResponse> response;
    Ref<platform::Error> error;
    std::optional<platform::Bytes> bytes =
        platform::URLConnection::sendSynchronousRequest(request.get(), &response, &error);
    // No bytes, a status of 400 or more, or a result that is not a dictionary all give a null
    // Value, which callers test with isNull.
    if (!bytes || (response && response->statusCode() >= 400)) return {};
    Value dictionary = platform::readPropertyList(*bytes, url);
    return dictionary.isDictionary() ? dictionary : Value();
}

Value QuibConfiguration::readPlist(const std::string& name) {
    auto cached = cachedConfigurations_.find(name);
    // Lookup order is an unexpired memory entry, then a refresh, then memory again, then the disk
    // file. A null Value means nothing was found.
    if (cached != cachedConfigurations_.end() && unexpired(cached->second)) return cached->second;
    updatePlistFromURL(name);
    cached = cachedConfigurations_.find(name);
    if (cached != cachedConfigurations_.end()) return cached->second;
    std::string path = diskPath(name);
    Value disk = platform::fileExists(path) ? platform::readPropertyListFile(path) : Value();
    // Assigning into the cache returns the stored dictionary, so disk copies found here are kept
    // in memory too.
    if (disk.isDictionary()) return cachedConfigurations_[name] = disk;
    platform::log("configuration file not found: %s", path.c_str());
    return {};
}

Value QuibConfiguration::readPlist(const std::string& name, const std::string& group) {
    Value file = readPlist(name);
    // An empty group returns the whole file. A missing group is logged and gives a null Value.
    if (group.empty()) return file;
    const Value& entry = file[group];
    if (entry.isNull()) {
        platform::log("Warning: configuration group %s not found", group.c_str());
        return {};
    }
    return entry;
}

Value QuibConfiguration::configurationForKey(const std::string& key, const std::string& group,
                                             const std::string& plist) {
    return readPlist(plist, group)[key];
}

void QuibConfiguration::updatePlistFromURL(const std::string& name) {
    // Both URLs use the ".enc" name when encoded, but the disk path always uses the plain name.
    // Version 120 and "AboutUs.plist" give the server base plus "120/AboutUs.plist".
    std::string file = configurationEncoded_ ? name + ".enc" : name;
    std::string plainUrl = configurationServer_ + file;
    std::string versionedUrl =
        configurationServer_ + std::to_string(QuibSystem::applicationVersionInt()) + "/" + file;
    std::string path = diskPath(name);

    Value disk = platform::fileExists(path) ? platform::readPropertyListFile(path) : Value();
    if (disk.isDictionary()) {
        // An unexpired disk copy skips the network entirely. An expired one is only logged and
        // stays on disk as a fallback.
        if (unexpired(disk)) {
            cachedConfigurations_[name] = disk;
            return;
        }
        platform::log("%s has expired from disk", name.c_str());
    }

    Value dictionary;
    if (hostname_) {
        Ref<Reachability> reachability = Reachability::reachabilityWithHostName(*hostname_);
        // The network is used only while the host is reachable. The versioned URL is tried first
        // and the plain one only if that gives nothing.
        if (reachability && reachability->currentReachabilityStatus() != NotReachable) {
            std::string used = versionedUrl;
            dictionary = download(versionedUrl);
            if (dictionary.isNull()) {
                used = plainUrl;
                dictionary = download(plainUrl);
            }
            if (dictionary.isNull())
                platform::log("Unable to load from %s", plainUrl.c_str());
            else
                platform::log("Loading %s", used.c_str());
        }
    } else {
        // Without a host the disk copy is deleted, so the bundle copy is copied in again below.
        platform::removeItem(path);
    }
    if (dictionary.isNull()) {
        // When a host is reachable but both downloads fail, an expired disk copy is reused here
        // and stamped with a new expiry below.
        if (!platform::fileExists(path)) {
            std::optional<platform::Bytes> bundled = platform::readFile(
                platform::stringByAppendingPathComponent(platform::Bundle::main()->bundlePath(), name));
            if (!bundled || !platform::writeFileAtomically(path, *bundled)) {
                platform::log("Unable to copy %s from app bundle", name.c_str());
                return;
            }
        }
        dictionary = platform::readPropertyListFile(path);
        if (!dictionary.isDictionary()) {
            platform::log("Unable to load %s from user's configuration dictory", name.c_str());
            return;
        }
    }
    // With a host every copy gets four hours, also a disk or bundle copy used while the host was away.
    if (hostname_) dictionary.set("expiredDate", Value(platform::Date{now() + kLifetime}));
    // The dictionary is stored in memory before the write, so a failed write is only logged.
    cachedConfigurations_[name] = dictionary;
    if (!platform::writePropertyListFile(path, dictionary))
        platform::log("Unable to write %s to the user's configuration directory", name.c_str());
    // Only with encoding on and a device model containing "Simulator" is an encrypted copy written
    // beside the plist, with ".enc" added.
    if (configurationEncoded_ &&
        platform::Device::currentDevice()->model().find("Simulator") != std::string::npos)
        encryptToFile(dictionary, path + ".enc", true);
}

// ---- the application's activation

void QuibConfiguration::observeDidBecomeActiveNotification() {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing first keeps repeated calls from subscribing twice; it also drops any orientation
    // observation.
    center.removeObserver(this);
    center.addObserver(this, SEL(QuibConfiguration, applicationDidBecomeActive),
                       platform::kApplicationDidBecomeActiveNotification, nullptr);
    center.addObserver(this, SEL(QuibConfiguration, applicationWillTerminate),
                       platform::kApplicationWillTerminateNotification, nullptr);
    observing_ = true;
}

void QuibConfiguration::applicationDidBecomeActive(platform::Notification*) {
    // Names are collected first because erasing map entries while iterating the map would
    // invalidate the loop.
    std::vector<std::string> names;
    for (const auto& [name, dictionary] : cachedConfigurations_)
        names.push_back(name);
    for (const std::string& name : names) {
        const Value& date = cachedConfigurations_[name]["expiredDate"];
        if (date.isDate() && date.dateValue() <= now()) {
            platform::log("%s has expire from memory", name.c_str());
            cachedConfigurations_.erase(name);
        }
    }
    if (!hostname_) return;
    // The update check goes first. Personal info is tried only when no update alert came up, and
    // rating only when neither did. Without a host no prompt is tried.
    if (!checkForITunesUpdates() && !promptForPersonalInfo()) promptForRating();
}

void QuibConfiguration::applicationWillTerminate(platform::Notification*) {
    // Clears the displayed flags on termination, as init also does at start.
    defaults()->setBool(false, "promptForRatingIsDisplayed");
    defaults()->setBool(false, "promptForPersonalInfoIsDisplayed");
}

// ---- prompts

void QuibConfiguration::showAlert(const std::string& title, const std::string& message,
                                  const std::string& cancel, const std::vector<std::string>& others,
                                  int tag) {
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(title, message, this, cancel, others);
    alert->setTag(tag);
    alert->show();
}

bool QuibConfiguration::prompt(const char* group, const char* displayed, const char* declined,
                               const char* launches, const char* deferred) {
    // The threshold is the group's NumOfLaunchesBeforePrompts from AboutUs.plist, read only when
    // the policy asks for it.
    return quib_prompts::promptDue(*defaults(), {displayed, declined, deferred, launches, true}, [&] {
        return std::optional<std::int64_t>(
            readPlist("AboutUs.plist", group)["NumOfLaunchesBeforePrompts"].integerValue());
    });
}

bool QuibConfiguration::promptForRating() {
    return guarded(
        "promptForRating",
        [&] {
            if (!prompt("RatingPrompt", "promptForRatingIsDisplayed", "promptForRatingInfoUserDeclined",
                        "promptForRatingInfoAppLaunchCount", "promptForRatingInfoDeferedCount"))
                return false;
            // When due but already shown, returns true without a second alert, which still keeps
            // the later prompts from being tried.
            if (defaults()->boolForKey("promptForRatingIsDisplayed")) return true;
            Value group = readPlist("AboutUs.plist", "RatingPrompt");
            showAlert(group["Title"].stringValue(), group["Description"].stringValue(), "No Thanks",
                      {"Rate It!", "Maybe Later"}, 903);
            defaults()->setBool(true, "promptForRatingIsDisplayed");
            return true;
        },
        false);
}

bool QuibConfiguration::promptForPersonalInfo() {
    return guarded(
        "promptForPersonalInfo",
        [&] {
            if (!prompt("PersonalInfoPrompt", "promptForPersonalInfoIsDisplayed",
                        "promptForPersonalInfoUserDeclined", "promptForPersonalInfoAppLaunchCount",
                        "promptForPersonalInfoDeferedCount"))
                return false;
            if (defaults()->boolForKey("promptForPersonalInfoIsDisplayed")) return true;
            presentUserInfoPrompt();
            defaults()->setBool(true, "promptForPersonalInfoIsDisplayed");
            return true;
        },
        false);
}

// Single-button variant: "No Thanks" at 0 and "Rate It!" at 1, both of which ratingAnswer handles.
void QuibConfiguration::presentRatingPrompt() {
    Value group = readPlist("AboutUs.plist", "RatingPrompt");
    showAlert(group["Title"].stringValue(), group["Description"].stringValue(), "No Thanks", {"Rate It!"},
              903);
    defaults()->setBool(true, "promptForRatingIsDisplayed");
}

void QuibConfiguration::presentUserInfoPrompt() {
    guarded(
        "presentUserInfoPrompt",
        [&] {
            Value group = readPlist("AboutUs.plist", "PersonalInfoPrompt");
            Ref<QuibAlertView> alert = platform::make<QuibAlertView>();
            // Buttons are "No Thanks" at 0 and "Maybe Later" at 1. personalInfoAnswer treats
            // indices 2 to 4 as field moves and submission, and which events produce them is left
            // to QuibAlertView.
            alert->initWithTitle(group["Title"].stringValue(), group["Description"].stringValue(), this,
                                 "No Thanks", {"Maybe Later"});
            alert->setTag(902);
            for (const char* label : {"First Name", "Last Name", "Email Address"})
                alert->addTextFieldWithValue("", label);
            for (int i = 0; i < 3; ++i) {
                platform::TextField* field = alert->textFieldAtIndex(i);
                field->setClearButtonMode(platform::TextFieldViewMode::WhileEditing);
                field->setKeyboardAppearance(platform::KeyboardAppearance::Alert);
                field->setAutocorrectionType(platform::TextAutocorrectionType::No);
                if (i < 2) {
                    field->setKeyboardType(platform::KeyboardType::ASCIICapable);
                    field->setReturnKeyType(platform::ReturnKeyType::Next);
                } else {
                    field->setKeyboardType(platform::KeyboardType::EmailAddress);
                    field->setAutocapitalizationType(platform::TextAutocapitalizationType::None);
                    field->setReturnKeyType(platform::ReturnKeyType::Go);
                }
            }
            alert->show();
            return true;
        },
        false);
}

bool QuibConfiguration::checkForITunesUpdates() {
    return guarded(
        "checkForITunesUpdates",
        [&] {
            Value group = readPlist("AboutUs.plist", "CurrentAppStoreVersion");
            // Without a CurrentAppStoreVersion group no check is made.
            if (group.isNull()) return false;
            std::int64_t latest = group["Version"].integerValue();
            if (quib_prompts::checkForUpdate(*defaults(), latest, QuibSystem::applicationVersionInt(),
                                             now()) != quib_prompts::UpdateCheck::Prompt)
                return false;
            // Required gives three buttons with "Update Now" at 0; otherwise two buttons with
            // "Update Now" at 1. checkForUpdatesAnswer tells them apart by numberOfButtons.
            if (group["Required"].boolValue())
                showAlert(group["Title"].stringValue(), group["Description"].stringValue(), "Update Now",
                          {"No Thanks", "Maybe Later"}, 900);
            else
                showAlert(group["Title"].stringValue(), group["Description"].stringValue(), "No Thanks",
                          {"Update Now"}, 900);
            return true;
        },
        false);
}

void QuibConfiguration::remindAgainAboutUpdatesAlertView() {
    showAlert("Software Updates", "Do you want another reminder about this software update?", "No", {"Yes"},
              901);
}

void QuibConfiguration::alertView(platform::AlertView* alert, int index) {
    // Holds a reference to this for the whole handler, so it outlives the call even if the slot is
    // purged meanwhile.
    Ref<QuibConfiguration> keep(this);
    switch (alert->tag()) {
    case 900:
        guarded(
            "checkForUpdatesAlertView", [&] { return checkForUpdatesAnswer(alert, index), true; }, false);
        break;
    case 901:
        guarded(
            "remindAgainAboutUpdatesAlertView", [&] { return remindAgainAnswer(index), true; }, false);
        break;
    case 902:
        if (auto* fields = dynamic_cast<QuibAlertView*>(alert))
            guarded(
                "checkForEmailAlertView", [&] { return personalInfoAnswer(fields, index), true; }, false);
        break;
    case 903:
        guarded(
            "promptForRatingAlertView", [&] { return ratingAnswer(index), true; }, false);
        break;
    default:
        break;
    }
}

void QuibConfiguration::checkForUpdatesAnswer(platform::AlertView* alert, int index) {
    Value group = readPlist("AboutUs.plist", "CurrentAppStoreVersion");
    std::string link = group["appStoreUrl"].stringValue();
    platform::Application* application = platform::Application::sharedApplication();
    // Three buttons: 0 opens appStoreUrl, 1 asks about reminders, 2 stores now plus kRemindLater.
    // Two buttons: 1 opens the link, 0 asks about reminders.
    if (alert->numberOfButtons() == 3) {
        if (index == 0) application->openURL(link);
        if (index == 2)
            defaults()->setObject(Value(platform::Date{now() + kRemindLater}),
                                  "checkForUpdatesRemindLaterDate");
        if (index == 1) remindAgainAboutUpdatesAlertView();
    } else {
        if (index == 1) application->openURL(link);
        if (index == 0) remindAgainAboutUpdatesAlertView();
    }
    defaults()->synchronize();
}

void QuibConfiguration::remindAgainAnswer(int index) {
    // Index 0 is "No". It stores the group's Version value as it is.
    if (index == 0)
        defaults()->setObject(readPlist("AboutUs.plist", "CurrentAppStoreVersion")["Version"],
                              "checkForUpdatesRemindedVersion");
}

void QuibConfiguration::ratingAnswer(int index) {
    defaults()->setBool(false, "promptForRatingIsDisplayed");
    Value group = readPlist("AboutUs.plist", "RatingPrompt");
    // Indices: 0 "No Thanks", 1 "Rate It!", 2 "Maybe Later". Rating also sets the declined flag,
    // and Maybe Later sets the deferred count to the group's threshold.
    if (index == 1) {
        std::string link = group["appStoreURL"].stringValue() + group["appStoreID"].stringValue();
        platform::log("redirecting to %s", link.c_str());
        platform::Application::sharedApplication()->openURL(link);
        defaults()->setBool(true, "promptForRatingInfoUserDeclined");
    } else if (index == 2) {
        defaults()->setInteger(group["NumOfLaunchesBeforePrompts"].integerValue(),
                               "promptForRatingInfoDeferedCount");
    } else if (index == 0) {
        defaults()->setBool(true, "promptForRatingInfoUserDeclined");
    }
}

void QuibConfiguration::stopWatchingOrientation() {
    if (beganOrientationNotifications_) {
        platform::Device::currentDevice()->endGeneratingDeviceOrientationNotifications();
        beganOrientationNotifications_ = false;
    }
    // Removes only the orientation observation; the activation and termination observations stay.
    platform::NotificationCenter::defaultCenter().removeObserver(
        this, platform::kDeviceOrientationDidChangeNotification, nullptr);
}

void QuibConfiguration::personalInfoAnswer(QuibAlertView* alert, int index) {
    Ref<QuibAlertView> keep(alert);
    // Every answer, including the field moves at 2 and 3, stops orientation watching, forgets the
    // pending alert and clears the displayed flag.
    stopWatchingOrientation();
    pendingQuibAlertView_ = nullptr;
    defaults()->setBool(false, "promptForPersonalInfoIsDisplayed");
    switch (index) {
    case 0:
        defaults()->setBool(true, "promptForPersonalInfoUserDeclined");
        break;
    case 1:
        defaults()->setInteger(
            readPlist("AboutUs.plist", "PersonalInfoPrompt")["NumOfLaunchesBeforePrompts"].integerValue(),
            "promptForPersonalInfoDeferedCount");
        break;
    case 2:
        alert->textFieldAtIndex(0)->resignFirstResponder();
        alert->textFieldAtIndex(1)->becomeFirstResponder();
        break;
    case 3:
        alert->textFieldAtIndex(1)->resignFirstResponder();
        alert->textFieldAtIndex(2)->becomeFirstResponder();
        break;
    case 4: {
        // The texts are read before the alert is dismissed.
        std::string first = alert->textFieldAtIndex(0)->text(), last = alert->textFieldAtIndex(1)->text(),
                    email = alert->textFieldAtIndex(2)->text();
        alert->textFieldAtIndex(2)->resignFirstResponder();
        alert->dismissWithClickedButtonIndex(0, true);
        sendCustomerInformation(first, last, email);
        defaults()->setBool(true, "promptForPersonalInfoUserDeclined");
        break;
    }
    default:
        break;
    }
}

void QuibConfiguration::sendCustomerInformation(const std::string& first, const std::string& last,
                                                const std::string& email) {
    std::string url = readPlist("AboutUs.plist", "PersonalInfoPrompt")["CustomerInfoURL"].stringValue();
    if (url.empty()) url = QuibSettings::customerUrl();
    // Each send makes a new request without cancelling any earlier one.
    Ref<UrlCacheRequest> request = platform::make<UrlCacheRequest>();
    request->initWithUrlPost(url, url, 10, 0, 1, CustomerInformationEnvelope(first, last, email), "", "",
                             this);
    request->SendRequest();
}

void QuibConfiguration::completed(UrlCacheRequest* request, int resultCode, UrlCacheState*, int) {
    // Only result code 1 is treated as a failure; every other result is ignored.
    if (resultCode != 1) return;
    platform::log("Error trying to send user information");
    std::string message = kSendFailedLead;
    // The message is the lead text, then the reason when one is known, then the closing text.
    if (std::string why = sendFailureReason(request ? request->LastError() : nullptr); !why.empty())
        message += " " + why;
    message += std::string(" ") + kSendFailedClosing;
    Ref<platform::AlertView> alert = platform::make<platform::AlertView>();
    alert->initWithTitle(kSendFailedTitle, message, nullptr, "OK", {});
    alert->show();
}

void QuibConfiguration::didPresentAlertView(platform::AlertView* alert) {
    auto* fields = dynamic_cast<QuibAlertView*>(alert);
    // Only the personal-information alert with text fields is moved and tracked.
    if (alert->tag() != 902 || !fields) return;
    platform::Rect frame = alert->frame();
    frame.origin.y = 20;
    platform::View::animateWithDuration(0.1, [&] { alert->setFrame(frame); });
    // Kept weakly, so orientationChanged can find the alert without keeping it alive.
    pendingQuibAlertView_ = fields;
    platform::Device* device = platform::Device::currentDevice();
    if (!beganOrientationNotifications_) {
        device->beginGeneratingDeviceOrientationNotifications();
        beganOrientationNotifications_ = true;
    }
    auto& center = platform::NotificationCenter::defaultCenter();
    // Removing first keeps repeated presentation from subscribing twice.
    center.removeObserver(this, platform::kDeviceOrientationDidChangeNotification, nullptr);
    center.addObserver(this, SEL(QuibConfiguration, orientationChanged),
                       platform::kDeviceOrientationDidChangeNotification, nullptr);
}

void QuibConfiguration::orientationChanged(platform::Notification*) {
    // Does nothing once the alert is gone. Otherwise it lays the alert out again, then reapplies
    // the top offset and subscription through didPresentAlertView.
    Ref<QuibAlertView> alert = pendingQuibAlertView_.lock();
    if (!alert) return;
    alert->setLayoutDone(false);
    alert->setNeedsLayout();
    didPresentAlertView(alert.get());
}
