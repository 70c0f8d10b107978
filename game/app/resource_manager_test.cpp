/*
 * Checks the loader against a small registry of three sprites and one text asset, covering name
 * lookup, error reports, the shared instance and the tree's shape. The fixture registers the
 * assets before it creates the loader, because the tree is built once at creation. Two of the
 * tests use no fixture: one calls GetItem on a hand-made tree, the other BuildTree on a registry
 * of its own.
 */
#include "game/app/resource_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "tests/support/engine_fixture.h"

namespace game {
namespace {

using Response = ItemResponse::ResponseType;

class ResourceManagerTest : public engine::testing::EngineTest {
protected:
    ResourceManagerTest() {
        for (const char* path :
             {"UI/BuildingsIcons/bi3_5", "UI/BuildingsIcons/bi1_1", "UI/PeopleIcons/person7"}) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = path;
            engine.assets.Register(path, sprite);
        }
        engine.assets.Register("Localization",
                               std::make_shared<engine::TextAsset>(engine::TextAsset{"<x/>"}));
        // Comes after the registrations: an asset registered later would have no entry in the
        // tree.
        loader = engine::GameObject::Create("Resources")->AddComponent<ResourceManager>();
    }

    int Errors() const {
        int n = 0;
        for (const engine::LogEntry& e : logged) {
            n += e.type == engine::LogType::Error ? 1 : 0;
        }
        return n;
    }

