// Helpers for the interval, ease and camera action tests: a node with a colour, an interval action that
// records what its container asks of it, and a snapshot of a node's geometry.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "engine/CCIntervalAction.h"
#include "engine/CCProtocols.h"

// A node adopting the colour protocol.
class ColorNode : public CCNode, public CCRGBAProtocol {
public:
    static Ref<ColorNode> make() { return create<ColorNode>(); }
    void setColor(ccColor3B color) override { color_ = color; }
    ccColor3B color() const override { return color_; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }

private:
    ccColor3B color_ = ccWHITE;
    uint8_t opacity_ = 255;
};

// An interval action recording "<name>.start", "<name>.stop" and "<name>.<t>" for each update.
class TimeProbe : public CCIntervalAction {
public:
    static Ref<TimeProbe> make(std::string name, float duration, EventLog* log) {
        auto probe = platform::make<TimeProbe>();
        probe->initWithDuration(duration);
        probe->name_ = std::move(name);
        probe->log_ = log;
        return probe;
    }
    void startWithTarget(CCNode* target) override {
        CCIntervalAction::startWithTarget(target);
        log_->push_back(name_ + ".start");
    }
    void stop() override {
        log_->push_back(name_ + ".stop");
        CCIntervalAction::stop();
    }
    void update(ccTime t) override { log_->push_back(platform::format("%s.%g", name_.c_str(), t)); }
    Ref<CCFiniteTimeAction> reverse() const override { return make(name_ + "~", duration_, log_); }
    Ref<CCAction> copy() const override { return make(name_ + "'", duration_, log_); }

private:
    std::string name_;
    EventLog* log_ = nullptr;
};

// The geometry an action may change.
struct Geometry {
    CGPoint position{};
    float rotation = 0;
    float scaleX = 1, scaleY = 1;

    static Geometry of(const CCNode* node) {
        return {node->position(), node->rotation(), node->scaleX(), node->scaleY()};
    }
    void applyTo(CCNode* node) const {
        node->setPosition(position);
        node->setRotation(rotation);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
    }
};

inline void expectNear(const Geometry& actual, const Geometry& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.position.x, expected.position.x, tolerance);
    EXPECT_NEAR(actual.position.y, expected.position.y, tolerance);
    EXPECT_NEAR(actual.rotation, expected.rotation, tolerance);
    EXPECT_NEAR(actual.scaleX, expected.scaleX, tolerance);
    EXPECT_NEAR(actual.scaleY, expected.scaleY, tolerance);
}

// Runs `body` and checks that it raises the named exception with the reason.
template <class F> void expectException(F body, const std::string& name, const std::string& reason) {
    try {
        body();
        ADD_FAILURE() << "no exception, expected " << name;
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}
