// Leaderboard names of the levels, for the score report and the game-over screen alike.
#pragma once

#include <string>

namespace game {

// "amberFallsPark", "mudflatsMeadow", "porcelainPassage", "goldenstream", "backdoorbreezeway"; empty for
// any other level.
std::string levelLeaderboardName(int level);
// The main bundle's identifier, ".", the level's name, with every "-" made "."; empty for a level without
// a name.
std::string leaderboardCategory(int level);

} // namespace game
