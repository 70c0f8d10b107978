/*
 * Covers the link check by itself, then a link's way through the engine to the opener and the
 * record of outside calls, the limit on that record, the order of focus calls and the version
 * string. The opener is replaced by a lambda that notes its argument, so no browser starts. Tests
 * on the fixture go through its engine, which the static Application calls reach as well.
 */
#include "engine/core/application.h"

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

TEST(LinkTest, OnlyWholeHttpAndHttpsAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The refused rows each break one rule: no host, another scheme, something before the scheme,
    // or a space or line break further on. The upper-case row passes because the scheme is
    // compared without regard to case.
    const Case cases[] = {
        {"https://example.com/terms", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c&d=e", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsOpenableLink(c.url), c.openable);
    }
    // 20 characters of address and 3000 of path make 3020, over the limit of 2048.
    EXPECT_FALSE(IsOpenableLink("https://example.com/" + std::string(3000, 'a')));
}

class ApplicationTest : public testing::EngineTest {};

TEST_F(ApplicationTest, RefusedLinkNeverReachesTheOpenerAndLogsAnError) {
    std::vector<std::string> opened;
    engine.application.linkOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(logged.back().type, LogType::Error);

    EXPECT_TRUE(Application::OpenURL("https://example.com/rate"));
    // One entry shows that the refused link stopped before the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/rate"});
    EXPECT_EQ(engine.application.openedLinks, opened);
    // Only the link that went out is an outside call.
    const auto calls = engine.outsideCalls.Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (OutsideCalls::Entry{{"link", "https://example.com/rate"}}));
    // The first Take emptied the record.
    EXPECT_TRUE(engine.outsideCalls.Take().empty());
}

TEST(OutsideCallsTest, KeepsOnlyTheNewestCalls) {
    OutsideCalls calls;
    // Five more calls than fit: 0 to 4 drop out, so the oldest one kept is 5 and the newest is
    // kLimit + 4.
    for (size_t i = 0; i < OutsideCalls::kLimit + 5; ++i) {
        calls.Record({{"n", i}});
    }
    const auto kept = calls.Take();
    ASSERT_EQ(kept.size(), OutsideCalls::kLimit);
    EXPECT_EQ(kept.front()["n"], 5);
    EXPECT_EQ(kept.back()["n"], OutsideCalls::kLimit + 4);
}

TEST_F(ApplicationTest, FocusChangesReachBehavioursThenSubscribersOnce) {
    struct Watcher : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void OnApplicationFocus(bool f) override { journal->push_back(f ? "b+" : "b-"); }
    };
    std::vector<std::string> journal;
    GameObject::Create("Watcher")->AddComponent<Watcher>()->journal = &journal;
    engine.application.focusChanged.AddListener(
        [&](bool f) { journal.push_back(f ? "e+" : "e-"); });
    // Focus starts as true, so this is a change; the repeat below is not and must leave nothing in
    // the journal.
    engine.application.SetFocus(false);
    engine.application.SetFocus(false);
    engine.application.SetFocus(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"b-", "e-", "b+", "e+"}));
}

TEST_F(ApplicationTest, VersionComesFromTheBuild) {
    EXPECT_FALSE(Application::version().empty());
    EXPECT_NE(Application::version().find('.'), std::string::npos);
}

}  // namespace
}  // namespace engine
