// Signals raised inside a test process.
#pragma once

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

namespace test {

// Raises `signal` only where a handler takes it: its default action would end the whole test process.
inline ::testing::AssertionResult raiseHandled(int signal) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0) return ::testing::AssertionFailure() << "sigaction failed";
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN)
        return ::testing::AssertionFailure() << "no handler for " << strsignal(signal);
    if (std::raise(signal) != 0) return ::testing::AssertionFailure() << "raise failed";
    return ::testing::AssertionSuccess();
}

} // namespace test
