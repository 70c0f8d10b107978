/*
 * Checks how the desktop finds the pictures folder, cleans a file stem and writes PNGs under free
 * names. The parsing and stem tests work on strings alone; the others share a fixture that builds
 * a scratch folder. Where a test depends on the environment, scope guards swap the variables, so
 * the nesting of those guards decides which setting PicturesFolder sees at each step. The last
 * test goes the whole way, from Share to a file read back with ReadPng.
 */
#include "engine/platform/picture_sharing.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with nullptr, unsets) an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, because setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty `old_` means the variable did not exist, so it is removed again rather than set to
    // an empty string.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PicturesFolderTest : public ::testing::Test {
protected:
    PicturesFolderTest()
        : dir_(fs::temp_directory_path() / ("sudsville-pictures-" + std::to_string(::getpid()))) {
        // The process id keeps test processes running side by side apart, but ids are reused, so
        // anything left under this name goes first.
        fs::remove_all(dir_);
        // WriteUserDirs needs .config to exist, since opening an ofstream makes no folders.
        fs::create_directories(dir_ / "home" / ".config");
    }

public:
    ~PicturesFolderTest() override { fs::remove_all(dir_); }

protected:
    fs::path home() const { return dir_ / "home"; }
    void WriteUserDirs(const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next PicturesFolder call.
        std::ofstream(home() / ".config" / "user-dirs.dirs") << text;
    }

    fs::path dir_;
};

TEST(PicturesDirFromUserDirsTest, ReadsTheLineThatSetsThePicturesFolder) {
    struct Case {
        const char* text = nullptr;
        std::optional<fs::path> found;
    };
    const fs::path home = "/home/ann";
    // Among the refused cases, `$HOMER/x` must not be read as $HOME followed by `R/x`, and
    // `"$HOME/open` has no closing quote.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", fs::path("/home/ann/Bilder")},
        {"# made by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "  XDG_PICTURES_DIR=\"$HOME/Images/Mes photos\"\n",
         fs::path("/home/ann/Images/Mes photos")},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", fs::path("/srv/pictures")},
        {"XDG_PICTURES_DIR=\"$HOME/Say \\\"cheese\\\"\"\n", fs::path("/home/ann/Say \"cheese\"")},
        // The last setting counts, as the shell that reads the file would have it.
        {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", fs::path("/home/ann/B")},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},  // switched off
        {"XDG_PICTURES_DIR=\"$HOMER/x\"\n", std::nullopt},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},    // relative
        {"XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},  // unquoted
        {"XDG_PICTURES_DIR=\"$HOME/open\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::PicturesDirFromUserDirs(c.text, home), c.found);
    }
}

TEST_F(PicturesFolderTest, TheEnvironmentComesFirstThenTheUserDirsFileThenPictures) {
    ScopedEnv homeEnv("HOME", home().c_str());
    // Unset, so that the lookup falls back to .config in the scratch home, whatever the machine
    // running the test has set.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
        EXPECT_EQ(engine::PicturesFolder(), home() / "Pictures");
        WriteUserDirs("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
        EXPECT_EQ(engine::PicturesFolder(), home() / "Fotos");
    }
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", (dir_ / "shots").c_str());
        EXPECT_EQ(engine::PicturesFolder(), dir_ / "shots");
    }
    {
        ScopedEnv relative("XDG_PICTURES_DIR", "shots");  // ignored: relative
        // The user-dirs file written in the first block is still there, so falling past the
        // relative path gives Fotos, not Pictures.
        EXPECT_EQ(engine::PicturesFolder(), home() / "Fotos");
    }
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
        fs::create_directories(dir_ / "config");
        std::ofstream(dir_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/elsewhere\"\n";
        ScopedEnv otherConfig("XDG_CONFIG_HOME", (dir_ / "config").c_str());
        // The scratch home's file still names Fotos, so this result shows that XDG_CONFIG_HOME
        // takes the place of ~/.config.
        EXPECT_EQ(engine::PicturesFolder(), fs::path("/elsewhere"));
    }
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    // Guards end in reverse order: this one puts back the scratch home, then `homeEnv` puts back
    // the real one.
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_TRUE(engine::PicturesFolder().empty());
}

TEST(SafeFileStemTest, KeepsLettersDigitsDashesAndUnderscoresOnly) {
    EXPECT_EQ(engine::SafeFileStem("sudsville-3_5-20261226-141502"),
              "sudsville-3_5-20261226-141502");
    // Replaced one for one, with runs not collapsed: the six characters of `../../` give six
    // dashes.
    EXPECT_EQ(engine::SafeFileStem("../../etc/passwd"), "------etc-passwd");
    EXPECT_EQ(engine::SafeFileStem("a b\nc.png"), "a-b-c-png");
    EXPECT_EQ(engine::SafeFileStem(""), "picture");
}

TEST_F(PicturesFolderTest, EachPictureGetsANameOfItsOwnAndNoHalfFileStays) {
    // Neither `deep` nor `Sudsville` exists yet, so the first write has to make both.
    const fs::path folder = dir_ / "deep" / "Sudsville";
    const std::vector<unsigned char> first{1, 2, 3};
    // A different length from `first`, so that the file size alone tells whether card.png was
    // overwritten.
    const std::vector<unsigned char> second{4, 5};
    std::string error;
    const auto a = engine::WriteUniquePng(folder, "card", first, error);
    const auto b = engine::WriteUniquePng(folder, "card", second, error);
    const auto c = engine::WriteUniquePng(folder, "card", second, error);
    ASSERT_TRUE(a && b && c) << error;
    EXPECT_EQ(*a, folder / "card.png");
    EXPECT_EQ(*b, folder / "card-2.png");
    EXPECT_EQ(*c, folder / "card-3.png");
    EXPECT_EQ(fs::file_size(*a), 3u);  // the first is not replaced
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 3);  // no hidden partial file left behind

    // A folder that cannot be made: the reason, and nothing written.
    std::ofstream(dir_ / "file") << "x";
    // A regular file stands where a parent folder is needed, which fails even for a user whom
    // permissions do not stop.
    EXPECT_FALSE(engine::WriteUniquePng(dir_ / "file" / "Sudsville", "card", first, error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

TEST_F(PicturesFolderTest, TheDesktopSavesAPngUnderSudsvilleInThePicturesFolder) {
    // The temporary path lives until the constructor returns, and setenv copies the text, so
    // nothing dangles.
    ScopedEnv pictures("XDG_PICTURES_DIR", (dir_ / "Bilder").c_str());
    engine::Image image;
    image.width = 3;
    image.height = 2;
    // Four bytes a pixel: 3 x 2 x 4 = 24 bytes.
    image.rgba.assign(size_t{3} * 2 * 4, 200);
    engine::PicturesFolderSharing desktop;
    // The space and the slash both become '-', so the slash makes no subfolder.
    const auto outcome = desktop.Share(image, "sudsville 1/1");
    ASSERT_TRUE(outcome.ok()) << outcome.error;
    EXPECT_TRUE(outcome.savedHere);
    EXPECT_EQ(fs::path(outcome.file), dir_ / "Bilder" / "Sudsville" / "sudsville-1-1.png");
    std::string error;
    const auto read = engine::ReadPng(outcome.file, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);

    // An image without pixels must give an error and leave no file; the folder itself exists from
    // the share above.
    const auto empty = desktop.Share(engine::Image{}, "empty");
    EXPECT_FALSE(empty.ok());
    EXPECT_FALSE(fs::exists(dir_ / "Bilder" / "Sudsville" / "empty.png"));
}

}  // namespace