    ResourceManager* loader = nullptr;
};

TEST_F(ResourceManagerTest, IconNamesResolveWhateverTheCaseAndOuterSlashes) {
    // Beyond letter case, the names cover repeated slashes at the ends and a doubled one inside.
    for (const char* name : {"UI/BuildingsIcons/bi3_5", "ui/buildingsicons/BI3_5",
                             "//UI/BuildingsIcons/bi3_5/", "UI//BuildingsIcons/bi3_5"}) {
        SCOPED_TRACE(name);
        const ItemResponse r = loader->GetResource(name);
        EXPECT_EQ(r.responseType, Response::Ok);
        EXPECT_EQ(r.errMsg, "");
        ASSERT_NE(r.data, nullptr);
        EXPECT_EQ(r.data->resourceName, "bi3_5");
        EXPECT_EQ(r.resourceType, std::type_index(typeid(engine::Sprite)));
        EXPECT_EQ(r.data->GetObject().As<engine::Sprite>()->name, "UI/BuildingsIcons/bi3_5");
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourceManagerTest, MissesSayWhy) {
    struct Case {
        const char* name;
        Response type;
        const char* errMsg;
    };
    // The message names the first segment that failed, in lower case: in UI/Buildings/bi3_5 the
    // level below UI has only BuildingsIcons and PeopleIcons, so the search stops at "buildings"
    // and never reaches bi3_5.
    const Case cases[] = {
        {"", Response::NullObject, "NullObject"},  // the root, which has no asset
        {"/", Response::NullObject, "NullObject"},
        {"UI/BuildingsIcons", Response::NullObject, "NullObject"},  // a folder
        {"UI/Buildings/bi3_5", Response::WrongItemname, "WrongResourceName: buildings"},
        {"UI/PeopleIcons/Person8", Response::WrongItemname, "WrongResourceName: person8"},
        {"Sounds/click", Response::WrongItemname, "WrongResourceName: sounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty callback takes the report, which would otherwise go to the log and break the
        // count below.
        const ItemResponse r = loader->GetResource(c.name, [](const std::string&) {});
        EXPECT_EQ(r.responseType, c.type);
        EXPECT_EQ(r.errMsg, c.errMsg);
        EXPECT_EQ(r.data, nullptr);
        EXPECT_EQ(r.resourceType, std::nullopt);
    }
    EXPECT_EQ(Errors(), 0);  // every miss went to the caller's callback
}

TEST_F(ResourceManagerTest, EachMissIsReportedOnceToCallbackOrLog) {
    std::vector<std::string> told;
    loader->GetResource("UI/PeopleIcons/Person12",
                        [&](const std::string& m) { told.push_back(m); });
    EXPECT_EQ(told, std::vector<std::string>{"Can't Load Resource UI/PeopleIcons/Person12"});
    EXPECT_TRUE(logged.empty());

    // Taken as a baseline, so that the check holds whatever the counter started at.
    const int breaks = engine.log.breakRequests();
    loader->GetResource("UI/PeopleIcons/Person12");
    EXPECT_EQ(CountLogged(engine::LogType::Error, "Can't Load Resource UI/PeopleIcons/Person12"),
              1);
    EXPECT_EQ(engine.log.breakRequests(), breaks + 1);

    // The reference converts to false when it is empty, which is what a miss returns.
    EXPECT_FALSE(loader->GetResourceItemAsObject("UI/BuildingsIcons/bi9_9"));
    EXPECT_EQ(CountLogged(engine::LogType::Error,
                          "Can't load Resouce: Can't Load Resource UI/BuildingsIcons/bi9_9"),
              1);
    // One error each from the lookup without a callback and from GetResourceItemAsObject; the
    // first lookup added none.
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(loader->GetResourceItemAsObject("UI/PeopleIcons/person7").As<engine::Sprite>()->name,
              "UI/PeopleIcons/person7");
    // An asset of another kind is there, but not as a picture.
    EXPECT_EQ(loader->GetResourceItemAsObject("Localization").As<engine::Sprite>(), nullptr);
    EXPECT_EQ(loader->GetResourceItemAsObject("Localization").As<engine::TextAsset>()->text,
              "<x/>");
}

TEST(ResourceUnorderedItemTest, FirstOfTwoSameNamedSiblingsAlwaysWins) {
    ResourceUnorderedItem root("Resources", {});
    ResourceUnorderedItem first("Icons", {});
    // No asset is registered at this path: the lookup needs a set reference, not a loadable asset.
    first.resourceList.emplace_back("a", AssetReference("Icons/a", typeid(int)));
    ResourceUnorderedItem second("ICONS", {});
    second.resourceList.emplace_back("b", AssetReference("Icons/b", typeid(int)));
    root.resourceList = {first, second};

    EXPECT_EQ(root.GetItem("icons/a").responseType, Response::Ok);
    // Not retried in the second "icons" after the first one fails.
    const ItemResponse miss = root.GetItem("icons/b");
    // The search settles on "Icons" and reports b missing there, although "ICONS" holds it.
    EXPECT_EQ(miss.responseType, Response::WrongItemname);
    EXPECT_EQ(miss.errMsg, "WrongResourceName: b");
}

TEST_F(ResourceManagerTest, FirstLoaderIsTheInstanceAndInitializesInItsFirstFrame) {
    EXPECT_EQ(ResourceManager::instance.get(), loader);
    // Initialized is set by the routine that Start launches, so it is still false right after
    // creation.
    EXPECT_FALSE(loader->Initialized);
    auto* second = engine::GameObject::Create("More")->AddComponent<ResourceManager>();
    EXPECT_EQ(ResourceManager::instance.get(), loader);
    Frames(1);
    EXPECT_TRUE(loader->Initialized);
    EXPECT_TRUE(second->Initialized);
    // The second loader built its own tree in Awake, so it answers without being the instance.
    EXPECT_EQ(second->GetResource("UI/PeopleIcons/person7").responseType, Response::Ok);

    // Once the first is gone, the next loader takes its place.
    engine::Destroy(loader->gameObject());
    Frames(1);
    // The static reference reads as null once its loader is destroyed, which lets the next Awake
    // claim it.
    EXPECT_EQ(ResourceManager::instance.get(), nullptr);
    auto* third = engine::GameObject::Create("Next")->AddComponent<ResourceManager>();
    EXPECT_EQ(ResourceManager::instance.get(), third);
}

TEST(ResourceManagerTreeTest, MirrorsTheRegistryFolders) {
    engine::AssetRegistry assets;
    assets.Register("UI/PeopleIcons/person1", std::make_shared<engine::Sprite>());
    assets.Register("UI/PeopleIcons/person2", std::make_shared<engine::Sprite>());
    // Registered last but expected first, because children follow the registry's sorted listing
    // and "Room_1" precedes "UI".
    assets.Register("Room_1/Bld_1_01", std::make_shared<int>(1));
    const ResourceUnorderedItem root = ResourceManager::BuildTree(assets);
    EXPECT_EQ(root.resourceName, "Resources");
    ASSERT_EQ(root.resourceList.size(), 2u);
    EXPECT_EQ(root.resourceList[0].resourceName, "Room_1");
    EXPECT_EQ(root.resourceList[1].resourceName, "UI");
    const ResourceUnorderedItem& people = root.resourceList[1].resourceList.at(0);
    EXPECT_EQ(people.resourceName, "PeopleIcons");
    // A folder entry is created on the way to its assets and gets no reference of its own.
    EXPECT_FALSE(people.rObject);
    ASSERT_EQ(people.resourceList.size(), 2u);
    EXPECT_EQ(people.resourceList[1].rObject.path(), "UI/PeopleIcons/person2");
}

}  // namespace
}  // namespace game
