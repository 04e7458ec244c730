/*
 * Checks the HUD manager: its two counters, the money labels from a fixed pool and the meat labels
 * it makes as needed. StartHud boots a world, stores the amounts, loads the HUD and runs one
 * frame; the tests then call the manager and compare the store with the texts on screen. The store
 * changes at once and the counter text rolls after it, so a test lets a roll end before it reads a
 * final text. Labels are followed from their start until they are hidden and ready for use again.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/territory/MoneyFeedbackUI.h"
#include "game/territory/UIManager.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

// StartHud boots a new world each time, so a test that loops over cases must take the manager and
// its labels afresh in each round.
class HudTest : public TerritoryFixture {
protected:
    UIManager& StartHud(int money = 0, int meat = 0) {
        Boot();
        // Both amounts go in before the load, because the counters read them when the HUD starts.
        Data().SetMoney(money);
        Data().SetMeat(meat);
        Load(HudObjects());
        Frames(1);
        return *UIManager::Instance();
    }
    std::string MoneyText() { return Get<engine::Text>("MoneyCounter").GetText(); }
    std::string MeatText() { return Get<engine::Text>("MeatCounter").GetText(); }
    // A money label is active just while it is on screen, so these are the ones out of the pool.
    std::vector<MoneyFeedbackUI*> ActiveMoneyLabels(UIManager& hud) {
        std::vector<MoneyFeedbackUI*> active;
        for (const auto& label : hud.MoneyLabels())
            if (label->GetGameObject().ActiveSelf()) active.push_back(label.Get());
        return active;
    }
    /// Meat pop-ups live under the panel.
    std::vector<engine::GameObject*> MeatLabels() {
        // The panel has no children in the scene, so whatever is found under it was put there as a
        // meat label. Finished ones are hidden but stay in this list.
        std::vector<engine::GameObject*> labels;
        for (engine::Transform* child : Named("Panel").GetTransform().Children())
            labels.push_back(&child->GetGameObject());
        return labels;
    }
};

TEST_F(HudTest, CountersRollFromZeroToTheStoredValuesAtStart) {
    StartHud(12345, 40);
    RunFor(0.4);
    EXPECT_NE(MoneyText(), "0");
    EXPECT_NE(MoneyText(), "12,345") << "still rolling after 0.4 s";
    RunFor(0.7);
    EXPECT_EQ(MoneyText(), "12,345");
    EXPECT_EQ(MeatText(), "40");
}

// The stored amounts stay 32-bit: a sum past the limit stays at it instead of wrapping to a large
// debt, and a negative stored amount (edited, or saved by an older build) counts as none, so that
// the next gain mends it instead of every gain being refused.
TEST_F(HudTest, CheckedChangesNeverGoBelowZeroNorWrap) {
    constexpr int Max = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int change;
        std::optional<int> result;  // none: refused
        const char* shown;
    };
    // The rows sit on the edges of the rule: spending exactly all is allowed, one more is refused.
    // Max - 10 plus 100 would pass the limit by 90 and stops at it. From -5, a gain of 6 gives 6
    // and not 1, and even a change of 0 mends the amount to 0, but a refused change leaves -5
    // stored and shown.
    const Case cases[] = {
        {100, -100, 0, "0"},
        {100, -101, std::nullopt, "100"},
        {0, 0, 0, "0"},
        {50, 25, 75, "75"},
        {0, -1, std::nullopt, "0"},
        {Max - 10, 100, Max, "2,147,483,647"},
        {Max, Max, Max, "2,147,483,647"},
        {-5, 6, 6, "6"},
        {-5, 0, 0, "0"},
        {std::numeric_limits<int>::min(), 3, 3, "3"},
        {-5, -1, std::nullopt, "-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " + " << c.change);
        UIManager& hud = StartHud(c.stored, c.stored);
        // Lets the opening roll finish, so the texts read below come from the change under test.
        RunFor(1.1);
        // Clears earlier messages, so a warning found later belongs to this change.
        log.Clear();
        hud.ChangeMoneyCount(c.change, 0.5f);
        hud.ChangeMeatCount(c.change);
        RunFor(1.1);
        // A refused change has no result, and the stored amount must then be what it was.
        const int expected = c.result.value_or(c.stored);
        EXPECT_EQ(Data().Money(), expected);
        EXPECT_EQ(Data().Meat(), expected);
        EXPECT_EQ(MoneyText(), c.shown);
        EXPECT_EQ(MeatText(), c.shown);
        // Asks whether the result is missing, not whether it is 0: spending 100 of 100 leaves 0
        // and must give no warning.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Not enough money!"), !c.result);
        EXPECT_EQ(log.Contains(LogLevel::Warning, "Not enough meat!"), !c.result);
    }
}

TEST_F(HudTest, ZeroMeatChangeRollsFromTheStoredValueToItself) {
    UIManager& hud = StartHud(0, 7);
    RunFor(1.1);
    // The value does not change, so a foreign text is put in first. Just a roll that really writes
    // to the counter can replace it.
    Get<engine::Text>("MeatCounter").SetText("scribbled");
    hud.ChangeMeatCount(0);
    Frames(1);
    EXPECT_EQ(MeatText(), "7") << "a counter animation ran";
    EXPECT_EQ(Data().Meat(), 7);
}

TEST_F(HudTest, MoneyFromToAnimatesWithoutTouchingTheStore) {
    UIManager& hud = StartHud(500);
    RunFor(1.1);
    hud.ChangeMoneyFromTo(500, 2500, 2.f);
    RunFor(1.0);
    // Removes the comma after the first digit, as in 1,500, since the conversion would otherwise
    // stop there and give 1. This relies on the roll having passed 1,000 by its halfway point; a
    // three-digit text would lose a digit.
    const int mid = std::stoi(std::string(MoneyText()).erase(1, 1));
    EXPECT_GT(mid, 500);
    EXPECT_LT(mid, 2500);
    RunFor(1.1);
    EXPECT_EQ(MoneyText(), "2,500");
    // The animation just displays the amounts it is given; the caller has to store the money
    // itself.
    EXPECT_EQ(Data().Money(), 500);
}

TEST_F(HudTest, ANewCounterAnimationReplacesTheRunningOne) {
    // A sale's long roll followed by a purchase's short one: the label must end on the money
    // that is left, not on the sale's total.
    UIManager& hud = StartHud(100);
    RunFor(1.1);
    hud.ChangeMoneyFromTo(100, 1100, 17.5f);
    // Stored by hand, because the roll above does not do it. The purchase then takes 600 from
    // 1100.
    Data().SetMoney(1100);
    RunFor(2.0);
    hud.ChangeMoneyCount(-600, 1.f);
    // The long roll had 15.5 s left. Running 20 s would let it write its 1,100 over the 500 if it
    // were still alive.
    RunFor(20.0);
    EXPECT_EQ(Data().Money(), 500);
    EXPECT_EQ(MoneyText(), "500");
}

TEST_F(HudTest, MoneyPoolIsBuiltBeforeTheFirstFrame) {
    UIManager& hud = StartHud();
    ASSERT_EQ(hud.MoneyLabels().size(), 16u);
    EXPECT_EQ(hud.FreeMoneyLabels(), 16);
    for (const auto& label : hud.MoneyLabels()) {
        EXPECT_FALSE(label->GetGameObject().ActiveSelf());
        // Waiting labels hang under the HUD object itself, not under the panel where the meat
        // labels go.
        EXPECT_EQ(label->GetTransform().Parent(), &Named("HUD").GetTransform());
    }
}

TEST_F(HudTest, MoneyLabelShowsTheSignedValueRisesFadesAndReturns) {
    struct Case {
        float value;
        const char* sign;
        const char* text;
    };
    // The sign is text put in front of the number. A negative value brings its own minus, so its
    // case passes an empty one.
    const Case cases[] = {{5.f, "+", "+5"},
                          {-150.f, "", "-150"},
                          {2.5f, "+", "+2.5"},
                          {1000.f, "+", "+1,000"},
                          {-4000.f, "", "-4,000"}};  // grouped as the prices are
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UIManager& hud = StartHud();
        hud.MoneyFeedback(c.value, c.sign);
        auto active = ActiveMoneyLabels(hud);
        ASSERT_EQ(active.size(), 1u);
        MoneyFeedbackUI& label = *active[0];
        EXPECT_EQ(label.Text()->GetText(), c.text);
        EXPECT_EQ(label.GetTransform().LocalScale(), glm::vec3(0.f)) << "grows from nothing";
        const glm::vec2 start = label.Rect()->AnchoredPosition();
        EXPECT_EQ(start.y, 200.f);
        // The marker is at x = 100 and the random offset goes from -50 to 49, so the start lies
        // between 50 and 149.
        EXPECT_GE(start.x, 100.f - 50.f);
        EXPECT_LE(start.x, 100.f + 49.f);
        EXPECT_EQ(hud.FreeMoneyLabels(), 15);

        // The three runs look at the label 0.25, 0.6 and 0.8 s after its start: full size and
        // opaque, then partly faded, then gone.
        RunFor(0.25);
        EXPECT_NEAR(label.GetTransform().LocalScale().x, 1.f, 1e-4f)
            << "full size after a quarter of its life";
        EXPECT_FLOAT_EQ(label.Text()->Alpha(), 1.f) << "opaque while it rises, to read on the grass";
        RunFor(0.35);
        EXPECT_GT(label.Text()->Alpha(), 0.f);
        EXPECT_LT(label.Text()->Alpha(), 1.f) << "fading over the end of its life";
        RunFor(0.2);
        EXPECT_FALSE(label.GetGameObject().ActiveSelf());
        // It rises 400 units, no higher than where its top meets the top of the screen.
        const engine::UiLayout layout = label.Rect()->Layout();
        // The hidden label keeps its last position, so the end of the rise can still be measured.
        // Window y is 0 at the top edge, so a label stopped early must have its top within half a
        // unit of that.
        const float top = layout.ToWindow({0.f, layout.rect.Max().y}).y;
        const float risen = label.Rect()->AnchoredPosition().y - 200.f;
        EXPECT_TRUE(std::abs(risen - 400.f) < 1e-3f || (risen < 400.f && std::abs(top) < 0.5f))
            << "rose " << risen << " units, its top at " << top;
        EXPECT_EQ(label.Text()->Alpha(), 1.f) << "opaque again in the queue";
        EXPECT_EQ(hud.FreeMoneyLabels(), 16);
    }
}

TEST_F(HudTest, HorizontalOffsetStaysWithinItsRange) {
    UIManager& hud = StartHud();
    std::set<int> offsets;
    // 40 rounds of 16 labels make 640 draws. If the 100 offsets are equally likely, a given end
    // value is missed about once in 600 runs, so both ends can be expected below.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 16; ++i)
            hud.MoneyFeedback(1.f, "+");
        for (MoneyFeedbackUI* label : ActiveMoneyLabels(hud))
            offsets.insert(static_cast<int>(label->Rect()->AnchoredPosition().x) - 100);
        // Long enough for all 16 labels to return, so the next round finds a full pool.
        RunFor(0.8);
    }
    // The set is sorted, so its first and last entries are the smallest and largest offsets drawn.
    EXPECT_EQ(*offsets.begin(), -50);
    EXPECT_EQ(*offsets.rbegin(), 49);
}

TEST_F(HudTest, AnEmptyPoolSkipsThePopUp) {
    UIManager& hud = StartHud();
    for (int i = 0; i < 16; ++i)
        hud.MoneyFeedback(1.f, "+");
    EXPECT_EQ(hud.FreeMoneyLabels(), 0);
    // One request more than the pool holds. Its value differs from the others, so a label reused
    // too early would show it.
    hud.MoneyFeedback(99.f, "+");
    const auto active = ActiveMoneyLabels(hud);
    EXPECT_EQ(active.size(), 16u);
    for (MoneyFeedbackUI* label : active)
        EXPECT_EQ(label->Text()->GetText(), "+1") << "no label in flight was taken over";
    RunFor(0.8);
    EXPECT_EQ(hud.FreeMoneyLabels(), 16);
    hud.MoneyFeedback(3.f, "+");
    EXPECT_EQ(ActiveMoneyLabels(hud).size(), 1u) << "the pool serves again once labels return";
}

TEST_F(HudTest, MeatLabelsRisingTogetherStandApartSoEachReads) {
    UIManager& hud = StartHud();
    // No frame runs between the three calls, so the labels are all in flight together.
    for (int kill = 0; kill < 3; ++kill)
        hud.MeatFeedback(5.f, "+");
    std::vector<float> xs;
    for (engine::GameObject* label : MeatLabels())
        xs.push_back(label->GetComponent<engine::RectTransform>()->AnchoredPosition().x);
    // Sorted, so the test does not care which label went to which side, just that neighbours are
    // at least 150 units apart.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_GE(xs[1] - xs[0], 150.f);
    EXPECT_GE(xs[2] - xs[1], 150.f);
}

TEST_F(HudTest, MeatLabelRisesUnderThePanelAndServesTheNextKill) {
    UIManager& hud = StartHud();
    hud.MeatFeedback(12.f, "+");
    auto labels = MeatLabels();
    ASSERT_EQ(labels.size(), 1u);
    engine::GameObject& label = *labels[0];
    EXPECT_TRUE(label.ActiveSelf());
    EXPECT_EQ(label.GetComponent<engine::Text>()->GetText(), "+12");
    EXPECT_EQ(label.GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(10.f, 20.f))
        << "no random offset for meat";
    // The label is used through a plain reference after frames have run. This handle tells whether
    // the object still exists, and has to be checked before the reference is used again.
    engine::Ref<engine::GameObject> alive(&label);
    RunFor(0.25);
    EXPECT_GT(label.GetComponent<engine::RectTransform>()->AnchoredPosition().y, 20.f);
    RunFor(0.3);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(label.ActiveSelf()) << "hidden at the end of its rise";
    // Kept to check that the second use grows to the same size, rather than building on the scale
    // left by the first.
    const glm::vec3 fullScale = label.GetTransform().LocalScale();

    // The next kill shows the same label again, from the start: text, place, alpha, scale.
    hud.MeatFeedback(5.f, "+");
    ASSERT_EQ(MeatLabels().size(), 1u) << "no clone while a finished label waits";
    EXPECT_TRUE(label.ActiveSelf());
    EXPECT_EQ(label.GetComponent<engine::Text>()->GetText(), "+5");
    EXPECT_EQ(label.GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(10.f, 20.f));
    EXPECT_FLOAT_EQ(label.GetComponent<engine::Text>()->Alpha(), 1.f);
    EXPECT_EQ(label.GetTransform().LocalScale(), glm::vec3(0.f)) << "grows again from nothing";
    // Two kills in quick succession: the second needs a label of its own.
    hud.MeatFeedback(7.f, "+");
    // The first label is on its way again, so it cannot be taken, and a second object appears
    // under the panel.
    EXPECT_EQ(MeatLabels().size(), 2u);
    RunFor(0.6);
    EXPECT_EQ(label.GetTransform().LocalScale(), fullScale);
    for (engine::GameObject* each : MeatLabels())
        EXPECT_FALSE(each->ActiveSelf());
}

TEST_F(HudTest, InstanceIsFoundAgainAfterTheHudIsDestroyed) {
    UIManager& first = StartHud();
    EXPECT_EQ(UIManager::Instance(), &first);
    // Loading again replaces the scene and destroys the first HUD. From here on the old reference
    // serves for its address alone.
    Load(HudObjects());
    Frames(1);
    UIManager* second = UIManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &first);
    EXPECT_EQ(second, world->FindObjectOfType<UIManager>());
    // Shows that the manager found is a working one: its change reaches the store, 0 + 10 = 10.
    second->ChangeMoneyCount(10, 0.1f);
    EXPECT_EQ(Data().Money(), 10);
}

}  // namespace
}  // namespace game::test
