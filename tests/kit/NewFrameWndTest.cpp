/*
 * Checks two behaviours of CNewFrameWnd: status bar texts are written and read back by numeric
 * pane id, and a request to close the window is decided in the virtual OnClose. SampleFrame
 * overrides that hook, so a test can refuse the close or pass it on to the base.
 */
#include "kit/NewFrameWnd.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

class SampleFrame : public CNewFrameWnd
{
public:
    bool allowClose = false;
    int closeRequests = 0;

protected:
    void OnClose() override
    {
        // Counted before the decision, so the refused close and the accepted one together give the
        // 2 expected below.
        ++closeRequests;
        if (allowClose)
            CNewFrameWnd::OnClose();
    }
};

TEST(NewFrameWnd, StatusPanesAreNamedByTheirIndicatorIds)
{
    SampleFrame frame;
    frame.CreateStatusBar({{63371, "Laite: Lomex, T38                  "}, {63393, "M\xE4\xE4r\xE4: 0 kpl"}});
    frame.SetPaneText(63371, "Laite: Kordane");
    frame.SetPaneText(CNewFrameWnd::ID_MESSAGE_PANE, "Valmis");
    EXPECT_EQ(frame.GetPaneText(63371), "Laite: Kordane");
    EXPECT_EQ(frame.GetPaneText(63393), "M\xE4\xE4r\xE4: 0 kpl");
    EXPECT_EQ(frame.GetPaneText(CNewFrameWnd::ID_MESSAGE_PANE), "Valmis");
    EXPECT_EQ(frame.GetPaneText(4242), "");
    EXPECT_EQ(FindControl(&frame, 63393), frame.GetDlgItem(63393));
}

TEST(NewFrameWnd, OnCloseDecidesWhetherTheWindowCloses)
{
    SampleFrame frame;
    frame.show();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    frame.allowClose = true;
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.closeRequests, 2);
}

} // namespace
