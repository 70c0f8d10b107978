/*
 * Checks the registry through the fixture's engine and, for the untyped calls, on a registry of
 * its own. Small structs stand for assets, and the number in each tells which object came back.
 * Loaders add to a counter captured by reference, which shows when a load happened and that a
 * stored result was used again. The folder test writes real files and reads them back through the
 * mounted paths.
 */
#include "engine/core/asset_registry.h"

#include <fstream>

#include <gmock/gmock.h>

#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Clip {
    int samples = 0;
};

class AssetRegistryTest : public testing::EngineTest {};

TEST_F(AssetRegistryTest, FindsByPathAndTypeAndListsFolders) {
    AssetRegistry& assets = engine.assets;
    assets.Register("UI/PeopleIcons/person1", std::make_shared<Clip>(Clip{1}));
    assets.Register("UI/PeopleIcons/person2", std::make_shared<Clip>(Clip{2}));
    assets.Register("UI/BuildingsIcons/bi1_1", std::make_shared<Clip>(Clip{3}));
    // Begins with the same letters as the "UI" folder but lies outside it, so neither listing
    // below may show it.
    assets.Register("UIx/other", std::make_shared<Clip>(Clip{4}));

    EXPECT_EQ(Assets::Find<Clip>("UI/PeopleIcons/person2")->samples, 2);
    EXPECT_EQ(Assets::Find<TextAsset>("UI/PeopleIcons/person2"), nullptr);  // wrong type
    EXPECT_EQ(Assets::Find<Clip>("UI/PeopleIcons/person3"), nullptr);
    EXPECT_THAT(assets.List("UI/PeopleIcons"),
                ElementsAre("UI/PeopleIcons/person1", "UI/PeopleIcons/person2"));
    // Registered after the people icons but listed before them: the order is that of the paths.
    EXPECT_THAT(assets.List("UI/"), ElementsAre("UI/BuildingsIcons/bi1_1", "UI/PeopleIcons/person1",
                                                "UI/PeopleIcons/person2"));
}

TEST_F(AssetRegistryTest, LoaderRunsOnFirstUseOnly) {
    int loads = 0;
    engine.assets.RegisterLoader<Clip>("Sounds/click", [&] {
        ++loads;
        return std::make_shared<Clip>(Clip{9});
    });
    // Registering alone must not run the loader.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(Assets::Find<Clip>("Sounds/click")->samples, 9);
    EXPECT_EQ(Assets::Find<Clip>("Sounds/click")->samples, 9);
    EXPECT_EQ(loads, 1);
}

TEST_F(AssetRegistryTest, ForgottenAssetIsMadeAgainAndHoldersKeepTheOld) {
    int loads = 0;
    engine.assets.RegisterLoader<Clip>("Sounds/click", [&] {
        ++loads;
        // The clip carries the number of its load, so 1 is the object made first and 2 the one
        // made after Forget.
        return std::make_shared<Clip>(Clip{loads});
    });
    engine.assets.Register("Sounds/bell", std::make_shared<Clip>(Clip{5}));
    EXPECT_FALSE(engine.assets.Forget("Sounds/click"));  // not made yet
    const std::shared_ptr<Clip> first = Assets::Find<Clip>("Sounds/click");
    EXPECT_TRUE(engine.assets.Forget("Sounds/click"));
    // The loader is still there but its asset is already gone, so there is nothing to let go of.
    EXPECT_FALSE(engine.assets.Forget("Sounds/click"));
    // The test's own pointer keeps the first clip alive after the registry dropped it.
    EXPECT_EQ(first->samples, 1);
    EXPECT_EQ(Assets::Find<Clip>("Sounds/click")->samples, 2);
    EXPECT_EQ(loads, 2);
    // Without a loader there is no way to make it again: it stays.
    EXPECT_FALSE(engine.assets.Forget("Sounds/bell"));
    EXPECT_EQ(Assets::Find<Clip>("Sounds/bell")->samples, 5);
    EXPECT_FALSE(engine.assets.Forget("Sounds/none"));
}

TEST_F(AssetRegistryTest, MountedFolderServesTextByPathWithoutExtension) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("sudsville-assets-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Texts");
    std::ofstream(folder / "Localization.xml") << "<root/>";
    std::ofstream(folder / "Texts" / "help.txt") << "wash";
    // Two files; the "Texts" directory itself is not counted.
    EXPECT_EQ(engine.assets.MountTextFolder(folder), 2);
    EXPECT_EQ(Assets::Find<TextAsset>("Localization")->text, "<root/>");
    EXPECT_EQ(Assets::Find<TextAsset>("Texts/help")->text, "wash");
    // The folder has to stay until here, since the files are read by the Find calls and not by the
    // mount.
    std::filesystem::remove_all(folder);
}

// A second asset type, so that the untyped calls are tried on more than one kind.
struct Picture {
    int id = 0;
};

TEST(AssetRegistryUntypedTest, KnowsTheTypeAndLoadsOnFirstUse) {
    AssetRegistry registry;
    registry.Register("UI/PeopleIcons/person7", std::make_shared<Picture>(Picture{7}));
    int loads = 0;
    registry.RegisterLoader<TextAsset>("Localization", [&loads] {
        ++loads;
        return std::make_shared<TextAsset>(TextAsset{"<xml/>"});
    });

    EXPECT_EQ(registry.TypeAt("UI/PeopleIcons/person7"), std::type_index(typeid(Picture)));
    EXPECT_EQ(registry.TypeAt("Localization"), std::type_index(typeid(TextAsset)));
    EXPECT_EQ(loads, 0);  // asking for the type loads nothing
    // A folder is just the front part of other paths and has no entry of its own.
    EXPECT_EQ(registry.TypeAt("UI/PeopleIcons"), std::nullopt);

    auto any = registry.FindAny("Localization");
    ASSERT_NE(any, nullptr);
    // The untyped pointer has to be cast to exactly the type that was registered, which TypeAt
    // tells.
    EXPECT_EQ(static_cast<TextAsset*>(any.get())->text, "<xml/>");
    // The same pointer again, as the first call stored what the loader made.
    EXPECT_EQ(registry.FindAny("Localization"), any);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(static_cast<Picture*>(registry.FindAny("UI/PeopleIcons/person7").get())->id, 7);
    EXPECT_EQ(registry.FindAny("UI/PeopleIcons/person8"), nullptr);
}

}  // namespace
}  // namespace engine
