/*
 * The parameters are unnamed: the base reads neither the subviews nor the view.
 */
#include "uitoolkit/style/TTLayout.h"

platform::Size TTLayout::layoutSubviews(const std::vector<platform::Ref<platform::View>>&, platform::View*) {
    return platform::Size{};
}
