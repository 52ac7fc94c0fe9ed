// Helpers for the node, camera and action tests: fresh engine singletons per test, a probe action that
// records what is asked of it, a small clocked action, and recorders for the matrix calls and the grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CCAction.h"
#include "engine/CCActionManager.h"
#include "engine/CCGrid.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "engine/Support/ccGLMatrix.h"
#include "platform/foundation/Strings.h"

using platform::make;
using platform::Ref;

// Shared log of events, in the order they happened.
using EventLog = std::vector<std::string>;

// The action manager and the scheduler are made afresh for every test and purged after it.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { purge(); }
    void TearDown() override {
        purge();
        ccGLSetMatrixBackend(nullptr);
    }
    static void purge() {
        CCActionManager::purgeSharedManager();
        CCScheduler::purgeSharedScheduler();
    }
    static CCActionManager* manager() { return CCActionManager::sharedManager(); }
    static void tick(float dt) { CCScheduler::sharedScheduler()->tick(dt); }
};

// An action that never finishes by itself unless told, and records its calls as "<name>.<call>".
class ProbeAction : public CCFiniteTimeAction {
public:
    ProbeAction() = default;
    ProbeAction(std::string name, EventLog* log) : name_(std::move(name)), log_(log) {}
    ~ProbeAction() override {
        if (destroyed_) *destroyed_ = true;
    }

    static Ref<ProbeAction> make(std::string name, EventLog* log) {
        auto action = platform::make<ProbeAction>(std::move(name), log);
        action->init();
        return action;
    }

    void startWithTarget(CCNode* target) override {
        CCFiniteTimeAction::startWithTarget(target);
        record("start");
        ++starts;
    }
    void step(ccTime dt) override {
        record("step");
        ++steps;
        lastDelta = dt;
        if (onStep) onStep();
    }
    bool isDone() const override {
        const_cast<ProbeAction*>(this)->record("isDone");
        return done;
    }
    void stop() override {
        record("stop");
        CCFiniteTimeAction::stop();
    }
    Ref<CCAction> copy() const override {
        auto copy = make(name_ + "'", log_);
        copy->done = done;
        return copy;
    }

    bool done = false;
    int starts = 0;
    int steps = 0;
    float lastDelta = -1;
    std::function<void()> onStep;
    bool* destroyed_ = nullptr;

private:
    void record(const char* call) {
        if (log_) log_->push_back(name_ + "." + call);
    }
    std::string name_;
    EventLog* log_ = nullptr;
};

// A finite action on a clock: the first step after a start only starts the count; done once the
// accumulated time reaches the duration. Records the normalised times it applied.
class ClockedAction : public CCFiniteTimeAction {
public:
    static Ref<ClockedAction> make(float duration) {
        auto action = platform::make<ClockedAction>();
        action->init();
        action->setDuration(duration);
        return action;
    }
    void startWithTarget(CCNode* target) override {
        CCFiniteTimeAction::startWithTarget(target);
        elapsed = 0;
        firstTick = true;
        ++starts;
    }
    void step(ccTime dt) override {
        if (firstTick) {
            firstTick = false;
            elapsed = 0;
        } else {
            elapsed += dt;
        }
        float t = duration_ > 0 ? elapsed / duration_ : 1;
        update(t > 1 ? 1 : t);
    }
    void update(ccTime t) override { times.push_back(t); }
    bool isDone() const override { return elapsed >= duration_; }
    void stop() override {
        ++stops;
        CCFiniteTimeAction::stop();
    }
    Ref<CCAction> copy() const override {
        auto copy = make(duration_);
        if (copiesOut) copiesOut->push_back(copy);
        return copy;
    }
    Ref<CCFiniteTimeAction> reverse() const override { return make(duration_); }

    float elapsed = 0;
    bool firstTick = true;
    int starts = 0;
    int stops = 0;
    std::vector<float> times;
    // Collects the copies made of this action.
    std::vector<Ref<ClockedAction>>* copiesOut = nullptr;
};

// Records the matrix calls into an event log.
class MatrixRecorder : public CCGLMatrixBackend {
public:
    explicit MatrixRecorder(EventLog* log) : log_(log) { ccGLSetMatrixBackend(this); }
    ~MatrixRecorder() override { ccGLSetMatrixBackend(nullptr); }
    void pushMatrix() override { log_->push_back("push"); }
    void popMatrix() override { log_->push_back("pop"); }
    void multMatrix(const float m[16]) override {
        log_->push_back(platform::format("mult(%g,%g,%g,%g,%g,%g)", z(m[0]), z(m[1]), z(m[4]), z(m[5]),
                                         z(m[12]), z(m[13])));
    }
    void translate(float x, float y, float z_) override {
        log_->push_back(platform::format("translate(%g,%g,%g)", z(x), z(y), z(z_)));
    }
    void lookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy,
                float uz) override {
        log_->push_back(platform::format("lookAt(%g,%g,%g|%g,%g,%g|%g,%g,%g)", z(ex), z(ey), z(ez), z(cx),
                                         z(cy), z(cz), z(ux), z(uy), z(uz)));
    }

private:
    // Prints -0 as 0.
    static double z(float v) { return v + 0.0; }
    EventLog* log_;
};

// A grid that records the calls the node tree makes.
class RecordingGrid : public CCGridBase {
public:
    explicit RecordingGrid(EventLog* log) : log_(log) {}
    bool active() const override { return active_; }
    void setActive(bool active) override { active_ = active; }
    void beforeDraw() override { log_->push_back("grid.before"); }
    void afterDraw(CCNode* target) override {
        log_->push_back("grid.after:" + std::to_string(target->tag()));
    }

private:
    EventLog* log_;
    bool active_ = true;
};

// A node that records its drawing as "draw:<tag>".
class DrawProbe : public CCNode {
public:
    static Ref<DrawProbe> make(EventLog* log, int tag) {
        auto node = create<DrawProbe>();
        node->log_ = log;
        node->setTag(tag);
        return node;
    }
    void draw() override {
        if (log_) log_->push_back("draw:" + std::to_string(tag()));
    }

private:
    EventLog* log_ = nullptr;
};
