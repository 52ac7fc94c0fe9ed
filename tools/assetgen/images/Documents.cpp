/*
 * Builds the bundle's three text documents from constants. The first is an information property
 * list with one leaderboard entry per level; the second is a property list of grouped prompt and
 * sharing texts; the third is a configuration answer written as XML. group turns an initializer
 * list into a dictionary Value, and every nested dictionary here is made with it. Each document is
 * written through Output and then announced with a "file <name>" record, in the order Info.plist,
 * AboutUs.plist, BundledQuibConfig.xml.
 */
#include "tools/assetgen/images/Documents.h"

#include <utility>

namespace assetgen {

namespace {

// The store page and icon constants are shared by the sharing, rating and upgrade groups and by
// the configuration answer, so each one changes in one place.
constexpr const char* kStoreUrl = "http://apps.vintaro.example/parkdash";
constexpr const char* kIconUrl = "http://apps.vintaro.example/parkdash/icon.png";

// Sets the entries in list order into a fresh dictionary. A value can itself be a dictionary or an
// array built the same way.
platform::Value group(std::initializer_list<std::pair<const char*, platform::Value>> entries) {
    platform::Value d = platform::Value::dictionary();
    for (const auto& [key, value] : entries)
        d.set(key, value);
    return d;
}

// Escapes only &, < and >, which covers text placed between tags as done below; every other
// character is copied as is. For example "a<b & c" becomes "a&lt;b &amp; c".
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

void writeDocuments(Output& out) {
    // The game service's boards, one per level as the game reports them; the first level's is the default.
    const std::pair<const char*, const char*> levelBoards[] = {{"amberFallsPark", "Amber Falls Park"},
                                                               {"mudflatsMeadow", "Mudflats Meadow"},
                                                               {"porcelainPassage", "Porcelain Passage"},
                                                               {"goldenstream", "Goldenstream"},
                                                               {"backdoorbreezeway", "Backdoor Breezeway"}};
    // Each board's category is the bundle identifier, a dot and the board name, for example
    // kBundleIdentifier + ".amberFallsPark". The array keeps the level order, so the first level's
    // board comes first.
    platform::Value boards = platform::Value::array();
    for (const auto& [name, title] : levelBoards)
        boards.append(group({{"category", std::string(kBundleIdentifier) + "." + name}, {"title", title}}));
    // Besides names and versions, this fixes the orientation to landscape-right and hides the
    // status bar. The leaderboard array is nested under its own key.
    out.writePropertyList("Info.plist",
                          group({
                              {"CFBundleIdentifier", kBundleIdentifier},
                              {"CFBundleName", "Park Dash"},
                              {"CFBundleDisplayName", "Park Dash"},
                              {"CFBundleExecutable", "parkdash"},
                              {"CFBundleShortVersionString", "1.0"},
                              {"CFBundleVersion", "1.0"},
                              {"UIInterfaceOrientation", "UIInterfaceOrientationLandscapeRight"},
                              {"UIStatusBarHidden", true},
                              {"GameServiceLeaderboards", boards},
                          }));
    out.record("file Info.plist");

    // One dictionary of groups, each built with group: sharing texts, the rating prompt, the
    // personal-information prompt and the current-version notice. Counts and flags are stored here
    // as numbers and booleans, unlike the configuration answer below, which stores every value as
    // a string.
    platform::Value about = platform::Value::dictionary();
    // Both sharing texts carry the %SCORE% token exactly as written. The Facebook keys take the
    // store page and icon constants.
    about.set("Vintaro_ShareScore",
              group({{"TwitterTweet", "I just delivered %SCORE% loads in Park Dash! Can you beat me?"},
                     {"FacebookTitle", "Park Dash"},
                     {"FacebookDescription",
                      "I just delivered %SCORE% loads in Park Dash. Think you can do better?"},
                     {"FacebookiTuneStoreUrl", kStoreUrl},
                     {"FacebookAppIconUrl", kIconUrl}}));
    // The launch count 5 appears again, as the string "5", under
    // ratings.NumOfLaunchesBeforePrompts in the configuration answer below.
    about.set("RatingPrompt",
              group({{"NumOfLaunchesBeforePrompts", 5},
                     {"Title", "Enjoying Park Dash?"},
                     {"Description", "Would you take a moment to rate it? Thanks for playing!"},
                     {"appStoreURL", kStoreUrl},
                     {"appStoreID", "0"}}));
    // The launch count 3 appears again as a string under personalinfo.NumOfLaunchesBeforePrompts
    // in the configuration answer.
    about.set("PersonalInfoPrompt",
              group({{"NumOfLaunchesBeforePrompts", 3},
                     {"Title", "Stay in the loop"},
                     {"Description", "Leave your name and e-mail to hear about new parks."},
                     {"CustomerInfoURL", ""}}));
    // Version is stored as the integer 100, separate from the "1.0" version strings of Info.plist.
    about.set("CurrentAppStoreVersion", group({{"Version", 100},
                                               {"Title", "A new version is out"},
                                               {"Description", "Park Dash has been updated with new fixes."},
                                               {"Required", false},
                                               {"appStoreUrl", kStoreUrl}}));
    out.writePropertyList("AboutUs.plist", about);
    out.record("file AboutUs.plist");

    // The configuration server's answer as shipped: in force until a fresh answer arrives.
    const std::pair<const char*, const char*> config[] = {
        {"share.EmailSubject", "Have you played Park Dash?"},
        {"share.EmailBody",
         "Lead everyone in the park to the right toilet, fast! http://apps.vintaro.example/parkdash"},
        {"share.TwitterTweet", "Playing Park Dash: lead everyone to the right loo!"},
        {"share.FacebookDescription", "Lead everyone in the park to the right toilet, fast!"},
        {"app.iTunesAppStoreUrl", kStoreUrl},
        {"app.iTunesHref", kStoreUrl},
        {"app.iTunesName", "Park Dash"},
        {"app.IconUrl", kIconUrl},
        {"app.appStoreID", "0"},
        {"facebook.autologin", "false"},
        {"facebook.permissions.item0", "publish_stream"},
        {"facebook.becomeFan", "false"},
        {"ratings.NumOfLaunchesBeforePrompts", "5"},
        {"ratings.Title", "Enjoying Park Dash?"},
        {"ratings.Description", "Would you take a moment to rate it?"},
        {"upgrade.version", "0"},
        // The rest of what the services read, so that every reader finds its key.
        {"ratings.appStoreURL", kStoreUrl},
        {"personalinfo.NumOfLaunchesBeforePrompts", "3"},
        {"personalinfo.Title", "Stay in the loop"},
        {"personalinfo.Description", "Leave your name and e-mail to hear about new parks."},
        {"personalinfo.CustomerInfoURL", ""},
        {"upgrade.Title", "A new version is out"},
        {"upgrade.Description", "Park Dash has been updated with new fixes."},
        {"upgrade.Required", "false"},
        {"facebook.fanpages.item0", ""},
        {"facebook.apiKey", ""},
        {"facebook.apiSecret", ""},
        {"facebook.sessionProxy", ""},
        {"facebook.infiniteSessionKey", ""},
        {"facebook.attachViralLink", "true"},
        {"facebook.sharePrompt", ""},
    };
    // The answer opens with an ErrCode of 0 and wraps every pair inside one Config element.
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Zorvex>\n  <ErrCode>0</ErrCode>\n  <Config>\n";
    // Each pair becomes one line: {"upgrade.Required", "false"} gives
    // <n><k>upgrade.Required</k><v>false</v><t>String</t></n>. Every value is typed String, counts
    // and flags included, and the lines keep the array's order. Keys and values both go through
    // xmlEscaped, so an & in a text stays valid XML.
    for (const auto& [key, value] : config)
        xml += "    <n><k>" + xmlEscaped(key) + "</k><v>" + xmlEscaped(value) + "</v><t>String</t></n>\n";
    xml += "  </Config>\n</Zorvex>\n";
    out.writeText("BundledQuibConfig.xml", xml);
    out.record("file BundledQuibConfig.xml");
}

} // namespace assetgen
