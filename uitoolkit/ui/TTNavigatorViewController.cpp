/*
 * Clears the navigator's stored properties for this controller as it is destroyed.
 */
#include "uitoolkit/ui/TTNavigatorViewController.h"

TTNavigatorViewController::~TTNavigatorViewController() {
    unsetNavigatorProperties(this);
}
