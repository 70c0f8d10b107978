/*
 * Saves records through GameData, reads back the stored text, and checks three things: values
 * survive the trip, the bytes keep a fixed layout, and text that cannot be read is set aside
 * rather than lost. FullRecord fills the store through the setters, after which a test inspects
 * the text as raw BSON or as a parsed document. The damage tests alter a good record, put it back
 * in the store and pass the text to ExpectFreshStartKeeping, which loads, restarts and saves over
 * it. That helper counts log lines and kept copies, so its callers clear the backend before each
 * case.
 */
#include "game/state/game_progress_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "game/state/game_data.h"
#include "tests/support/progress_test_support.h"

namespace game {
namespace {

using Document = nlohmann::ordered_json;

// One BSON element as it sits in the bytes: its type tag, its name and, for a document or an
// array, its own elements. The library's reader hides the int32/int64 difference; this does not.
struct Element {
    uint8_t type = 0;
    std::string name;
    std::vector<Element> children;
    // Compares the children too, and theirs in turn, so one comparison of two element lists covers
    // the whole tree, order included.
    friend bool operator==(const Element&, const Element&) = default;
};

// Copies the bytes instead of casting the pointer because a BSON length can start at an odd
// offset. Four bytes must remain from `at` on.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);  // BSON is little-endian, like this machine
    return value;
}

// Reads the document that starts at `at` and leaves `at` just past its terminator. Nested calls
// share the same position, so the outer loop resumes where the inner document stopped.
std::vector<Element> WalkDocument(const std::vector<uint8_t>& bytes, size_t& at) {
    // The length counts its own four bytes and the terminator, so the end is worked out before
    // `at` moves. An empty document is 05 00 00 00 00: started at 0 it ends at 5.
    const size_t end = at + static_cast<size_t>(Int32At(bytes, at));
    at += 4;
    std::vector<Element> elements;
    // A zero where a type tag would stand closes the document. at() throws if the bytes run out
    // first.
    while (bytes.at(at) != 0) {
        Element element;
        element.type = bytes[at++];
        while (bytes.at(at) != 0) {
            element.name += static_cast<char>(bytes[at++]);
        }
        // Steps over the NUL that ends the name, so `at` is on the first byte of the value.
        ++at;
        switch (element.type) {
            case 0x01:  // double
            case 0x12:  // int64
                at += 8;
                break;
            case 0x02:  // string: length, bytes, NUL
                // The stored length includes the NUL: "1_1" has length 4 and takes 8 bytes with
                // the length itself.
                at += 4 + static_cast<size_t>(Int32At(bytes, at));
                break;
            case 0x03:  // document
            case 0x04:  // array
                // An array is laid out as a document whose names are "0", "1" and so on, so the
                // same walk reads both.
                element.children = WalkDocument(bytes, at);
                break;
            case 0x08:  // bool
                at += 1;
                break;
            case 0x10:  // int32
                at += 4;
                break;
            case 0x0A:  // null
                break;
            default:
                // The size of an unlisted type is not known here, so the next element cannot be
                // found and the walk has to stop.
                ADD_FAILURE() << "unexpected BSON type " << int(element.type);
                return elements;
        }
        elements.push_back(std::move(element));
    }
    ++at;
    // Compares the declared length with where the elements really ended, at each level of nesting.
    EXPECT_EQ(at, end);
    return elements;
}

// An element without children, which is what every scalar and string comes out as from
// WalkDocument.
Element Leaf(uint8_t type, const char* name) {
    return {type, name, {}};
}

class GameProgressSaverTest : public testing::ProgressTest {
protected:
    // A record with something in every member, the awkward values included.
    std::unique_ptr<GameData> FullRecord() {
        auto data = GameData::ResetGameData();
        // Opened out of numeric order on purpose: district 1 is open from the start, so the list
        // must read 1, 3, 2. The buildings below are likewise sold as 1_2, then 1_1.
        data->OpenDistrict(3);
        data->OpenDistrict(2);
        data->AddProfitToList("1_1", 140);
        data->AddProfitToList("1_2", -35);
        data->SetSoldBuilding("1_2");
        data->SetSoldBuilding("1_1");
        data->SetGameSettings(false, true);
        data->SetGameRated(5);
        data->SetTermsAccepted();
        // These two are assigned directly, so a setter has to run after them for the stored record
        // to carry them; SetMoney comes last.
        data->currentDistrictNum = 3;
        data->currentBuildingName = "";
        data->SetMoney(-7);
        return data;
    }

