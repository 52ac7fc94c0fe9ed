/*
 * Keeps the chosen language and its table name in one function-local State, which all the static
 * methods read or write. Reset restores a default-constructed State.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LocaleHelper.h"

#include "platform/foundation/UserDefaults.h"

namespace {

struct State {
    int language = LocaleHelper::kAutomatic;
    std::string table = "English";
};

State& state() {
    static State s;
    return s;
}

} // namespace

void LocaleHelper::setLanguage(int language) {
    state().language = language;
    state().table = language == kGerman ? "German" : "English";
}

int LocaleHelper::getCurrentLanguage() {
    return state().language;
}

const std::string& LocaleHelper::getLanguageTable() {
    return state().table;
}

std::string LocaleHelper::getCurrentLanguageString() {
    return state().language == kGerman ? "de" : "en";
}

int LocaleHelper::getPreferredLanguage() {
    // An explicit choice wins; the preferred list is read only in automatic mode.
    if (state().language != kAutomatic) return state().language;
    platform::Value preferred =
        platform::UserDefaults::standardUserDefaults()->objectForKey("AppleLanguages");
    for (const platform::Value& code : preferred.asArray()) {
        std::string c = code.stringValue();
        // Codes are matched exactly, so e.g. "en-GB" is skipped rather than taken as English.
        if (c == "en") return kEnglish;
        if (c == "de") return kGerman;
    }
    return kEnglish;
}

void LocaleHelper::reset() {
    state() = State{};
}
