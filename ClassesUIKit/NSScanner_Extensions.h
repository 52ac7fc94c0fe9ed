// Comment scanning and single-character steps on the platform's string scanner. Counts are UTF-16 units.
//
// Errors: the comment errors of CDataScanner_Extensions.h, and `backtrack` before the start raises
// platform::Exception "NSGenericException" "Backtracked too far.".
#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/Scanner.h"

// Moves the scan location back by `count` units.
void backtrack(platform::Scanner* scanner, std::size_t count);
// Consumes `c` when it is the current unit.
bool scanCharacter(platform::Scanner* scanner, char16_t c);
// The current unit, consumed (0 at the end, consuming nothing).
char16_t scanCharacter(platform::Scanner* scanner);
// The current unit, not consumed (0 at the end).
char16_t currentCharacter(const platform::Scanner* scanner);
std::string remainingString(const platform::Scanner* scanner);
bool scanCPlusPlusStyleComment(platform::Scanner* scanner, std::string* into);
bool scanCStyleComment(platform::Scanner* scanner, std::string* into);
