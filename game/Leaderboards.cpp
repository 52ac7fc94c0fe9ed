/*
 * Maps level numbers to fixed leaderboard names and prefixes those names with the main bundle's
 * identifier to form categories.
 */
#include "game/Leaderboards.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"

namespace game {

std::string levelLeaderboardName(int level) {
    switch (level) {
    case 1:
        return "amberFallsPark";
    case 2:
        return "mudflatsMeadow";
    case 3:
        return "porcelainPassage";
    case 4:
        return "goldenstream";
    case 5:
        return "backdoorbreezeway";
    default:
        return {};
    }
}

std::string leaderboardCategory(int level) {
    std::string name = levelLeaderboardName(level);
    if (name.empty()) return {};
    std::string category =
        platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleIdentifier").stringValue() + "." + name;
    // Replaces dashes across the whole string, name included; for an identifier a-b and level 2
    // the category is a.b.mudflatsMeadow.
    std::replace(category.begin(), category.end(), '-', '.');
    return category;
}

} // namespace game
