// The sign-in screen's test of a copied PIN.
#pragma once

#include <string_view>

// True when every byte of `text` is an ASCII digit (so true for "").
bool oauthtwitter_isNumeric(std::string_view text);
