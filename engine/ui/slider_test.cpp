#include "engine/ui/slider.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/tap_receiver.h"
#include "tests/support/ui_test_scene.h"

namespace engine::ui {
namespace {

using testing::UiTestScene;

class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        Image* body = scene.ImageBox("Switch", nullptr, {0.5f, 0.5f}, {200, 100});
        slider = body->gameObject()->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        fill = scene.Box("Fill", body->transform(), {0, 0}, {0, 0});
        fill->anchorMax = {0, 1};
        slider->fillRect = fill;
    }

    UiTestScene scene;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysInsideTheRangeAndReportsEachChangeOnce) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {2, 1}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    // Setting the value it already has reports nothing.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1, 0, 1}));
}

TEST_F(SliderTest, BoundsAndWholeNumbersMoveTheValue) {
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7);
    slider->SetMaxValue(4);  // a bound pulled below the value takes the value with it
    EXPECT_EQ(slider->value(), 4);
    slider->SetMinValue(5);  // min above max: the range runs backwards, from 5 down to 4
    EXPECT_EQ(slider->value(), 4);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
    EXPECT_EQ(changes, (std::vector<float>{7, 4}));
}

// The options switches: a tap flips between the two ends, which only works if the value lands
// exactly on them.
TEST_F(SliderTest, TapFlipsBetweenMinimumAndMaximum) {
    slider->interactable = false;  // a switch, not a drag control
    auto* receiver = slider->gameObject()->AddComponent<TapReceiver>();
    receiver->onTap.AddListener([this](const PointerEventData&) {
        slider->SetValue(slider->value() == slider->minValue() ? slider->maxValue()
                                                               : slider->minValue());
    });
    const glm::vec2 centre(540, 960);
    scene.Tap(centre);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
    scene.Tap(centre + glm::vec2(-90, 0));  // where it is tapped does not matter
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0);
    EXPECT_EQ(changes, (std::vector<float>{1, 0}));
}

TEST_F(SliderTest, DraggingAnInteractableSliderFollowsThePointer) {
    InputState& input = scene.engine.input;
    input.PushPrimaryDown({540 - 100, 960});  // the left end
    scene.Frame();
    EXPECT_EQ(slider->value(), 0);
    input.PushPrimaryMove({540 + 50, 960});  // three quarters along
    scene.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    input.PushPrimaryMove({2000, 960});  // past the end
    scene.Frame();
    EXPECT_EQ(slider->value(), 1);
    input.PushPrimaryUp({2000, 960});
    scene.Frame();
    scene.Frame();
    EXPECT_FLOAT_EQ(fill->screenMax().x, 540 + 100);
}

}  // namespace
}  // namespace engine::ui
