/*
 * Drives routines through whole frames and reads their progress from a journal of strings. Most
 * cases start the Journal coroutine, which writes one line before its wait and another, with the
 * frame number, after it, so a test sees both whether and when it resumed. The frame numbers
 * expected below count from 0 at the start of each test, with steps of 1/60 s.
 */
#include "engine/core/routine.h"

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Host : Behaviour {};

// The wait and the name are taken by value and so live in the coroutine. The journal is only
// pointed to and has to outlive it.
Routine Journal(std::vector<std::string>* journal, detail::WaitAwaiter wait, std::string name) {
    journal->push_back(name + " begins");
    co_await std::move(wait);
    journal->push_back(name + " resumes in frame " + std::to_string(Time::frameCount()));
}

class RoutineTest : public testing::EngineTest {
protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> journal;
};

TEST_F(RoutineTest, EveryWaitEndsInALaterFrameStepThanTheCallThatStartedIt) {
    struct Case {
        const char* name = nullptr;
        detail::WaitAwaiter wait;
    };
    Case cases[] = {
        {"next frame", NextFrame()},
        {"zero seconds", WaitForSeconds(0)},
        {"zero real seconds", WaitForSecondsRealtime(0)},
        {"until already true", WaitUntil([] { return true; })},
        {"while already false", WaitWhile([] { return false; })},
    };
    Frames(1);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        host->StartRoutine(Journal(&journal, std::move(c.wait), "r"));
        EXPECT_THAT(journal, ElementsAre("r begins"));
        const int64_t started = Time::frameCount();
        Frames(1);
        // The exact frame is checked: none of these waits may end inside StartRoutine, and none
        // may take two frames.
        EXPECT_THAT(journal,
                    ElementsAre("r begins", "r resumes in frame " + std::to_string(started + 1)));
    }
}

TEST_F(RoutineTest, EndOfFrameResumesInTheFrameThatWaited) {
    struct Starter : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            if (journal) {
                StartRoutine(Journal(journal, WaitForEndOfFrame(), "r"));
                // Cleared so that only the first Update starts a routine.
                journal = nullptr;
            }
        }
    };
    GameObject::Create("Starter")->AddComponent<Starter>()->journal = &journal;
    Frames(1);
    // Update comes before the end-of-frame phase, so the routine begins and resumes within frame
    // 1.
    EXPECT_THAT(journal, ElementsAre("r begins", "r resumes in frame 1"));
}

TEST_F(RoutineTest, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
    host->StartRoutine(Journal(&journal, WaitForSeconds(0.5f), "game"));
    host->StartRoutine(Journal(&journal, WaitForSecondsRealtime(0.5f), "real"));
    Time::SetTimeScale(0);
    Frames(60);
    // Half a real second is over after 30 steps, while game time has not moved in 60 frames. With
    // the scale back at 1, the game wait needs its own 30 steps and ends in frame 60 + 30 = 90.
    EXPECT_THAT(journal, ElementsAre("game begins", "real begins", "real resumes in frame 30"));
    Time::SetTimeScale(1);
    Frames(30);
    EXPECT_THAT(journal, ElementsAre("game begins", "real begins", "real resumes in frame 30",
                                     "game resumes in frame 90"));
}

TEST_F(RoutineTest, ConditionIsTestedOncePerFrame) {
    int tests = 0;
    // True on the third test only. Testing twice in a frame would bring the resume forward, and
    // testing again after it would push the count past 3.
    host->StartRoutine(Journal(&journal, WaitUntil([&] { return ++tests == 3; }), "r"));
    Frames(2);
    EXPECT_EQ(tests, 2);
    Frames(5);
    EXPECT_EQ(tests, 3);
    EXPECT_THAT(journal, ElementsAre("r begins", "r resumes in frame 3"));
}

TEST_F(RoutineTest, HostsRoutinesEndWithoutRunningOnDeactivateDestroyOrStopAll) {
    struct Case {
        const char* name;
        std::function<void(Host*)> end;
    };
    const Case cases[] = {
        {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](Host* h) { Destroy(h->gameObject()); }},
        {"stopped", [](Host* h) { h->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Host* h = GameObject::Create(c.name)->AddComponent<Host>();
        h->StartRoutine(Journal(&journal, WaitForSeconds(0.1f), "r"));
        c.end(h);
        // Twenty frames are about 0.33 s, well past the 0.1 s wait, so a surviving routine would
        // have written its second line.
        Frames(20);
        EXPECT_THAT(journal, ElementsAre("r begins"));
    }
    // Silence is not enough: the scheduler must have let go of the routines as well.
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineTest, DisablingTheHostDoesNotStopItsRoutines) {
    host->StartRoutine(Journal(&journal, NextFrame(), "r"));
    // Disabling the component differs from deactivating its game object, which does end the
    // routines in the case above.
    host->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("r begins", "r resumes in frame 1"));
}

Routine StopsItsOwnHost(Host* host, std::vector<std::string>* journal) {
    co_await NextFrame();
    // The coroutine is on the stack here and cannot be destroyed yet, so the scheduler only marks
    // it as ended. It runs on to its next co_await, where Step finds the mark and destroys it.
    host->StopAllRoutines();
    journal->push_back("still running after stop");
    co_await NextFrame();
    journal->push_back("never");
}

TEST_F(RoutineTest, RoutineThatStopsItsHostRunsToItsNextWaitAndNoFurther) {
    host->StartRoutine(StopsItsOwnHost(host, &journal));
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("still running after stop"));
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    RoutineHandle first = host->StartRoutine(Journal(&journal, NextFrame(), "first"));
    host->StartRoutine(Journal(&journal, NextFrame(), "second"));
    // Stopped before a frame has passed, so "first" got no further than its opening line.
    host->StopRoutine(first);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("first begins", "second begins", "second resumes in frame 1"));
}

TEST_F(RoutineTest, InactiveHostCannotStartARoutine) {
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Journal(&journal, NextFrame(), "r")));
    // A coroutine's body waits for its first resume, so calling Journal writes nothing by itself
    // and a refused routine leaves no trace.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(logged.back().type, LogType::Error);
}

}  // namespace
}  // namespace engine
