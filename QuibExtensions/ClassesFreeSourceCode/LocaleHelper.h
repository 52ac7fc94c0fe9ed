// A two-language switch: English (0), German (1) or automatic (2, the user's preferred languages decide),
// and the string table that goes with it. Process-wide; main thread only.
#pragma once

#include <string>

class LocaleHelper {
public:
    LocaleHelper() = delete;

    static constexpr int kEnglish = 0, kGerman = 1, kAutomatic = 2;

    // The table becomes "German" for 1 and "English" for anything else.
    static void setLanguage(int language);
    static int getCurrentLanguage();
    static const std::string& getLanguageTable();
    // "de" for German, else "en".
    static std::string getCurrentLanguageString();
    // The language unless automatic; automatic: the first of the user's preferred languages (user-defaults
    // key "AppleLanguages", in order) that is "en" (0) or "de" (1); 0 when none is.
    static int getPreferredLanguage();
    // Automatic, with the English table (tests).
    static void reset();
};
