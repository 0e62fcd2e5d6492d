/*
 * Checks how SHGetSpecialFolderPathA finds, and on request makes, the user's documents folder from
 * HOME, XDG_CONFIG_HOME and the user-dirs.dirs file. The fixture redirects both variables into a
 * temporary folder, and the tests write configuration files there before asking through Documents.
 * The environment belongs to the whole process, so the old values are saved before the change and
 * restored in TearDown. The last test also follows the result into MapClientPath, which accepts
 * paths below the folder once the lookup has answered.
 */
#include "platform/win32/ShlObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/ClientPath.h"
#include "platform/system/PlatformFile.h"
#include "testkit/TempFolder.h"

namespace {

// Points HOME and XDG_CONFIG_HOME into a folder of the test's own and puts them back after.
class ShellFolderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.IsValid());
        Keep("HOME", m_home);
        Keep("XDG_CONFIG_HOME", m_config);
        setenv("HOME", m_folder.PathOf("home").c_str(), 1);
        // With the variable unset the lookup falls back to $HOME/.config, which is where most
        // tests put their user-dirs.dirs.
        unsetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(m_folder.MakeFolder("home"));
    }

    void TearDown() override {
        Restore("HOME", m_home);
        Restore("XDG_CONFIG_HOME", m_config);
    }

    // Documents
    //   What the lookup answers (fCreate as given); nullopt for FALSE.
    static std::optional<std::string> Documents(BOOL create) {
        char path[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, create)) {
            return std::nullopt;
        }
        return std::string(path);
    }

    TempFolder m_folder;

private:
    static void Keep(const char* name, std::optional<std::string>& value) {
        // The text is copied at once because a later setenv may invalidate the pointer getenv
        // returned. An unset variable is kept as nullopt, distinct from one set to an empty
        // string.
        const char* now = std::getenv(name);
        value = now != nullptr ? std::optional<std::string>(now) : std::nullopt;
    }

    static void Restore(const char* name, const std::optional<std::string>& value) {
        // A variable that was unset before must be removed again; setting it to "" would leave it
        // present but empty.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> m_home;
    std::optional<std::string> m_config;
};

} // namespace

TEST_F(ShellFolderTest, DocumentsAreTheXdgDocumentsDirectory) {
    struct Case {
        const char* Name;
        const char* Dirs; // the user-dirs.dirs file; null for none
        std::string Expected;
    };
    const std::string home = m_folder.PathOf("home");
    // Quotes inside the value are unescaped, so My \"Papers\" names the folder My "Papers". A
    // commented line, a value without quotes and a variable that merely starts with HOME, as
    // HOMELESS does, all fall back to $HOME/Documents.
    const Case cases[] = {
        {"no file", nullptr, home + "/Documents"},
        {"under home",
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         home + "/Dokumente"},
        {"absolute", "  XDG_DOCUMENTS_DIR=\"/ABSOLUTE/\"\n", std::string()},
        {"escaped", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n", home + "/My \"Papers\""},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n", home + "/Documents"},
        {"unquoted", "XDG_DOCUMENTS_DIR=$HOME/Bare\n", home + "/Documents"},
        {"other variable", "XDG_DOCUMENTS_DIR=\"$HOMELESS/x\"\n", home + "/Documents"},
    };
    const std::string absolute = m_folder.PathOf("elsewhere/docs");
    for (const Case& c : cases) {
        // Removes the previous case's user-dirs.dirs, so each case sees its own file or none.
        std::filesystem::remove_all(m_folder.PathOf("home/.config"));
        std::string expected = c.Expected;
        if (c.Dirs != nullptr) {
            std::string dirs = c.Dirs;
            // /ABSOLUTE/ is a marker of 10 characters, both slashes included, swapped for the real
            // temporary path. The file then names ".../elsewhere/docs/" while the expected answer
            // has no trailing slash, so the lookup must drop it.
            const std::size_t at = dirs.find("/ABSOLUTE/");
            if (at != std::string::npos) {
                dirs.replace(at, 10, absolute + "/");
                expected = absolute;
            }
            ASSERT_TRUE(m_folder.WriteFile("home/.config/user-dirs.dirs", dirs));
        }
        // A refused lookup shows up as the text "FALSE" in the mismatch instead of reading an
        // empty optional.
        EXPECT_EQ(Documents(TRUE).value_or("FALSE"), expected) << c.Name;
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << c.Name << ": made";
    }
}

TEST_F(ShellFolderTest, TheConfigFolderComesFromXdgConfigHome) {
    // Both places get a file with a different folder name, so the answer tells which one was read.
    // $HOME inside the value still expands to the home folder, not to the configuration folder.
    ASSERT_TRUE(
        m_folder.WriteFile("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
    ASSERT_TRUE(
        m_folder.WriteFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Ignored\"\n"));
    setenv("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str(), 1);
    EXPECT_EQ(Documents(TRUE).value_or("FALSE"), m_folder.PathOf("home/Papers"));
}

TEST_F(ShellFolderTest, AMissingFolderIsMadeOnlyWhenAskedTo) {
    // Without the create flag a missing folder is an error, and the failed lookup must leave
    // nothing on disk. Once TRUE has made the folder, FALSE answers with its path as well.
    EXPECT_FALSE(Documents(FALSE)) << "no Documents folder yet";
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("home/Documents")));
    EXPECT_TRUE(Documents(TRUE));
    EXPECT_EQ(Documents(FALSE).value_or("FALSE"), m_folder.PathOf("home/Documents"));

    char path[MAX_PATH] = {};
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, 0x001A, TRUE)) << "only the documents";
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, nullptr, CSIDL_PERSONAL, TRUE));
    // A plain file already has the configured name, so no folder can be made there even with the
    // create flag.
    ASSERT_TRUE(m_folder.WriteFile("home/Blocked", "a file, not a folder"));
    ASSERT_TRUE(
        m_folder.WriteFile("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Blocked\"\n"));
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE));
    // The name alone has 300 characters, more than the MAX_PATH (260) buffer can take, so the
    // lookup must fail rather than cut the path.
    const std::string tooLong = "XDG_DOCUMENTS_DIR=\"$HOME/" + std::string(300, 'x') + "\"\n";
    ASSERT_TRUE(m_folder.WriteFile("home/.config/user-dirs.dirs", tooLong));
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, CSIDL_PERSONAL, TRUE));
}

TEST_F(ShellFolderTest, TheClientsFileCallsAcceptTheFolder) {
    // A home outside every client root: only the lookup makes its documents reachable.
    TempFolder other;
    ASSERT_TRUE(other.IsValid());
    const std::string home = other.PathOf("home");
    ASSERT_TRUE(other.MakeFolder("home"));
    setenv("HOME", home.c_str(), 1);
    RemoveClientRoot(other.Path().c_str());
    std::string mapped;
    // Mixes both separators as a client would; mapping has to turn the backslashes into slashes.
    // The test creates neither Shots nor a.jpg, so the mapping must not depend on the file
    // existing.
    const std::string file = home + "/Documents\\Shots\\a.jpg";
    EXPECT_FALSE(MapClientPath(file.c_str(), mapped)) << "not a root yet";
    ASSERT_TRUE(Documents(TRUE));
    ASSERT_TRUE(MapClientPath(file.c_str(), mapped));
    EXPECT_EQ(mapped, home + "/Documents/Shots/a.jpg");
    AddClientRoot(other.Path().c_str()); // given back for the folder's own clean-up
}
