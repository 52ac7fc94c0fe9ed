/*
 * Checks a slider made of a centred groove sprite and a thumb item held in a touch-logic menu at
 * the slider's origin. The thumb's x maps to a value through the half-length, rounded towards
 * zero, and setValue does the reverse without clamping. A drag clamps the thumb to the groove and
 * reports to the target at release or, with live dragging, also at the touch's start and on every
 * move. Each test puts its sliders at one fixed point in the scene, so touches can be given in the
 * slider's own space.
 */
#include "QuibExtensions/ClassesFreeSourceCode/Slider.h"

#include <filesystem>
#include <vector>

#include "engine/CCSprite.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace slider_test {

using platform::make;
using platform::Ref;

// Records the thumb's value at every call.
class ValueRecorder : public platform::Object {
public:
    // The slider passes its thumb as the sender, so the cast reads the value the thumb holds at
    // the moment of the call.
    void changed(CCMenuItem* sender) { values.push_back(static_cast<SliderThumb*>(sender)->value()); }
    std::vector<float> values;
};

constexpr CGPoint kSliderAt{240, 160};

class SliderTest : public ExtensionsTest {
protected:
    void SetUp() override {
        ExtensionsTest::SetUp();
        // The groove picture is 208 wide, the length most cases use; the selected thumb picture is
        // red.
        addPicture("slidergroove.png", 208, 10);
        addPicture("sliderthumb.png", 20, 20);
        addPicture("sliderthumbsel.png", 20, 20, {255, 0, 0, 255});
    }

    // Adds the slider to the scene at kSliderAt so touches reach it and at() can convert offsets
    // from its origin.
    Ref<Slider> slider(int length) {
        Ref<Slider> s = Slider::sliderWithTarget(recorder.get(), SEL(ValueRecorder, changed), length);
        EXPECT_TRUE(s);
        if (!s) return nullptr;
        s->setPosition(kSliderAt);
        scene->addChild(s.get());
        return s;
    }
    // A GL point at x in the slider's space, on its axis.
    static CGPoint at(float x, float dy = 0) { return CGPoint{kSliderAt.x + x, kSliderAt.y + dy}; }

    Ref<ValueRecorder> recorder = make<ValueRecorder>();
};

TEST_F(SliderTest, TheGrooveIsCentredAndTheThumbSitsInAMenuAtTheSlidersOrigin) {
    Ref<Slider> s = slider(208);
    ASSERT_EQ(s->children()->count(), 2u);
    auto* groove = dynamic_cast<CCSprite*>(static_cast<CCNode*>(s->children()->objectAtIndex(0)));
    ASSERT_NE(groove, nullptr);
    EXPECT_EQ(groove->position(), CGPointZero);
    EXPECT_EQ(groove->anchorPoint(), (CGPoint{0.5f, 0.5f}));
    // The second child is the touch-logic menu, which holds only the thumb.
    EXPECT_EQ(s->children()->objectAtIndex(1), s->touchLogic());
    EXPECT_EQ(s->touchLogic()->position(), CGPointZero);
    EXPECT_EQ(s->touchLogic()->children()->count(), 1u);
    EXPECT_EQ(s->thumb()->parent(), s->touchLogic());
    EXPECT_EQ(s->thumb()->position(), CGPointZero);
    EXPECT_FALSE(s->liveDragging());
    EXPECT_EQ(s->thumb()->disabledImage(), nullptr);
}

TEST_F(SliderTest, ValuesAndPositionsFollowTheHalfLengthRoundedTowardsZero) {
    struct Case {
        int length;
        float x;     // thumb position
        float value; // read back
    };
    // Value is (x + half) / length with half = length / 2 in integers: for length 201, half is
    // 100, so x = 0 reads 100/201 and x = 100 reads 200/201, never a full 1.
    const Case reads[] = {
        {208, 0, 0.5f}, {208, -104, 0},           {208, 104, 1}, {208, 52, 0.75f}, {201, 0, 100.0f / 201},
        {201, -100, 0}, {201, 100, 200.0f / 201},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " x " << c.x);
        Ref<Slider> s = slider(c.length);
        s->thumb()->setPosition(CGPoint{c.x, 0});
        EXPECT_FLOAT_EQ(s->value(), c.value);
        scene->removeChild(s.get(), true);
    }

    struct Placement {
        int length;
        float value;
        float x;
    };
    // setValue puts x at value × length − half: 1 × 201 − 100 = 101, one past where a drag stops,
    // and 1.5 × 208 − 104 = 208, past the groove's end.
    const Placement placements[] = {
        {208, 0.75f, 52}, {208, 0, -104}, {208, 1, 104},
        {201, 0, -100},   {201, 1, 101},  {208, 1.5f, 208}, // no clamping: beyond the groove
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(testing::Message() << "length " << p.length << " value " << p.value);
        Ref<Slider> s = slider(p.length);
        s->thumb()->setPosition(CGPoint{0, 7});
        s->setValue(p.value);
        EXPECT_FLOAT_EQ(s->thumb()->position().x, p.x);
        EXPECT_EQ(s->thumb()->position().y, 7) << "y is not touched";
        scene->removeChild(s.get(), true);
    }
}

