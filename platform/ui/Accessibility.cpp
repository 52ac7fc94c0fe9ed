/*
 * Stores the container view weakly; initialization always answers true.
 */
#include "platform/ui/Accessibility.h"

#include "platform/ui/View.h"

namespace platform {

bool AccessibilityElement::initWithAccessibilityContainer(View* container) {
    container_ = container;
    return true;
}

} // namespace platform
