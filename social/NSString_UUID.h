// Connection identifiers of the Twitter client: a new UUID's text form (8-4-4-4-12 hexadecimal digits).
#pragma once

#include <string>

std::string stringWithNewUUID();