TEST_F(SliderTest, DraggingTheThumbClampsItToTheGroove) {
    struct Case {
        int length;
        CGPoint to; // in the slider's space
        float x, value;
    };
    const Case cases[] = {
        {208, {150, 30}, 104, 1},
        {208, {-150, -5}, -104, 0},
        {208, {26, 0}, 26, 0.625f},
        {201, {150, 0}, 100, 200.0f / 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " to " << c.to.x);
        Ref<Slider> s = slider(c.length);
        recorder->values.clear();
        down(at(3, 2)); // on the thumb: it jumps under the finger
        EXPECT_EQ(s->thumb()->position(), (CGPoint{3, 0}));
        EXPECT_TRUE(s->thumb()->isSelected());
        // The move lands beyond either end and off the axis; the thumb keeps y = 0 and x stops at
        // ±half, which is 104 for length 208 and 100 for length 201.
        move(at(c.to.x, c.to.y));
        EXPECT_EQ(s->thumb()->position(), (CGPoint{c.x, 0}));
        up();
        EXPECT_FALSE(s->thumb()->isSelected());
        EXPECT_FLOAT_EQ(s->value(), c.value);
        // Without live dragging the target is called once, at release, with the final value.
        EXPECT_EQ(recorder->values, std::vector<float>{s->value()});
        scene->removeChild(s.get(), true);
    }
}

TEST_F(SliderTest, LiveDraggingCallsTheTargetAtTheStartOnEveryMoveAndAtRelease) {
    for (bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "at release only");
        Ref<Slider> s = slider(208);
        s->setLiveDragging(live);
        EXPECT_EQ(s->touchLogic()->liveDragging(), live);
        recorder->values.clear();
        down(at(-4));
        move(at(20));
        move(at(40));
        move(at(60));
        up();
        const std::vector<float> expected =
            live ? std::vector<float>{100.0f / 208, 124.0f / 208, 144.0f / 208, 164.0f / 208, 164.0f / 208}
                 : std::vector<float>{164.0f / 208};
        EXPECT_EQ(recorder->values, expected);
        scene->removeChild(s.get(), true);
    }
}

TEST_F(SliderTest, ATouchOnTheGrooveAwayFromTheThumbMovesNothing) {
    Ref<Slider> s = slider(208);
    s->setLiveDragging(true);
    // At 80 the touch is well away from the 20-wide thumb at 0, so neither it nor the later moves
    // across the thumb's place move anything.
    down(at(80));
    move(at(0));
    move(at(-60));
    up();
    EXPECT_EQ(s->thumb()->position(), CGPointZero);
    EXPECT_TRUE(recorder->values.empty());

    // The thumb is still there for the next touch.
    down(at(0));
    up();
    // Live dragging is still on, so this touch reports both at its start and at release.
    EXPECT_EQ(recorder->values.size(), 2u);
}

TEST_F(SliderTest, DefaultsAndMissingPictures) {
    auto plain = make<Slider>();
    ASSERT_TRUE(plain->init());
    // A slider made by plain init has the default length of 200 and no target; the touch logic's
    // own thumb has length 0.
    EXPECT_EQ(plain->thumb()->length(), 200);
    EXPECT_EQ(plain->thumb()->target(), nullptr);
    auto thumb = make<SliderThumb>();
    ASSERT_TRUE(thumb->init());
    EXPECT_EQ(thumb->length(), 200);
    auto logic = make<SliderTouchLogic>();
    ASSERT_TRUE(logic->init());
    EXPECT_EQ(logic->thumb()->length(), 0);

    // The cached groove texture is dropped first, or the removed file could still be served from
    // the cache; with the picture gone, no slider is made.
    CCTextureCache::purgeSharedTextureCache();
    std::filesystem::remove(sandbox.bundle() + "/slidergroove.png");
    EXPECT_FALSE(Slider::sliderWithTarget(recorder.get(), SEL(ValueRecorder, changed), 208));
}

} // namespace slider_test
