/*
 * Tests how Event raises, adds and removes its listeners, and how a Subscription ties a listener
 * to the life of a handle. In the plain tests handlers append lines to one shared journal, so a
 * single comparison checks who ran, in what order and with which value. Each raise passes its own
 * number, which shows in the journal which raise a line came from. The last tests put handlers on
 * scene components and destroy their objects while the event lives on.
 */
#include "engine/core/event.h"

#include <optional>

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    Event<int>* event = nullptr;
    void OnValue(int v) { journal->push_back(name + " " + std::to_string(v)); }
    // Removes itself from inside its own call, through a newly built Callback: equality by object
    // and handler is what lets that match the one added earlier.
    void OnValueAndLeave(int v) {
        OnValue(v);
        event->RemoveListener(Callback<int>(this, &Listener::OnValueAndLeave));
    }
    void OnOther(int v) { journal->push_back(name + " other " + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    Event<int> event;
    Listener a{&journal, "a", &event};
    Listener b{&journal, "b", &event};
};

TEST_F(EventTest, CallsInOrderOfAddingAndDuplicatesTwice) {
    event.AddListener({&a, &Listener::OnValue});
    event.AddListener({&b, &Listener::OnValue});
    event.AddListener({&a, &Listener::OnValue});
    event.Invoke(1);
    EXPECT_THAT(journal, ElementsAre("a 1", "b 1", "a 1"));
}

// The journal tells which copy went: with the last one removed the order is a, b, while removing
// the first would leave b, a.
TEST_F(EventTest, FreshCallbackForTheSamePairRemovesTheLastAddedOne) {
    event.AddListener({&a, &Listener::OnValue});
    event.AddListener({&b, &Listener::OnValue});
    event.AddListener({&a, &Listener::OnValue});
    event.RemoveListener(Callback<int>(&a, &Listener::OnValue));
    event.Invoke(2);
    EXPECT_THAT(journal, ElementsAre("a 2", "b 2"));
}

// The first removal has the right handler on the wrong object and the second the right object with
// the wrong handler, so neither matches and a still runs.
TEST_F(EventTest, RemovalNeedsBothTheObjectAndTheHandler) {
    event.AddListener({&a, &Listener::OnValue});
    event.RemoveListener(Callback<int>(&b, &Listener::OnValue));
    event.RemoveListener(Callback<int>(&a, &Listener::OnOther));
    event.Invoke(3);
    EXPECT_THAT(journal, ElementsAre("a 3"));
}

// In raise 4 a removes itself while the event is going through its listeners; b, which comes after
// it, must not be skipped. Raise 5 then reaches b alone.
TEST_F(EventTest, HandlerRemovedDuringARaiseStillRunsInThatRaiseOnly) {
    event.AddListener({&a, &Listener::OnValueAndLeave});
    event.AddListener({&b, &Listener::OnValue});
    event.Invoke(4);
    event.Invoke(5);
    EXPECT_THAT(journal, ElementsAre("a 4", "b 4", "b 5"));
}

TEST_F(EventTest, HandlerAddedDuringARaiseWaitsForTheNextOne) {
    Callback<int> adder = [&](int v) {
        journal.push_back("adder " + std::to_string(v));
        // This changes the listener list in the middle of the raise that is running the lambda, so
        // a "b 6" in the journal would mean that the raise picked up the newcomer.
        event.AddListener({&b, &Listener::OnValue});
    };
    event.AddListener(adder);
    event.Invoke(6);
    EXPECT_THAT(journal, ElementsAre("adder 6"));
}

// A lambda has no object and handler pair to compare, so code that wants to remove one later must
// keep the Callback or a copy of it. Removing by the copy drops f and leaves g.
TEST_F(EventTest, FunctionCallbacksAreEqualOnlyToTheirCopies) {
    Callback<int> f = [&](int) { journal.push_back("f"); };
    Callback<int> g = [&](int) { journal.push_back("g"); };
    event.AddListener(f);
    event.AddListener(g);
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
    Callback<int> copyOfF = f;
    event.RemoveListener(copyOfF);
    event.Invoke(7);
    EXPECT_THAT(journal, ElementsAre("g"));
}

TEST_F(EventTest, SubscriptionEndsWithItsHandle) {
    // The optional lets the test destroy this handle at a chosen point; reset() runs the
    // Subscription's destructor.
    std::optional<Subscription> first(
        event.Subscribe([&](int v) { journal.push_back("first " + std::to_string(v)); }));
    Subscription second =
        event.Subscribe([&](int v) { journal.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    first.reset();
    event.Invoke(2);
    Subscription moved = std::move(second);  // the moved-from handle ends nothing
    // If this still ended the listener, "second 3" would be absent from the journal; only
    // moved.Reset() may end it.
    second.Reset();  // NOLINT(bugprone-use-after-move): what a moved-from handle does is tested
    event.Invoke(3);
    moved.Reset();
    event.Invoke(4);
    EXPECT_THAT(journal, ElementsAre("first 1", "second 1", "second 2", "second 3"));
    EXPECT_EQ(event.ListenerCount(), 0U);
}

TEST_F(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription kept;
    {
        Event<int> shortLived;
        // The event dies at the closing brace while the handle lives on, so the handle has to
        // learn of that by itself.
        kept = shortLived.Subscribe([](int) {});
        EXPECT_TRUE(kept.active());
    }
    EXPECT_FALSE(kept.active());
    kept.Reset();  // must not touch the freed event
}

TEST_F(EventTest, AssigningASubscriptionEndsTheOneItHeld) {
    Subscription handle = event.Subscribe([&](int) { journal.push_back("old"); });
    // The right side is evaluated first, so both subscriptions exist for a moment before the
    // assignment ends the old one.
    handle = event.Subscribe([&](int) { journal.push_back("new"); });
    event.Invoke(1);
    EXPECT_THAT(journal, ElementsAre("new"));
}

struct ValueCounter : Behaviour {
    int calls = 0;
    void OnValue(int /*v*/) { ++calls; }
};

class EventOnSceneObjectsTest : public testing::EngineTest {};

// Holds its Subscription as a member, so destroying the component destroys the handle too, without
// any explicit removal.
struct SubscribedValueCounter : Behaviour {
    int calls = 0;
    Subscription subscription;
    void OnValue(int /*v*/) { ++calls; }
};

TEST_F(EventOnSceneObjectsTest, AComponentsSubscriptionGoesWithIt) {
    Event<int> longLived;
    auto* gone = GameObject::Create("Gone")->AddComponent<SubscribedValueCounter>();
    gone->subscription = longLived.Subscribe({gone, &SubscribedValueCounter::OnValue});
    Destroy(gone->gameObject());
    // The destroyed object is gone once this frame has run, so gone must not be read below this
    // point.
    Frames(1);
    EXPECT_EQ(longLived.ListenerCount(), 0U);
}

TEST_F(EventOnSceneObjectsTest, HandlersOfDestroyedObjectsAreSkipped) {
    Event<int> longLived;
    auto* kept = GameObject::Create("Kept")->AddComponent<ValueCounter>();
    auto* gone = GameObject::Create("Gone")->AddComponent<ValueCounter>();
    // The listener to be destroyed is added first, so the second raise comes to it before kept. A
    // count of 2 on kept shows that skipping it does not stop the raise.
    longLived.AddListener({gone, &ValueCounter::OnValue});
    longLived.AddListener({kept, &ValueCounter::OnValue});
    longLived.Invoke(1);
    Destroy(gone->gameObject());
    Frames(1);
    longLived.Invoke(2);  // must not touch the freed component
    EXPECT_EQ(kept->calls, 2);
}

}  // namespace
}  // namespace engine
