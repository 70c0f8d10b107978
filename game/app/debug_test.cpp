/*
 * Checks the on-screen message list, the kind of entry each log call writes, the messenger's
 * single-instance rule and font size, and the member check of component records. The fixture
 * resets the static list before each test, and creating a messenger then fills it. Most tests make
 * a few calls and read back either that list or the entries collected in `logged`.
 */
#include "game/app/debug.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "game/app/abstract_component_container.h"
#include "game/app/messenger.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

class DiagnosticsTest : public engine::testing::EngineTest {
protected:
    DiagnosticsTest() {
        // These statics outlive a single test, so without the reset a messenger would meet the
        // lines left by the previous one.
        MSGR::firstTimeInit = true;
        MSGR::messStrs().clear();
    }
    Messenger* MakeMessenger(const std::string& name = "Messenger") {
        return engine::GameObject::Create(name)->AddComponent<Messenger>();
    }
};

TEST_F(DiagnosticsTest, ThrownMessagesFillTwelveLinesOldestOut) {
    // The list has no lines yet, so this message is dropped at once and must not show up below.
    Debug::Log("lost before any messenger", true);
    Messenger* messenger = MakeMessenger();
    Debug::Log("banner Loaded", true);
    std::string expected;
    // Twelve lines in all: one message has pushed out one filler, leaving eleven above it.
    for (int i = 0; i < 11; ++i) {
        expected += ".\n";
    }
    EXPECT_EQ(messenger->ResultString(), expected + "banner Loaded\n");

    // Thirteen messages go through twelve lines, so the banner line, the fillers and m1 are gone
    // and m2 is the oldest.
    for (int i = 1; i <= 13; ++i) {
        Debug::Log(fmt::format("m{}", i), true);
    }
    ASSERT_EQ(MSGR::messStrs().size(), 12u);
    EXPECT_EQ(MSGR::messStrs().front(), "m2");
    EXPECT_EQ(MSGR::messStrs().back(), "m13");
}

TEST_F(DiagnosticsTest, OnlyUnhandledExceptionsReachTheListBesidesThrownMessages) {
    MakeMessenger();
    Debug::LogError("error entry", true);
    Debug::LogErrorWOPause("quiet error", true);
    engine::Log::Exception(std::runtime_error("unhandled"));
    EXPECT_EQ(MSGR::messStrs().back(), "unhandled");
    // The line before the exception is still filler, which shows that neither error call above
    // added one, even with its flag set to true.
    EXPECT_EQ(MSGR::messStrs()[10], ".");
}

TEST_F(DiagnosticsTest, EntryKindsAndDebuggingBreaks) {
    Debug::LogWarning("looks like a warning");
    EXPECT_EQ(logged.back().type, engine::LogType::Info);
    Debug::LogWarningFormat("missing {0}", "door");
    EXPECT_EQ(logged.back().type, engine::LogType::Warning);
    EXPECT_EQ(logged.back().message, "missing door");
    Debug::LogErrorWOPause("no pause");
    Debug::LogErrorFormat("{1} before {0}", {"b", "a"});
    EXPECT_EQ(logged.back().message, "a before b");
    // Neither of the two error calls so far asks for a break; the next three calls each ask for
    // one.
    EXPECT_EQ(engine.log.breakRequests(), 0);
    Debug::LogError("pause");
    Debug::LogError(42);
    Debug::LogException(std::runtime_error("caught"));
    EXPECT_EQ(engine.log.breakRequests(), 3);
    EXPECT_EQ(logged.back().type, engine::LogType::Error);
}

TEST_F(DiagnosticsTest, SecondMessengerRemovesItselfAndLeavesTheList) {
    Messenger* first = MakeMessenger("First");
    Debug::Log("kept", true);
    engine::Ref<Messenger> second = MakeMessenger("Second");
    // The surplus messenger is gone only after a frame has run, when its reference reads as empty.
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Messenger::instance.get(), first);
    EXPECT_EQ(MSGR::messStrs().back(), "kept");
}

TEST_F(DiagnosticsTest, PanelFontScalesWithTheScreenWidth) {
    struct Case {
        int width;
        int size;
    };
    // The expected sizes are the width divided by 18, rounded down: 1000 / 18 is 55.6 and gives
    // 55.
    const Case cases[] = {{540, 30}, {720, 40}, {1000, 55}, {1080, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Cleared for each width, so that the new messenger is not taken for a second one beside
        // that of the previous case.
        Messenger::instance = nullptr;
        engine.screen.width = c.width;
        EXPECT_EQ(MakeMessenger()->messStyle.fontSize, c.size);
    }
}

struct Inner : ComponentContainer<Inner> {
    engine::Ref<engine::Transform> anchor;
    auto Members() const { return std::tie(anchor); }
};
struct Outer : ComponentContainer<Outer> {
    engine::Ref<engine::GameObject> panel;
    float speed = 2;
    Inner inner;
    auto Members() const { return std::tie(panel, speed, inner); }
};
// Has no references at all, so its check has nothing that could fail.
struct NumbersOnly : ComponentContainer<NumbersOnly> {
    int count = 0;
    float scale = 1;
    auto Members() const { return std::tie(count, scale); }
};

// Fills the record one reference at a time, so the check turns true only with the last one, inside
// the nested record. It then destroys that object to show that a reference which was once set can
// fail again.
TEST_F(DiagnosticsTest, CheckMembersWalksNestedRecordsAndSeesDestroyedObjects) {
    Outer outer;
    EXPECT_FALSE(outer.CheckMembers());
    outer.panel = engine::GameObject::Create("Panel");
    EXPECT_FALSE(outer.CheckMembers());  // the nested record is not filled
    engine::GameObject* anchor = engine::GameObject::Create("Anchor");
    outer.inner.anchor = anchor->transform();
    EXPECT_TRUE(outer.CheckMembers());

    engine::Destroy(anchor);
    // Lets the destruction take effect before the check is repeated.
    Frames(1);
    EXPECT_FALSE(outer.CheckMembers());
    EXPECT_TRUE(NumbersOnly{}.CheckMembers());

    engine::GameObject* owner = engine::GameObject::Create("Owner");
    EXPECT_FALSE(outer.CheckMembers(owner->transform()));
    EXPECT_EQ(logged.back().message, "Not All Comps Initialized in Owner");
}

}  // namespace
}  // namespace game
