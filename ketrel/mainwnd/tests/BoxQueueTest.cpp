// The queue behind the main window's posted boxes, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwnd/BoxQueue.h"

TEST(BoxQueue, ShowsDueBoxesOnceInTheirOrderAndNothingForAStrangeTicket)
{
    CBoxQueue queue;
    std::vector<std::string> shown;
    auto show = [&](const CString& text, UINT) { shown.push_back((LPCSTR)text); };
    UINT first = queue.Put("first", MB_OK);
    UINT second = queue.Put("second", MB_OK);
    EXPECT_NE(0u, first);
    EXPECT_NE(first, second);
    EXPECT_FALSE(queue.MarkDue(0));
    EXPECT_FALSE(queue.MarkDue(second + 100));
    queue.ShowDue(show);
    EXPECT_TRUE(shown.empty());
    // The second's message came first: it waits for nothing.
    EXPECT_TRUE(queue.MarkDue(second));
    EXPECT_TRUE(queue.MarkDue(first));
    queue.ShowDue(show);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), shown);
    EXPECT_FALSE(queue.MarkDue(first));
    EXPECT_EQ(0u, queue.Count());
}

TEST(BoxQueue, ABoxThatComesWhileOneIsUpFollowsIt)
{
    CBoxQueue queue;
    std::vector<std::string> shown;
    UINT later = 0;
    queue.MarkDue(queue.Put("up", MB_OK));
    queue.ShowDue([&](const CString& text, UINT) {
        shown.push_back((LPCSTR)text);
        if (later)
            return;
        // Its message is dispatched by the box's own loop.
        later = queue.Put("later", MB_OK);
        queue.MarkDue(later);
        queue.ShowDue([&](const CString& nested, UINT) { shown.push_back("over: " + std::string(nested)); });
    });
    EXPECT_EQ((std::vector<std::string>{"up", "later"}), shown);
}
