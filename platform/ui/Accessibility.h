// What a view that draws several parts of itself tells assistive software: one element per part (a frame
// on the screen, a label and traits) and the container questions that list them. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

namespace platform {

class View;

class AccessibilityElement : public Object {
public:
    // Traits combine as bits.
    enum Trait : unsigned {
        TraitNone = 0,
        TraitButton = 1u << 0,
        TraitLink = 1u << 1,
        TraitStaticText = 1u << 6,
    };

    // The view whose part this is; not held (the view holds its elements).
    bool initWithAccessibilityContainer(View* container);
    View* accessibilityContainer() const { return container_.get(); }

    // In screen points.
    const Rect& accessibilityFrame() const { return frame_; }
    void setAccessibilityFrame(Rect frame) { frame_ = frame; }
    const std::string& accessibilityLabel() const { return label_; }
    void setAccessibilityLabel(std::string label) { label_ = std::move(label); }
    unsigned accessibilityTraits() const { return traits_; }
    void setAccessibilityTraits(unsigned traits) { traits_ = traits; }

private:
    Weak<View> container_;
    Rect frame_{};
    std::string label_;
    unsigned traits_ = TraitNone;
};

// A view that is not one element itself but lists elements for its parts. The implementer is a View.
class AccessibilityContainer {
public:
    virtual ~AccessibilityContainer() = default;
    virtual int accessibilityElementCount() = 0;
    // Null outside the list.
    virtual AccessibilityElement* accessibilityElementAtIndex(int index) = 0;
    // -1 for an element not in the list.
    virtual int indexOfAccessibilityElement(const AccessibilityElement* element) = 0;
};

} // namespace platform
