/*
 * Checks the order and timing of lifecycle calls by comparing a journal of strings with the exact
 * sequence expected. Recorder components write to the journal, templates put them on a root and an
 * optional child, and Frames advances the engine. Most tests clear the journal after setting up,
 * so that the comparison covers only the step being tested. Refs taken beforehand show whether an
 * object is still there, without keeping it alive.
 */
#include "engine/core/world.h"

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Writes every lifecycle call it receives, as "name:Call", to a shared journal.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}

    // Reads the object's name at the time of the call, so entries from several recorders can be
    // told apart in one journal.
    void Note(const std::string& call) { journal_->push_back(gameObject()->name + ":" + call); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    std::vector<std::string>* journal_;
};

class WorldTest : public testing::EngineTest {
protected:
    ObjectTemplate Template(const std::string& name, const std::string& childName = "") {
        // The child name is captured by value because build runs later, when the argument may be
        // gone. The root's recorder is attached first, so for House and Door the wake order is
        // House, then Door.
        return {name, [this, childName](GameObject& root) {
                    root.AddComponent<Recorder>(&journal);
                    if (!childName.empty()) {
                        GameObject::Create(childName, root.transform())
                            ->AddComponent<Recorder>(&journal);
                    }
                }};
    }
    std::vector<std::string> journal;
};

TEST_F(WorldTest, InstantiateWakesTheWholeTemplateBeforeReturningAndStartsNextFrame) {
    GameObject* house = Instantiate(Template("House", "Door"));
    // Both objects have woken although no frame has run: the outer EndBuild inside Instantiate did
    // it. Each object gets Awake and OnEnable as a pair before the next one's turn.
    EXPECT_THAT(journal,
                ElementsAre("House:Awake", "House:OnEnable", "Door:Awake", "Door:OnEnable"));
    journal.clear();

    Frames(1);
    // The Starts of both objects come before the first Update, rather than Start and Update object
    // by object.
    EXPECT_THAT(journal, ElementsAre("House:Start", "Door:Start", "House:Update", "Door:Update"));
    EXPECT_EQ(house->transform()->childCount(), 1);
}

TEST_F(WorldTest, ComponentAddedDuringUpdateStartsInTheNextFrame) {
    struct Spawner : Behaviour {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            // The pointer is still null while the component is being added, since the test sets it
            // afterwards; resetting it below limits the spawner to one object.
            if (journal) {
                GameObject::Create("Late")->AddComponent<Recorder>(journal);
                journal = nullptr;
            }
        }
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>()->journal = &journal;
    Frames(1);
    // Late wakes inside AddComponent, in the middle of the running frame, but gets neither Start
    // nor Update in that frame.
    EXPECT_THAT(journal, ElementsAre("Late:Awake", "Late:OnEnable"));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("Late:Awake", "Late:OnEnable", "Late:Start", "Late:Update"));
}

TEST_F(WorldTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildrenAlong) {
    GameObject* house = Instantiate(Template("House", "Door"));
    // Held as a Ref, so that it can be asked about after the object is gone; a plain pointer would
    // dangle.
    Ref<GameObject> door = house->transform()->GetChild(0)->gameObject();
    Frames(1);
    journal.clear();

    Destroy(house);
    EXPECT_TRUE(door);  // still there until the frame ends
    Frames(1);
    // Every OnDisable in the tree comes before the first OnDestroy, so no object is torn down
    // while another is still live. There is no Update entry, although a whole frame ran after the
    // request.
    EXPECT_THAT(journal, ElementsAre("House:OnDisable", "Door:OnDisable", "House:OnDestroy",
                                     "Door:OnDestroy"));
    EXPECT_FALSE(door);
    EXPECT_EQ(engine.world.objects().size(), 0u);
}

// A script driver's line between two frames may have the destroys taken at once; inside a frame
// the same call leaves them for the frame's end.
TEST_F(WorldTest, DestroysFinishBetweenFramesOnAskingAndNeverInsideOne) {
    struct Asker : Behaviour {
        Ref<GameObject> victim;
        bool sawItAfterAsking = false;
        void Update() override {
            // Reads null once the victim is gone, so the request is made only while there is
            // something to destroy.
            if (GameObject* v = victim.get()) {
                Destroy(v);
                Engine::Get().FinishDestroysBetweenFrames();
                // Kept in a flag because the answer has to be taken during Update: by the time the
                // test can look, the frame's end has removed the victim.
                sawItAfterAsking = static_cast<bool>(victim);
            }
        }
    };
    GameObject* house = Instantiate(Template("House", "Door"));
    Ref<GameObject> door = house->transform()->GetChild(0)->gameObject();
    Frames(1);
    Destroy(house);
    // No frame runs between this call and the checks, so the call alone must have removed both
    // House and Door.
    engine.FinishDestroysBetweenFrames();
    EXPECT_FALSE(door);
    EXPECT_EQ(engine.world.objects().size(), 0u);

    Asker* asker = GameObject::Create("Asker")->AddComponent<Asker>();
    asker->victim = GameObject::Create("Shed");
    Frames(1);
    // The two checks belong together: the victim outlived the request made in Update, yet was gone
    // when the same frame finished.
    EXPECT_TRUE(asker->sawItAfterAsking);
    EXPECT_FALSE(asker->victim);
}

