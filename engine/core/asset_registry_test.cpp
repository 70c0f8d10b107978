#include "engine/core/asset_registry.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Picture {
    int id = 0;
};

TEST(AssetRegistryTest, UntypedLookupKnowsTheTypeAndLoadsOnFirstUse) {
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
    EXPECT_EQ(registry.TypeAt("UI/PeopleIcons"), std::nullopt);

    auto any = registry.FindAny("Localization");
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(static_cast<TextAsset*>(any.get())->text, "<xml/>");
    EXPECT_EQ(registry.FindAny("Localization"), any);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(static_cast<Picture*>(registry.FindAny("UI/PeopleIcons/person7").get())->id, 7);
    EXPECT_EQ(registry.FindAny("UI/PeopleIcons/person8"), nullptr);
}

}  // namespace
}  // namespace engine
