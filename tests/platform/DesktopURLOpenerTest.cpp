// The desktop opener, with stand-in opener programs (scripts that record what they were given): never the
// real xdg-open.
#include "platform/ui/DesktopURLOpener.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "tests/support/TempSandbox.h"
#include "tests/support/TouchDriver.h"

namespace desktop_url_opener_test {

using namespace platform;

class DesktopURLOpenerTest : public test::UITest {
protected:
    // An executable script in the sandbox home that records its process id and arguments (one a line)
    // in "<name>.out", then exits with `status`.
    std::string opener(const std::string& name, int status) {
        std::string path = sandbox.home() + "/" + name;
        std::string out = path + ".out";
        // The script writes to a .tmp file and then moves it into place, so waitForEnd never reads
        // a half-written .out file. The lines are $$ (the pid), $# (the argument count), then each
        // argument on its own line.
        std::string text = "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$#\" \"$@\" > '" + out + ".tmp' && mv '" +
                           out + ".tmp' '" + out + "'\nexit " + std::to_string(status) + "\n";
        EXPECT_TRUE(writeFileAtomically(path, std::string_view(text)));
        // Mode 0755 lets the opener execute the script directly.
        EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
        return path;
    }
    // What the script recorded, once it has ended (not reaped: the opener's run-loop timer does that).
    std::vector<std::string> waitForEnd(const std::string& path) {
        std::vector<std::string> lines;
        // Polls at most 2000 times, 5 ms apart, until the script's .out file exists and has lines.
        for (int i = 0; i < 2000 && lines.empty(); ++i) {
            if (std::optional<Bytes> bytes = readFile(path + ".out")) {
                std::string text(bytes->begin(), bytes->end());
                for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
                     start = end + 1)
                    lines.push_back(text.substr(start, end - start));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        if (lines.empty()) return lines;
        // The first recorded line is the script's own process id.
        pid_t child = static_cast<pid_t>(std::stol(lines[0]));
        siginfo_t info{};
        for (int i = 0; i < 2000; ++i) {
            info.si_pid = 0;
            // WNOWAIT leaves an ended child unreaped, so the test can later tell whether the
            // opener reaped it. WNOHANG returns at once with si_pid still 0 while the child runs.
            // An error also ends the loop.
            if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid == child)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(info.si_pid, child) << "the stand-in opener ended";
        return lines;
    }
    // kill with signal 0 only probes the pid. An unreaped child still exists and succeeds, so
    // ESRCH means it has been reaped.
    static bool reaped(pid_t child) { return ::kill(child, 0) != 0 && errno == ESRCH; }

    fixtures::TempSandbox sandbox;
};

TEST_F(DesktopURLOpenerTest, AWebLinkIsTheOpenersOneArgumentAndItIsReapedFromTheRunLoop) {
    struct Case {
        const char* name;
        int status;
        double laterBy; // seconds of the clock before the run loop looks
        bool tells;
    };
    const Case cases[] = {
        {"opens", 0, 0, false},
        {"fails-at-once", 3, 0, true},
        {"fails-later", 4, kQuickFailure + 1, false}, // the browser's own end, only logged
    };
    Application* app = Application::sharedApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetVisibleAlerts();
        std::string program = opener(c.name, c.status);
        app->setURLOpener(desktopURLOpener(program));
        // What a shell would run or split must reach the opener as it is.
        const std::string url = "HTTPS://example.org/rate?id=1&x=$(touch " + sandbox.home() + "/ran);y 'z'";
        LogCapture logs;
        EXPECT_TRUE(app->openURL(url));
        EXPECT_TRUE(logs.contains("Application: opening " + url));
        std::vector<std::string> got = waitForEnd(program);
        ASSERT_EQ(got.size(), 3u);
        // "1" is $#, so the whole URL arrives as a single argument.
        EXPECT_EQ(got[1], "1");
        EXPECT_EQ(got[2], url);
        EXPECT_FALSE(fileExists(sandbox.home() + "/ran")) << "no shell in between";
        pid_t child = static_cast<pid_t>(std::stol(got[0]));
        // The script has ended by now, yet it stays unreaped until the run loop runs.
        EXPECT_FALSE(reaped(child)) << "not waited for by openURL";

        // For "fails-later" the extra kQuickFailure + 1 seconds puts the exit past the
        // quick-failure window, so it is only logged and no alert is shown.
        clock.advance(kReapInterval + c.laterBy);
        RunLoop::main().runOnce();
        EXPECT_TRUE(reaped(child)) << "no zombie left";
        std::vector<AlertView*> alerts = AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), c.tells ? 1u : 0u);
        if (c.tells) {
            EXPECT_EQ(alerts[0]->title(), kCannotOpenLinkTitle);
            EXPECT_EQ(alerts[0]->message(), url);
        }
        // Both nonzero statuses are logged, whether or not an alert follows.
        EXPECT_EQ(logs.contains("ended with status"), c.status != 0);
    }
    // An empty opener is restored so no later test starts these scripts.
    app->setURLOpener({});
}

TEST_F(DesktopURLOpenerTest, AnOpenerThatCannotStartIsToldToThePlayer) {
    Application* app = Application::sharedApplication();
    // Covers a bare name looked up on the search path and an absolute path that does not exist.
    for (std::string program : {std::string("parkdash-no-such-opener"), sandbox.home() + "/missing"}) {
        SCOPED_TRACE(program);
        AlertView::resetVisibleAlerts();
        app->setURLOpener(desktopURLOpener(program));
        LogCapture logs;
        // A program that cannot start makes openURL answer false and shows the alert at once, with
        // no run-loop pass.
        EXPECT_FALSE(app->openURL("http://example.org/app"));
        EXPECT_TRUE(logs.contains("cannot start " + program));
        std::vector<AlertView*> alerts = AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), kCannotOpenLinkTitle);
        EXPECT_EQ(alerts[0]->message(), "http://example.org/app");
    }
    app->setURLOpener({});
}

TEST_F(DesktopURLOpenerTest, OtherSchemesAreNotHandedToTheDesktop) {
    Application* app = Application::sharedApplication();
    app->registerOpenableScheme("fbconnect");
    // Were it started, the missing program would fail and say so.
    app->setURLOpener(desktopURLOpener("parkdash-no-such-opener"));
    // A registered scheme answers true without reaching the desktop opener, since no alert
    // follows.
    EXPECT_TRUE(app->openURL("fbconnect:cancel"));
    // A file URL is neither registered nor a web link, so it is refused and not handed to the
    // opener.
    EXPECT_FALSE(app->openURL("file:///etc/passwd"));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    app->setURLOpener({});
}

} // namespace desktop_url_opener_test
