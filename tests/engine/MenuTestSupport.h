// Helpers for the menu and menu item tests: a target that records its calls, and stand-ins for labels
// and images that record what they are asked.
#pragma once

#include <string>
#include <vector>

#include "engine/CCMenuItem.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace menutest {

using Log = std::vector<std::string>;

// Records "<name>:<sender's tag>" for calls with a sender and "<name>" for calls without.
class Recorder : public platform::Object {
public:
    explicit Recorder(std::string name = "target") : name_(std::move(name)) {}
    void pressed(platform::Object* sender) {
        auto* node = dynamic_cast<CCNode*>(sender);
        log.push_back(name_ + ":" + std::to_string(node ? node->tag() : -1));
    }
    void item(CCMenuItem* sender) { log.push_back(name_ + ".item:" + std::to_string(sender->tag())); }
    void plain() { log.push_back(name_); }

    Log log;

private:
    std::string name_;
};

// A node with a colour and opacity that counts its draws; the base of the stand-ins.
class RGBANode : public CCNode, public CCRGBAProtocol {
public:
    void setColor(ccColor3B color) override { color_ = color; }
    ccColor3B color() const override { return color_; }
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override { opacity_ = opacity; }
    void draw() override { ++draws; }

    int draws = 0;

private:
    ccColor3B color_{255, 255, 255};
    uint8_t opacity_ = 255;
};

// An image of a given size.
inline platform::Ref<RGBANode> image(float width, float height) {
    auto node = platform::make<RGBANode>();
    node->init();
    node->setContentSize(CGSize{width, height});
    return node;
}

// A label whose content is 10 pixels wide per character and 20 high.
class FakeLabel : public RGBANode, public CCLabelProtocol {
public:
    static platform::Ref<FakeLabel> make(const std::string& text) {
        auto label = platform::make<FakeLabel>();
        label->init();
        label->setString(text);
        return label;
    }
    void setString(const std::string& text) override {
        text_ = text;
        setContentSize(CGSize{10.f * text.size(), 20});
    }
    std::string string() const override { return text_; }

private:
    std::string text_;
};

} // namespace menutest
