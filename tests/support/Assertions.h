// What a call fails on: the always-on assertions throw, and tests compare their text.
#pragma once

#include <string>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"

namespace test {

// The message of the assertion `call` fails, or "" when it fails none. The assertion's log line is kept
// out of the test's output.
template <class F> std::string assertionMessage(F&& call) {
    platform::LogCapture quiet;
    try {
        call();
    } catch (const platform::AssertionFailure& e) {
        return e.message();
    }
    return "";
}

// "<unit>: <message>" of the assertion `call` fails, or "" when it fails none.
template <class F> std::string assertionWithUnit(F&& call) {
    platform::LogCapture quiet;
    try {
        call();
    } catch (const platform::AssertionFailure& e) {
        return e.unit() + ": " + e.message();
    }
    return "";
}

} // namespace test