TEST_F(WorldTest, DestroyedObjectGetsNoMoreCallsInTheFrameItWasDestroyedIn) {
    GameObject* house = Instantiate(Template("House"));
    Frames(1);
    journal.clear();
    Destroy(house);
    engine.application.SetFocus(false);
    Frames(1);
    // A behaviour still taking part in the frame would have added House:Update before these two
    // entries.
    EXPECT_THAT(journal, ElementsAre("House:OnDisable", "House:OnDestroy"));
}

TEST_F(WorldTest, RefReadsNullOnceTheComponentIsGone) {
    GameObject* house = Instantiate(Template("House"));
    Ref<Recorder> recorder = house->GetComponent<Recorder>();
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
    Ref<Recorder> copy = recorder;
    // Destroys the component alone. The house stays, and the last check finds it without a
    // recorder.
    Destroy(recorder.get());
    // A pending destroy does not clear a Ref; it turns null only when the component is really
    // removed.
    EXPECT_TRUE(copy);
    Frames(1);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_TRUE(house->GetComponent<Recorder>() == nullptr);
}

TEST_F(WorldTest, InactiveObjectWakesWhenActivatedAndDeactivationDisablesChildren) {
    GameObject* house = Instantiate(
        {"House", [this](GameObject& root) {
             root.AddComponent<Recorder>(&journal);
             GameObject::Create("Door", root.transform())->AddComponent<Recorder>(&journal);
             // Runs inside the build, after both recorders were attached but before either could
             // wake, so the outer EndBuild finds the tree inactive and calls nothing.
             root.SetActive(false);
         }});
    EXPECT_TRUE(journal.empty());
    // Activation outside a build refreshes the subtree at once, so the first Awake of both objects
    // happens inside this call, parent before child.
    house->SetActive(true);
    EXPECT_THAT(journal,
                ElementsAre("House:Awake", "House:OnEnable", "Door:Awake", "Door:OnEnable"));
    journal.clear();
    house->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("House:OnDisable", "Door:OnDisable"));
    // The door's own flag is never touched: it is inactive only through its parent, and so would
    // come back with it.
    EXPECT_FALSE(house->transform()->GetChild(0)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(house->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(WorldTest, DisabledBehaviourWakesButStartsOnlyOnceEnabled) {
    auto* recorder = Instantiate({"Lamp",
                                  [this](GameObject& root) {
                                      // Disabled before the build ends. Awake depends on the
                                      // object being active and OnEnable also on the behaviour
                                      // being enabled, so only Awake follows.
                                      root.AddComponent<Recorder>(&journal)->SetEnabled(false);
                                  }})
                         ->GetComponent<Recorder>();
    EXPECT_THAT(journal, ElementsAre("Lamp:Awake"));
    // Two frames, to show that Start is held back for as long as the behaviour is disabled, not
    // merely by one frame.
    Frames(2);
    EXPECT_THAT(journal, ElementsAre("Lamp:Awake"));
    // OnEnable comes from this call itself; Start and Update wait for the frame below.
    recorder->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("Lamp:Awake", "Lamp:OnEnable", "Lamp:Start", "Lamp:Update"));
}

TEST_F(WorldTest, LookupsHonourActiveStateAndOrder) {
    GameObject* root = GameObject::Create("Root");
    // The hidden child is created before the shown one, so a lookup that ignored active state
    // would return the wrong recorder.
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    hidden->AddComponent<Recorder>(&journal);
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("Shown", root->transform());
    shown->AddComponent<Recorder>(&journal);

    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), shown->GetComponent<Recorder>());
    // Passing true includes inactive objects, and the earlier child then wins.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), hidden->GetComponent<Recorder>());
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search towards the parents begins at the object itself, so it finds its own transform
    // rather than the root's.
    EXPECT_EQ(shown->GetComponentInParent<Transform>(), shown->transform());
    EXPECT_EQ(FindObjectOfType<Recorder>(), shown->GetComponent<Recorder>());
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(WorldTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    engine.scenes.Register(1, {"One", [] { GameObject::Create("FromSceneOne"); }});
    engine.scenes.Register(2, {"Two", [] { GameObject::Create("FromSceneTwo"); }});
    engine.scenes.LoadNow(1);
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* keeperChild = GameObject::Create("KeeperChild", keeper->transform());
    // Only the parent is marked; the child has to survive through its root.
    DontDestroyOnLoad(keeper);
    // The scene's own object was made first, so it stands at the front, ahead of the two keepers.
    Ref<GameObject> sceneObject = engine.world.objects().front().get();

    SceneManager::LoadScene(2);
    EXPECT_TRUE(sceneObject);  // loads happen at the end of the frame
    Frames(1);

    std::vector<std::string> names;
    for (const auto& object : engine.world.objects()) {
        names.push_back(object->name);
    }
    // Survivors keep their places and the new scene's objects are added behind them.
    EXPECT_THAT(names, ElementsAre("Keeper", "KeeperChild", "FromSceneTwo"));
    EXPECT_FALSE(sceneObject);
    EXPECT_EQ(keeperChild->scene(), -1);
    EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
}

TEST_F(WorldTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Throws : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before Good, so its Update throws first and Good's entries show that the rest of the
    // frame still ran.
    GameObject::Create("Bad")->AddComponent<Throws>();
    GameObject::Create("Good")->AddComponent<Recorder>(&journal);
    Frames(1);
    EXPECT_EQ(CountLogged(LogType::Exception, "boom"), 1);
    EXPECT_THAT(journal, ElementsAre("Good:Awake", "Good:OnEnable", "Good:Start", "Good:Update"));
}

}  // namespace
}  // namespace engine
