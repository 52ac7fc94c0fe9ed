// The JSON scanner: values of a JSON text read into platform::Value (object: dictionary in key order,
// array, string, number: real, true and false: boolean, null: null).
//
// Errors: each scan answers false with an Error of "CJSONScannerErrorDomain" (codes -1 to -14, texts
// below) and leaves the scan position where the failed array, object or string began. Input is untrusted:
// nesting deeper than kJSONMaximumDepth fails the value there instead of recursing further, and every
// character test fails at the end of the data, so an unterminated construct reports its own error.
// One thread at a time.
#pragma once

#include <optional>
#include <string>

#include "ClassesUIKit/CDataScanner.h"
#include "platform/net/Error.h"

inline constexpr const char* kJSONScannerErrorDomain = "CJSONScannerErrorDomain";
inline constexpr int kJSONMaximumDepth = 512;

class CJSONScanner : public CDataScanner {
public:
    static platform::Ref<CJSONScanner> scannerWithData(const platform::Bytes& data);

    // UTF-16 and UTF-32 of either byte order (told apart by the zero bytes among the first four) are
    // converted to UTF-8 first; anything else is taken as UTF-8.
    void setData(const platform::Bytes& data) override;

    // Any value after white space. A byte that starts no value (or a "t", "f", "n" not followed by the rest
    // of its keyword) succeeds with no value.
    bool scanJSONObject(std::optional<platform::Value>* value, platform::Ref<platform::Error>* error);
    // An object; the "{" must be the current byte.
    bool scanJSONDictionary(platform::Value* value, platform::Ref<platform::Error>* error);
    // An array; the "[" must be the current byte.
    bool scanJSONArray(platform::Value* value, platform::Ref<platform::Error>* error);
    bool scanJSONStringConstant(std::string* value, platform::Ref<platform::Error>* error);
    bool scanJSONNumberConstant(double* value, platform::Ref<platform::Error>* error);
    // The longest run of bytes other than a double quote and a backslash (false when empty).
    bool scanNotQuoteCharactersIntoString(std::string* value);

private:
    int depth_ = 0;
};
