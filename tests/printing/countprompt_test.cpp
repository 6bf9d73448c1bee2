// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/countprompt.h"

#include "generation/int16.h"
#include "printing/count.h"
#include "support/fake_platform.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tombola {
namespace {

using testing::FakePlatform;

// The settle timer is run out by the test (settleNow), never waited for;
// the sheet window's tests see the real timer ask.
class CountPromptTest : public ::testing::Test
{
protected:
    CountPromptTest()
        : prompt(std::make_unique<CountPrompt>(
            platform, window, [this](Int16 count) { stored.push_back(count.value()); },
            [this] { return busy; }))
    {}

    FakePlatform platform;
    QWidget window;
    std::vector<int> stored;
    bool busy = false;
    std::unique_ptr<CountPrompt> prompt;
};

TEST_F(CountPromptTest, EachChangeAsksOnceWhenItSettles)
{
    platform.inputAnswers = {QStringLiteral("6"), QStringLiteral("13")};

    prompt->sizeOrStateChanged(); // minimise
    EXPECT_TRUE(prompt->settling());
    EXPECT_TRUE(platform.inputCalls.empty());
    prompt->settleNow();
    EXPECT_FALSE(prompt->settling());
    ASSERT_EQ(platform.inputCalls.size(), 1u);
    EXPECT_EQ(platform.inputCalls[0].prompt, countPrompt());
    EXPECT_EQ(platform.inputCalls[0].title, countTitle());

    prompt->sizeOrStateChanged(); // restore
    prompt->settleNow();
    EXPECT_EQ(platform.inputCalls.size(), 2u);
    EXPECT_EQ(stored, (std::vector<int>{6, 13}));
}

TEST_F(CountPromptTest, AContinuousDragAsksOnce)
{
    platform.inputAnswers = {QStringLiteral("20 cartelle")};
    for (int i = 0; i < 12; ++i) {
        prompt->sizeOrStateChanged();
        EXPECT_TRUE(prompt->settling());
    }
    EXPECT_TRUE(platform.inputCalls.empty());
    prompt->settleNow();
    prompt->settleNow(); // nothing waits any more
    EXPECT_EQ(platform.inputCalls.size(), 1u);
    EXPECT_EQ(stored, std::vector<int>{20});
}

TEST_F(CountPromptTest, ChangesWhileTheBoxIsOpenOpenNoOtherBox)
{
    // A resize that reaches the window through the box's own event loop, and
    // a direct request, neither nested nor left waiting for later.
    const std::function<void()> whileOpen[]
        = {[this] { prompt->sizeOrStateChanged(); }, [this] { prompt->ask(); }};
    for (const auto &change : whileOpen) {
        platform.inputCalls.clear();
        stored.clear();
        platform.inputAnswers = {QStringLiteral("12")};
        platform.whileInputOpen = change;
        prompt->ask();
        EXPECT_FALSE(prompt->settling());
        prompt->settleNow();
        EXPECT_EQ(platform.inputCalls.size(), 1u);
        EXPECT_EQ(stored, std::vector<int>{12});
        EXPECT_FALSE(prompt->asking());
    }
}

TEST_F(CountPromptTest, AnswersOutsideSixteenBitsAskAgain)
{
    platform.inputAnswers = {QStringLiteral("1e400"), QStringLiteral("40000"), QStringLiteral("-32769"),
                             QStringLiteral("&HFFFF"), QStringLiteral("-3")};
    prompt->ask();
    EXPECT_EQ(platform.inputCalls.size(), 5u);
    EXPECT_EQ(stored, std::vector<int>{-3});
}

TEST_F(CountPromptTest, CancelStoresZero)
{
    prompt->ask(); // no scripted answer: the box is cancelled
    EXPECT_EQ(platform.inputCalls.size(), 1u);
    EXPECT_EQ(stored, std::vector<int>{0});
}

TEST_F(CountPromptTest, NoBoxWhilePrinting)
{
    busy = true;
    prompt->sizeOrStateChanged();
    EXPECT_FALSE(prompt->settling());
    prompt->ask();

    // A change that was settling when the run began is dropped too.
    busy = false;
    prompt->sizeOrStateChanged();
    busy = true;
    prompt->settleNow();
    EXPECT_FALSE(prompt->settling());

    busy = false;
    prompt->settleNow();
    EXPECT_TRUE(platform.inputCalls.empty());
    EXPECT_TRUE(stored.empty());
}

TEST_F(CountPromptTest, WindowClosedWhileTheBoxIsOpen)
{
    platform.inputAnswers = {QStringLiteral("6")};
    platform.whileInputOpen = [this] { prompt.reset(); };
    CountPrompt *raw = prompt.get();
    raw->ask();
    EXPECT_EQ(platform.inputCalls.size(), 1u);
    EXPECT_TRUE(stored.empty());
}

} // namespace
} // namespace tombola
