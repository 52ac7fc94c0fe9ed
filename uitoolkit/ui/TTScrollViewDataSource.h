// What a paging scroll view asks of the client that supplies its pages. The implementer derives from
// platform::Object; the scroll view holds it weakly.
#pragma once

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/ui/View.h"

class TTScrollView;

class TTScrollViewDataSource {
public:
    virtual ~TTScrollViewDataSource() = default;
    virtual int numberOfPagesInScrollView(TTScrollView* scrollView) = 0;
    // The view of a page; take a recycled one from dequeueReusablePage first. The scroll view keeps it
    // while the page is in its window of three.
    virtual platform::Ref<platform::View> scrollViewPageAtIndex(TTScrollView* scrollView, int pageIndex) = 0;
    // The page's natural size in points; a zero side (the default) means the view's own page size.
    virtual platform::Size scrollViewSizeOfPageAtIndex(TTScrollView* scrollView, int pageIndex) {
        (void)scrollView;
        (void)pageIndex;
        return platform::SizeZero;
    }
};