    // `text` under "data" reads as none, is kept under a second entry, and the game starts
    // afresh without ever losing the copy.
    void ExpectFreshStartKeeping(const std::string& text) {
        // Drops what earlier steps logged, so the counts below belong to this one load.
        logged.clear();
        EXPECT_FALSE(GameProgressSaver::Load().has_value());
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(CountLogged(engine::LogType::Info, "Game Data Loaded"), 1);
        // ASSERT leaves only this helper, not the test that called it, so a caller's loop still
        // goes on to its next case.
        ASSERT_EQ(KeptTexts(), std::vector<std::string>{text});

        Restart();  // kept on storage already
        const auto data = GameData::LoadGameData();
        EXPECT_EQ(data->money(), 200);
        EXPECT_FALSE(data->termsOfUseAccepted);
        EXPECT_EQ(KeptTexts(), std::vector<std::string>{text});
        // Saves over the fresh record, which must leave the kept copy as it was; the 300 read at
        // the end shows that the new progress is stored beside it.
        data->SetMoney(300);
        Restart();
        EXPECT_EQ(KeptTexts(), std::vector<std::string>{text});
        EXPECT_EQ(GameData::LoadGameData()->money(), 300);
    }

    // Matches on the prefix because the rest of the key varies. The order is that of the backend's
    // keys, so a test that expects two texts sorts them first.
    std::vector<std::string> KeptTexts() {
        std::vector<std::string> kept;
        for (const auto& [key, value] : backend->stored) {
            if (key.starts_with(GameProgressSaver::kUnreadablePrefix)) {
                kept.push_back(value);
            }
        }
        return kept;
    }
};

// A missing entry is not an unreadable one: Load gives none, but logs no error and writes no kept
// copy.
TEST_F(GameProgressSaverTest, FirstStartFindsNothingAndLogsNothing) {
    EXPECT_FALSE(GameProgressSaver::Load().has_value());
    EXPECT_TRUE(logged.empty());
    EXPECT_TRUE(backend->stored.empty());
}

TEST_F(GameProgressSaverTest, ARecordComesBackMemberByMember) {
    struct Case {
        const char* name;
        double lastShowedOffer;
        std::string buildingName;
    };
    // Adding a third gives a time whose low bits are all in use, so rounding on the way would
    // show. The last name holds a two-byte UTF-8 character.
    const Case cases[] = {
        {"new player's time", -300.0, ""},
        {"a real time", 1766455200.0 + 1.0 / 3.0, "12_6"},
        {"the smallest step", 4.9406564584124654e-324, "1_1"},
        {"negative zero", -0.0, std::string("2_\xc3\xa9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = FullRecord();
        data->currentBuildingName = c.buildingName;
        data->SetLastShowedOffer(c.lastShowedOffer);
        const GameDataSaveItem saved = GameData::MapFromGameData(*data);

        Restart();
        const auto loaded = GameProgressSaver::Load();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->termsOfUseAccepted, saved.termsOfUseAccepted);
        // Order of sale, not of name: a sorted list would give 1_1 first.
        EXPECT_EQ(loaded->cleanHouses, (std::vector<std::string>{"1_2", "1_1"}));
        EXPECT_EQ(loaded->openedDistricts, (std::vector<std::string>{"1", "3", "2"}));
        EXPECT_EQ(loaded->profitSoldHouses,
                  (std::map<std::string, int>{{"1_1", 140}, {"1_2", -35}}));
        EXPECT_EQ(loaded->currentDistrictNum, 3);
        EXPECT_EQ(loaded->currentBuildingName, c.buildingName);
        EXPECT_EQ(loaded->money, -7);
        // Compares bits because == holds -0.0 and 0.0 to be equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(loaded->lastShowedOffer),
                  std::bit_cast<uint64_t>(c.lastShowedOffer));
        EXPECT_EQ(loaded->isGameRated, 5);
        EXPECT_EQ(*loaded->gameSettings, (GameSettings{false, true, false}));
    }
}

TEST_F(GameProgressSaverTest, TheStoredTextIsBase64OfTheDocumentedBson) {
    auto data = FullRecord();
    const std::string text = StoredText();
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    const std::vector<uint8_t> bytes = *Base64::Decode(text);
    size_t at = 0;
    const std::vector<Element> elements = WalkDocument(bytes, at);
    // Nothing may follow the outer document.
    EXPECT_EQ(at, bytes.size());

    // Pins names, types and order together. A count stored as int64 (0x12) instead of int32 (0x10)
    // fails here, though the parsed document would look the same.
    const std::vector<Element> expected = {
        Leaf(0x02, "$type"),
        Leaf(0x08, "termsOfUseAccepted"),
        {0x04, "cleanHouses", {Leaf(0x02, "0"), Leaf(0x02, "1")}},
        {0x04, "openedDistricts", {Leaf(0x02, "0"), Leaf(0x02, "1"), Leaf(0x02, "2")}},
        {0x03, "profitSoldHouses", {Leaf(0x10, "1_1"), Leaf(0x10, "1_2")}},
        Leaf(0x10, "currentDistrictNum"),
        Leaf(0x02, "currentBuildingName"),
        Leaf(0x10, "money"),
        Leaf(0x01, "lastShowedOffer"),
        Leaf(0x10, "isGameRated"),
        {0x03,
         "gameSettings",
         {Leaf(0x02, "$type"), Leaf(0x08, "vibrate"), Leaf(0x08, "audio"), Leaf(0x08, "adDisabled"),
          Leaf(0x08, "leftHanded"), Leaf(0x08, "colorSafeBar"), Leaf(0x08, "reducedMotion"),
          Leaf(0x08, "largerText"), Leaf(0x10, "hapticsStrength")}},
    };
    EXPECT_EQ(elements, expected);
    // The walk skips over values, so a few are checked through the parsed document.
    const Document document = StoredDocument();
    EXPECT_EQ(document["$type"], "GameDataSaveItem");
    EXPECT_EQ(document["gameSettings"]["$type"], "GameSettings");
    EXPECT_EQ(document["lastShowedOffer"], -300.0);
    EXPECT_EQ(document["money"], -7);
}

TEST_F(GameProgressSaverTest, EqualRecordsGiveEqualText) {
    FullRecord();
    const std::string first = StoredText();
    // Load followed by Save must reproduce the text exactly, so nothing is reordered or dropped in
    // between.
    const auto loaded = GameData::LoadGameData();
    GameProgressSaver::Save(GameData::MapFromGameData(*loaded));
    EXPECT_EQ(StoredText(), first);
    // Building the record a second time gives the same text, so neither the time of saving nor a
    // counter can be part of it.
    FullRecord();
    EXPECT_EQ(StoredText(), first);
}

TEST_F(GameProgressSaverTest, AnEmptyRecordComesBackTheSame) {
    GameData::ResetGameData()->SetMoney(200);
    Restart();
    const auto loaded = GameData::LoadGameData();
    const GameDataSaveItem item = GameData::MapFromGameData(*loaded);
    EXPECT_TRUE(item.cleanHouses.empty());
    EXPECT_EQ(item.openedDistricts, std::vector<std::string>{"1"});
    EXPECT_TRUE(item.profitSoldHouses.empty());
    // With no entries the map must still be written as an empty document, not as null or an array.
    EXPECT_TRUE(StoredDocument()["profitSoldHouses"].is_object());
}

TEST_F(GameProgressSaverTest, ARecordWithoutSettingsReadsBackWithDefaults) {
    FullRecord();
    Document withoutMember = StoredDocument();
    withoutMember.erase("gameSettings");
    Document withNull = StoredDocument();
    withNull["gameSettings"] = nullptr;
    // A missing member and an explicit null are treated alike. FullRecord turned vibration off, so
    // the true expected below can only be the default.
    for (const Document& document : {withoutMember, withNull}) {
        StoreDocument(document);
        const auto loaded = GameData::LoadGameData();
        EXPECT_EQ(*loaded->gameSettings, (GameSettings{true, true, false}));
        EXPECT_EQ(loaded->money(), -7);
        EXPECT_EQ(loaded->gameRated(), 5);
    }
    EXPECT_TRUE(KeptTexts().empty());
}

TEST_F(GameProgressSaverTest, TheSecondPagesSettingsComeBackAndOlderRecordsReadTheirDefaults) {
    auto data = FullRecord();
    GameSettings chosen = data->currentSettings();
    chosen.leftHanded = true;
    chosen.colorSafeBar = true;
    chosen.reducedMotion = true;
    chosen.largerText = true;
    chosen.SetHapticsLevel(GameSettings::kHapticsLight);
    data->SetGameSettings(chosen);
    Restart();
    EXPECT_EQ(GameData::LoadGameData()->currentSettings(), chosen);

    // A record from before each member: the others keep what was stored.
    const Document stored = StoredDocument();
    struct Case {
        const char* member;
        // A pointer to member lets one loop reset whichever flag the case names.
        bool GameSettings::*flag;  // nullptr: the haptics strength
    };
    const Case cases[] = {
        {"leftHanded", &GameSettings::leftHanded},
        {"colorSafeBar", &GameSettings::colorSafeBar},
        {"reducedMotion", &GameSettings::reducedMotion},
        {"largerText", &GameSettings::largerText},
        {"hapticsStrength", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Starts again from the complete record, so exactly one member is missing in each case.
        // Without "leftHanded", for example, leftHanded reads false and the other four stay as
        // chosen.
        Document older = stored;
        older["gameSettings"].erase(c.member);
        StoreDocument(older);
        GameSettings expected = chosen;
        if (c.flag) {
            expected.*(c.flag) = false;
        } else {
            expected.hapticsStrength = GameSettings::kHapticsNormal;
        }
        EXPECT_EQ(GameData::LoadGameData()->currentSettings(), expected);
    }
    // Filling in a default does not count as a failed read, so no copy is set aside.
    EXPECT_TRUE(KeptTexts().empty());
}

// A system that asks for less motion (the browser's prefers-reduced-motion) gives reduced motion
// to a fresh player and to a record from before the option; a stored choice stands.
TEST_F(GameProgressSaverTest, TheSystemsReducedMotionIsTheDefaultButNotAStoredChoice) {
    // Set before any record is made, because a new record takes its default from this value.
    engine.application.prefersReducedMotion = true;
    EXPECT_TRUE(GameData::ResetGameData()->currentSettings().reducedMotion);
    auto data = FullRecord();
    GameSettings chosen = data->currentSettings();
    chosen.reducedMotion = false;
    data->SetGameSettings(chosen);
    Restart();
    EXPECT_FALSE(GameData::LoadGameData()->currentSettings().reducedMotion);

    // Tries both older shapes: settings that lack the one member, then a record with no settings
    // at all.
    Document older = StoredDocument();
    older["gameSettings"].erase("reducedMotion");
    StoreDocument(older);
    EXPECT_TRUE(GameData::LoadGameData()->currentSettings().reducedMotion);
    older.erase("gameSettings");
    StoreDocument(older);
    EXPECT_TRUE(GameData::LoadGameData()->currentSettings().reducedMotion);
}

// Only the two classes are built from stored bytes, and only with the member types the game
// writes; anything else is none, and its text is kept.
TEST_F(GameProgressSaverTest, AnyOtherDocumentStartsAFreshRecordAndIsKept) {
    FullRecord();
    const Document good = StoredDocument();
    struct Case {
        const char* name;
        std::function<void(Document&)> edit;
    };
    // Each edit leaves a document that still encodes, so the refusal comes from checking classes
    // and types. 1 << 40 needs an int64, and -300 without a decimal point is written as an integer
    // where a double belongs.
    const Case cases[] = {
        {"another class", [](Document& d) { d["$type"] = "SomethingElse"; }},
        {"no class", [](Document& d) { d.erase("$type"); }},
        {"settings of another class", [](Document& d) { d["gameSettings"]["$type"] = "Other"; }},
        {"settings as a flag", [](Document& d) { d["gameSettings"] = true; }},
        {"a later setting as text", [](Document& d) { d["gameSettings"]["leftHanded"] = "yes"; }},
        {"the strength as a flag",
         [](Document& d) { d["gameSettings"]["hapticsStrength"] = true; }},
        {"money as text", [](Document& d) { d["money"] = "200"; }},
        {"money beyond 32 bits", [](Document& d) { d["money"] = int64_t{1} << 40; }},
        {"time as an integer", [](Document& d) { d["lastShowedOffer"] = -300; }},
        {"a member missing", [](Document& d) { d.erase("openedDistricts"); }},
        {"a list of numbers",
         [](Document& d) {
             // The braces make an array of two integers, where the list must hold strings.
             d["cleanHouses"] = {1, 2};
         }},
        {"a profit as text", [](Document& d) { d["profitSoldHouses"]["1_1"] = "140"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its kept copy here, and the helper expects exactly one.
        backend->stored.clear();
        Document document = good;
        c.edit(document);
        StoreDocument(document);
        ExpectFreshStartKeeping(StoredText());
    }
}

TEST_F(GameProgressSaverTest, TextThatCannotBeReadStartsAFreshRecordAndIsKept) {
    FullRecord();
    const std::vector<uint8_t> bytes = *Base64::Decode(StoredText());
    std::vector<std::string> texts = {
        "not Base64 at all!",
        StoredText().substr(0, StoredText().size() - 1),  // cut Base64
        StoredText() + "\n",
        "",
    };
    // The cuts fall inside the length, right after it, in the middle, and just before the final
    // terminator.
    for (size_t cut : {size_t{1}, size_t{4}, bytes.size() / 2, bytes.size() - 1}) {
        texts.push_back(Base64::Encode(
            {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)}));  // cut BSON
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    texts.push_back(Base64::Encode(longer));  // bytes after the document
    std::vector<uint8_t> wrongLength = bytes;
    // The first byte is the low byte of the document's length. Should the sum wrap, as 250 + 9
    // gives 3, the length is still wrong.
    wrongLength[0] = static_cast<uint8_t>(wrongLength[0] + 9);
    texts.push_back(Base64::Encode(wrongLength));

    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        backend->stored.clear();
        StoreText(text);
        ExpectFreshStartKeeping(text);
    }
}

// Overwrites four existing bytes, low byte first, and never grows the vector: 5 becomes 05 00 00
// 00. The value is unsigned so that a bit pattern such as 0xfffffff0 can be passed as it is.
void PutInt32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// `levels` documents each holding the next under the name "a", built without recursion.
std::vector<uint8_t> NestedDocuments(size_t levels) {
    // Each level: length (4), type 0x03, "a\0", the inner document, terminator.
    std::vector<uint8_t> bytes(levels * 7 + 5, 0);
    for (size_t level = 0; level < levels; ++level) {
        const size_t at = level * 7;
        PutInt32(bytes, at, static_cast<uint32_t>(bytes.size() - 2 * at));
        bytes[at + 4] = 0x03;
        bytes[at + 5] = 'a';
    }
    PutInt32(bytes, levels * 7, 5);
    return bytes;
}

// Records made to hurt the reader: nested without end, or with inner lengths that point outside
// the document that holds them. Each is refused before it is decoded, kept, and the game starts.
TEST_F(GameProgressSaverTest, HostileDocumentsAreRefusedBeforeTheyAreDecoded) {
    FullRecord();
    const std::vector<uint8_t> good = *Base64::Decode(StoredText());
    // Offsets of the first inner document and string in the record the game writes.
    auto find = [&](const std::string& name) {
        const auto at = std::search(good.begin(), good.end(), name.begin(), name.end());
        // Goes past the name and its NUL to the value, which for a string, array or document
        // begins with its length. The name's first occurrence in the bytes must be the element
        // itself.
        return static_cast<size_t>(at - good.begin()) + name.size() + 1;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"25,000 nested documents", NestedDocuments(25000)},
        {"33 nested documents", NestedDocuments(33)},
    };
    // Overwrites one length in a copy of the good record, so each case differs from it in a single
    // field.
    auto damaged = [&](const char* name, size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        PutInt32(bytes, at, value);
        cases.push_back({name, std::move(bytes)});
    };
    damaged("an array longer than the record", find("cleanHouses"), 0x7fffffff);
    // 5 is the length of an empty array, but this one holds two strings.
    damaged("an array shorter than its elements", find("cleanHouses"), 5);
    // Read as a signed number this is -16.
    damaged("a document of negative length", find("profitSoldHouses"), 0xfffffff0);
    damaged("a string longer than the record", find("currentBuildingName"), 0x7fffffff);
    // The length counts the NUL, so even an empty string has length 1.
    damaged("a string of length zero", find("currentBuildingName"), 0);
    std::vector<uint8_t> unknownType = good;
    // From the value back to the type tag is 7 bytes: the NUL, the five letters of "money" and the
    // tag itself.
    unknownType[find("money") - 7] = 0x13;  // decimal128 in place of the int32 before "money"
    cases.push_back({"a kind of value the game never writes", unknownType});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Base64::Encode(c.bytes);
        // Tried directly first, then through the store, where the text must also be kept.
        EXPECT_FALSE(GameProgressSaver::Deserialize(text).has_value());
        backend->stored.clear();
        StoreText(text);
        ExpectFreshStartKeeping(text);
    }
    // The unedited bytes still decode, so the damaged copies were refused for their edits and not
    // for the trip through Base64.
    EXPECT_TRUE(GameProgressSaver::Deserialize(Base64::Encode(good)).has_value());
}

TEST_F(GameProgressSaverTest, TheSameUnreadableTextIsKeptOnceAndAnotherBeside) {
    // Four valid Base64 characters, but they decode to three bytes, fewer than a BSON length
    // needs.
    StoreText("torn");
    GameData::LoadGameData();
    Restart();
    GameData::LoadGameData();  // the entry screen and the game scene both load
    EXPECT_EQ(KeptTexts(), std::vector<std::string>{"torn"});

    // Replaces only the main entry, so the copy of "torn" is still there when the second text is
    // set aside.
    backend->stored[GameProgressSaver::kKey] = "torn differently";
    Restart();
    GameData::LoadGameData();
    std::vector<std::string> kept = KeptTexts();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"torn", "torn differently"}));
    for (const auto& [key, value] : backend->stored) {
        // The time stamp after the prefix is 20 characters long; a longer key is allowed because a
        // second copy within the same second needs a suffix.
        if (key.starts_with(GameProgressSaver::kUnreadablePrefix)) {
            // data.unreadable.2026-12-23T02:15:07Z, perhaps with -2 after it
            EXPECT_GE(key.size(), std::strlen(GameProgressSaver::kUnreadablePrefix) + 20) << key;
        }
    }
}

}  // namespace
}  // namespace game
