// Comment scanning on the byte scanner (no JSON scan uses it).
//
// Errors: a C-style comment that is not terminated, holds "/*", or whose "*/" cannot be consumed raises
// platform::Exception "NSGenericException" with the reason stated in the .cpp; the scan position is then
// just after the "/*".
#pragma once

#include <string>

#include "ClassesUIKit/CDataScanner.h"

// "//", then the text up to the next line break (`into`), then the line breaks. False when the scan
// position does not start such a comment.
bool scanCPlusPlusStyleComment(CDataScanner* scanner, std::string* into);
// "/*" to "*/"; the text between goes to `into`. False when the scan position does not start with "/*".
bool scanCStyleComment(CDataScanner* scanner, std::string* into);
