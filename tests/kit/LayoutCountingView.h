#pragma once

#include "kit/supergrid/SuperGridView.h"

// A tree-list view that counts its full relayouts, which walk every shown row.
class LayoutCountingView : public CSuperGridView
{
public:
    using CSuperGridView::CSuperGridView;
    void doItemsLayout() override
    {
        ++fullLayouts;
        CSuperGridView::doItemsLayout();
    }

    int fullLayouts = 0;
};
