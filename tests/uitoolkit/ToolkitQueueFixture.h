// A test on the manual clock with the toolkit's request queue, its caches and the application's activity
// flag made afresh before and after it.
#pragma once

#include "platform/ui/Application.h"
#include "tests/support/ManualClockFixture.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"

class ToolkitQueueFixture : public ManualClockFixture {
protected:
    void SetUp() override {
        ManualClockFixture::SetUp();
        resetToolkit();
    }
    void TearDown() override {
        resetToolkit();
        ManualClockFixture::TearDown();
    }

private:
    static void resetToolkit() {
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
        platform::Application::resetSharedApplication();
    }
};
