// Texts sent to the Twitter service are limited in UTF-16 units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The first `units` UTF-16 units of `text`, one fewer when the last would split a surrogate pair.
std::string twitterTextCutToUnits(std::string_view text, std::size_t units);
