/*
 * Checks that the start-up wiring sets the hooks listed in HookProbes, clears them again, and
 * connects several of them to the right objects. One group of tests reads the project's sources as
 * text, to find hook setters that have no row here and installations outside the wiring's own
 * file. The other group installs the wiring and calls through it. HookProbes and NotWired join the
 * two: a setter found by the scan needs a row in one of them. Hooks are process-wide, so the
 * fixture uninstalls them after each test.
 */
#include "client/shell/app/ClientWiring.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/characters/CharEffectHooks.h"
#include "client/characters/CharGameHooks.h"
#include "client/characters/CharHudHooks.h"
#include "client/characters/CharQuestHooks.h"
#include "client/characters/CharSocialHooks.h"
#include "client/characters/CharSoundHooks.h"
#include "client/characters/CharWindowHooks.h"
#include "client/characters/CharWorldHooks.h"
#include "client/characters/InventoryWinHooks.h"
#include "client/characters/MainChar.h"
#include "client/characters/MainCharHooks.h"
#include "client/characters/SystemMessageHook.h"
#include "client/game/GameCursorHook.h"
#include "client/game/GameFrameWork.h"
#include "client/game/GameMainCharAnswers.h"
#include "client/services/CharacterHooks.h"
#include "client/services/CharacterLayout.h"
#include "client/services/ChargedEffectHooks.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DisplayText.h"
#include "client/services/DocumentsFolder.h"
#include "client/services/ExecutablePath.h"
#include "client/services/InterfaceSoundHooks.h"
#include "client/services/ItemHooks.h"
#include "client/services/KtLayoutFactory.h"
#include "client/services/KtSlotFont.h"
#include "client/services/KtWinAccess.h"
#include "client/services/OptionSettings.h"
#include "client/services/ScreenSize.h"
#include "client/services/StartupTableHooks.h"
#include "client/services/WordFilter.h"
#include "client/services/WorldHooks.h"
#include "client/services/ZoneSend.h"
#include "client/shell/app/GameCursor.h"
#include "client/ui/KtEscapeHook.h"
#include "client/ui/KtFrameWork.h"
#include "client/ui/KtFrameWorkHooks.h"
#include "client/ui/KtFrameWorkManager.h"
#include "client/ui/KtFrameWorkSet.h"
#include "client/ui/KtUiHooks.h"
#include "client/windows/status/InventoryWin.h"
#include "client/windows/status/StatusWinHooks.h"
#include "client/windows/travel/SkillTables.h"
#include "client/world/WorldGameHooks.h"
#include "client/world/fx/EffectHolderHooks.h"
#include "client/world/sound/SoundLayerHooks.h"
#include "client/world/sound/SoundManager.h"
#include "client/world/sound/tests/SoundLayerTestSupport.h"
#include "engine/core/object/NiObjectStream.h"
#include "testkit/TempFolder.h"

namespace {

using soundtest::SoundLayerScope;

namespace fs = std::filesystem;

// IsSet
//   Whether the hook behind the setter is set: it is taken out and put back.
template <typename Hook>
bool IsSet(Hook (*pfnSet)(Hook)) {
    // The setter's answer is the only way to read the hook, so the hook is empty until it is put
    // back below. Nothing may call it in between.
    Hook kHook = pfnSet(Hook{});
    // Read before the move, since a moved-from hook need not keep its state.
    const bool bSet = static_cast<bool>(kHook);
    pfnSet(std::move(kHook));
    return bSet;
}

// The same probe as IsSet for a setter that also takes a slot and so does not fit IsSet's
// one-parameter shape.
bool IsSlotSet(KtFrameWorkSlot eSlot) {
    FrameWorkCreator kCreator = SetFrameWorkCreator(eSlot, {});
    const bool bSet = static_cast<bool>(kCreator);
    SetFrameWorkCreator(eSlot, std::move(kCreator));
    return bSet;
}

// Whether every slot is in the given state. With false it asks that all are empty, which is more
// than the negation of AreAllSlotsSet(true): that one already holds when a single slot is empty.
bool AreAllSlotsSet(bool bSet) {
    // The walk relies on the slot values running from 0 to COUNT - 1 without gaps.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(KtFrameWorkSlot::COUNT); i++) {
        if (IsSlotSet(static_cast<KtFrameWorkSlot>(i)) != bSet) {
            return false;
        }
    }
    return true;
}

// Every hook the client's libraries own, by the name of its setter, with its probe. The
// engine's texture palette creator is the one engine hook the client answers.
#define HOOK_ROW(setter)                                                                           \
    {                                                                                              \
#setter, [] { return IsSet(setter); }                                                      \
    }
// The keys are bare setter names, without a class, because the source scans compare them with
// names cut from program text. HOOK_ROW makes key and probe from one token, so the two cannot
// drift apart.
const std::map<std::string, std::function<bool()>>& HookProbes() {
    // The last three rows are written by hand: a static member function, a setter with one hook
    // per slot, and a hook that is read through its getter. Their keys must still be the bare
    // names the header scan yields.
    static const std::map<std::string, std::function<bool()>> s_kProbes = {
        HOOK_ROW(SetApplyOutlineHook),
        HOOK_ROW(SetCharEffectHooks),
        HOOK_ROW(SetCharGameHooks),
        HOOK_ROW(SetCharHooks),
        HOOK_ROW(SetCharHudHooks),
        HOOK_ROW(SetCharQuestHooks),
        HOOK_ROW(SetCharSocialHooks),
        HOOK_ROW(SetCharSoundHooks),
        HOOK_ROW(SetCharWindowHooks),
        HOOK_ROW(SetCharWorldHooks),
        HOOK_ROW(SetCharacterHooks),
        HOOK_ROW(SetChargedEffectValueHook),
        HOOK_ROW(SetClearPendingEscapeHook),
        HOOK_ROW(SetDocumentsFolderHook),
        HOOK_ROW(SetEffectHolderHooks),
        HOOK_ROW(SetEffectHooks),
        HOOK_ROW(SetFrameWorkFailureHook),
        HOOK_ROW(SetFrameWorkLogoutHook),
        HOOK_ROW(SetGameCursorHook),
        HOOK_ROW(SetGameCursorShowHook),
        HOOK_ROW(SetGameHooks),
        HOOK_ROW(SetInterfaceSoundHook),
        HOOK_ROW(SetInterfaceSoundPoolHook),
        HOOK_ROW(SetInventoryWinHooks),
        HOOK_ROW(SetItemFromPacketHook),
        HOOK_ROW(SetItemNameIndexHook),
        HOOK_ROW(SetItemWinHooks),
        HOOK_ROW(SetLayoutFactory),
        HOOK_ROW(SetLearnedActiveSkillSource),
        HOOK_ROW(SetMainCharHooks),
        HOOK_ROW(SetMiniMapAreaHook),
        HOOK_ROW(SetPlayerActionFilesHook),
        HOOK_ROW(SetPlayerNameHook),
        HOOK_ROW(SetPlayerStateHook),
        HOOK_ROW(SetScreenSizeHook),
        HOOK_ROW(SetSkillTablesHook),
        HOOK_ROW(SetSkillWinHooks),
        HOOK_ROW(SetSlotFontFactory),
        HOOK_ROW(SetStatusWinHooks),
        HOOK_ROW(SetSystemMessageHook),
        HOOK_ROW(SetTextCameraStep),
        HOOK_ROW(SetTextVoiceHook),
        HOOK_ROW(SetWinAccess),
        HOOK_ROW(SetWindowCloseSoundFlagHook),
        HOOK_ROW(SetWindowOpenSoundFlagHook),
        HOOK_ROW(SetWorldGameHooks),
        HOOK_ROW(SetWorldHooks),
        HOOK_ROW(SetZoneSendHook),
        {"SetZoneTransferHook", [] { return IsSet(&GameFrameWork::SetZoneTransferHook); }},
        {"SetFrameWorkCreator", [] { return AreAllSlotsSet(true); }},
        {"SetTexturePaletteCreator",
         [] { return NiObjectStream::GetTexturePaletteCreator() != nullptr; }},
    };
    return s_kProbes;
}
#undef HOOK_ROW

// The setters of the hook shape (they answer the value they replace) that are not start-up
// hooks, each with why.
const std::map<std::string, std::string>& NotWired() {
    // A row here satisfies the header scan, but the setter is neither probed nor barred from being
    // called elsewhere. The match is by bare name, so a row excuses every setter of that name,
    // whatever its class.
    static const std::map<std::string, std::string> s_kNotWired = {
        {"SetShape", "the cursor's shape, a value"},
        {"SetStatPointPlayer", "registered while the player's character exists"},
        {"SetRoutePlayer", "registered while the player's character exists"},
        {"SetRouteFramework", "registered while the game framework runs"},
        {"SetBlockingCallObserver", "a measurement of the benchmarks and tests"},
        {"SetRandomSource", "the zone transfer's random source, replaced by tests"},
        {"SetEnabled", "a model's skinning shader state switched on or off, no hook"},
    };
    return s_kNotWired;
}

fs::path SourceRoot() {
    // The folder is fixed when the tests are compiled, so the source tree must be at that place
    // when they run.
    return fs::path(ZORVIK_SOURCE_DIR);
}

// Compares whole path parts: a folder named "tests" counts, one named "contests" does not.
bool IsTestPath(const fs::path& kPath) {
    for (const fs::path& kPart : kPath) {
        if (kPart == "tests") {
            return true;
        }
    }
    return false;
}

std::string ReadText(const fs::path& kPath) {
    // A file that cannot be opened gives an empty text, not an error.
    std::ifstream kIn(kPath);
    std::ostringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// The project's sources below a folder, tests left out.
std::vector<fs::path> SourcesBelow(const char* pcFolder, const char* pcExtension) {
    std::vector<fs::path> kFiles;
    const fs::path kRoot = SourceRoot() / pcFolder;
    // The directory iterator would throw on a missing folder; here such a folder simply has no
    // sources.
    if (!fs::exists(kRoot)) {
        return kFiles;
    }
    for (const fs::directory_entry& kEntry : fs::recursive_directory_iterator(kRoot)) {
        const fs::path& kPath = kEntry.path();
        // The path is taken relative to the source root, so that a folder named "tests" above the
        // project does not hide every file.
        if (kEntry.is_regular_file() && kPath.extension() == pcExtension &&
            !IsTestPath(fs::relative(kPath, SourceRoot()))) {
            kFiles.push_back(kPath);
        }
    }
    return kFiles;
}

std::string Trimmed(const std::string& kText) {
    // A text of blanks only finds no first character and gives an empty string.
    const std::size_t uiFirst = kText.find_first_not_of(" \t");
    const std::size_t uiLast = kText.find_last_not_of(" \t");
    return uiFirst == std::string::npos ? std::string()
                                        : kText.substr(uiFirst, uiLast - uiFirst + 1);
}

// The hook setters a header declares: "Type SetName(..., Type name);", a setter that answers
// the value it replaces, with the new value its last parameter.
std::vector<std::string> HookSettersOf(const std::string& kHeader) {
    // The groups are the return type, the setter's name and the parameter list. The text is
    // matched line by line, so a declaration must stand on one line to be seen. The type may hold
    // no blanks or parentheses, so hooks are found by their alias names, and a list with
    // parentheses inside does not match.
    static const std::regex kDeclaration(
        R"(^\s*(?:static\s+)?([A-Za-z_][\w:<>]*\s*\*?)\s*((?:Ni)?Set\w+)\(([^()]*)\)\s*;)");
    std::vector<std::string> kNames;
    std::istringstream kLines(kHeader);
    std::string kLine;
    while (std::getline(kLines, kLine)) {
        std::smatch kMatch;
        if (!std::regex_search(kLine, kMatch, kDeclaration)) {
            continue;
        }
        std::string kReturn = kMatch[1].str();
        std::string kLast = kMatch[3].str();
        // Keeps the text after the last comma, or the whole list when there is none. For "Type
        // SetName(int iSlot, Type kNew);" this leaves "Type kNew", from which the type "Type" is
        // cut below and found equal to the return type.
        kLast =
            Trimmed(kLast.substr(kLast.rfind(',') == std::string::npos ? 0 : kLast.rfind(',') + 1));
        // A leading const on the parameter does not count in the comparison; 6 is the length of
        // "const ".
        if (kLast.rfind("const ", 0) == 0) {
            kLast = kLast.substr(6);
        }
        // The parameter's type is the text before its name.
        const std::size_t uiName = kLast.find_last_of(" *");
        // A star stays with the type, and the blanks go afterwards, so "Item *pkItem" and "Item*
        // pkItem" both give "Item*". A parameter without a name is all type.
        std::string kType = uiName == std::string::npos ? kLast : kLast.substr(0, uiName + 1);
        std::erase(kType, ' ');
        std::erase(kReturn, ' ');
        // A setter that returns void and takes a value drops out here, as does a function without
        // parameters.
        if (!kType.empty() && kType == kReturn) {
            kNames.push_back(kMatch[2].str());
        }
    }
    return kNames;
}

// The cleanup is in TearDown because it also runs when an ASSERT leaves a test early.
class ClientWiringTest : public testing::Test {
protected:
    void TearDown() override {
        UninstallClientWiring();
        // Some tests point this at a MainChar on their own stack, which is gone by the time this
        // runs.
        g_PKMAINCHAR = nullptr;
    }
};

} // namespace

TEST(ClientWiringSources, EveryHookOfTheClientsLibrariesHasAProbe) {
    // Collects the names so that the end of the test can tell a working scan from one that matched
    // nothing.
    std::set<std::string> kFound;
    for (const fs::path& kHeader : SourcesBelow("client", ".h")) {
        for (const std::string& kName : HookSettersOf(ReadText(kHeader))) {
            kFound.insert(kName);
            EXPECT_TRUE(HookProbes().count(kName) == 1 || NotWired().count(kName) == 1)
                << kName << " in " << fs::relative(kHeader, SourceRoot()).string()
                << " is a hook without a line in the wiring (and a row here)";
        }
    }
    // The scan sees the hooks it is meant to see.
    for (const char* pcName : {"SetZoneSendHook", "SetItemWinHooks", "SetFrameWorkCreator"}) {
        // If the pattern stopped matching, the loop above would check nothing and pass; these
        // known names make that case fail.
        EXPECT_EQ(kFound.count(pcName), 1u) << pcName;
    }
}

TEST(ClientWiringSources, NoHookIsInstalledOutsideTheWiring) {
    std::set<std::string> kSetters;
    // Only the probed setters are barred elsewhere; those in NotWired may be called from anywhere.
    for (const auto& [kName, kProbe] : HookProbes()) {
        kSetters.insert(kName);
    }
    // Built from the same root as the scanned paths, so the comparison below can recognise the one
    // file that may install hooks.
    const fs::path kWiring = SourceRoot() / "client/shell/app/ClientWiring.cpp";
    for (const char* pcFolder : {"client", "app", "tools", "engine", "engine-ext"}) {
        for (const fs::path& kSource : SourcesBelow(pcFolder, ".cpp")) {
            if (kSource == kWiring) {
                continue;
            }
            std::istringstream kLines(ReadText(kSource));
            std::string kLine;
            std::size_t uiLine = 0;
            while (std::getline(kLines, kLine)) {
                // Counted before any line is skipped, so the number in the failure text is the
                // line's place in the file, starting at 1.
                uiLine++;
                // Every key contains "Set", so a line without it needs no search through the
                // names.
                if (kLine.find("Set") == std::string::npos) {
                    continue;
                }
                for (const std::string& kName : kSetters) {
                    // The bracket keeps a name from matching the start of a longer one, and the
                    // test of the character before it keeps it from matching the end of one. A
                    // colon or dot in front is let through, so a call qualified with its class is
                    // found too.
                    const std::size_t uiAt = kLine.find(kName + "(");
                    if (uiAt == std::string::npos ||
                        (uiAt > 0 && (std::isalnum(static_cast<unsigned char>(kLine[uiAt - 1])) ||
                                      kLine[uiAt - 1] == '_'))) {
                        continue;
                    }
                    // The definition of the setter starts at the line's first column; every
                    // installation is a call inside a function.
                    const bool bDefinition = !kLine.empty() && kLine[0] != ' ' && kLine[0] != '\t';
                    // A definition's return type starts in the first column, so an indented match
                    // is taken as a call.
                    EXPECT_TRUE(bDefinition)
                        << fs::relative(kSource, SourceRoot()).string() << ":" << uiLine
                        << " installs " << kName << " outside InstallClientWiring";
                }
            }
        }
    }
}

TEST(ClientWiringSources, TheProgramStartsThroughTheWiring) {
    // A check of the text alone: the program must contain the install call, and the sandbox the
    // install and the uninstall call.
    const std::string kMain = ReadText(SourceRoot() / "app/main.cpp");
    EXPECT_NE(kMain.find("InstallClientWiring();"), std::string::npos);
    const std::string kSandbox = ReadText(SourceRoot() / "tools/roaddriver/ClientSandbox.cpp");
    EXPECT_NE(kSandbox.find("InstallClientWiring();"), std::string::npos);
    EXPECT_NE(kSandbox.find("UninstallClientWiring();"), std::string::npos);
}

TEST_F(ClientWiringTest, EveryHookIsSetAfterInstallAndClearedAfterUninstall) {
    // Starts from an unwired state, whatever ran earlier in the same process.
    UninstallClientWiring();
    for (const auto& [kName, kProbe] : HookProbes()) {
        EXPECT_FALSE(kProbe()) << kName << " is set before the wiring";
    }
    // The SetFrameWorkCreator probe is false as soon as one slot is empty, so its row above cannot
    // show that all of them are. This does.
    EXPECT_TRUE(AreAllSlotsSet(false));

    InstallClientWiring();
    for (const auto& [kName, kProbe] : HookProbes()) {
        EXPECT_TRUE(kProbe()) << kName << " is not set by InstallClientWiring";
    }
    // Installing twice is the same wiring.
    InstallClientWiring();
    for (const auto& [kName, kProbe] : HookProbes()) {
        EXPECT_TRUE(kProbe()) << kName;
    }

    // One call must undo both installs: they are not counted.
    UninstallClientWiring();
    for (const auto& [kName, kProbe] : HookProbes()) {
        EXPECT_FALSE(kProbe()) << kName << " is left set by UninstallClientWiring";
    }
    // Needed for the same reason as before the install: a single slot left filled would pass the
    // probe above.
    EXPECT_TRUE(AreAllSlotsSet(false));
}

// Makes a framework from each listed slot and compares its name, so that two creators set in each
// other's slots are noticed.
TEST_F(ClientWiringTest, EachFrameWorkSlotMakesItsOwnClass) {
    InstallClientWiring();
    const struct {
        KtFrameWorkSlot eSlot;
        const char* pcName;
    } akCases[] = {
        {KtFrameWorkSlot::ACCOUNT, "AccountFrameWork"},
        {KtFrameWorkSlot::LOGIN_WORLD_NET, "LoginWorldNetFrameWork"},
        {KtFrameWorkSlot::ZONE_LOGIN_NET, "ZoneLoginNetFrameWork"},
        {KtFrameWorkSlot::CHAR_SELECT, "CharSelectFrameWork"},
        {KtFrameWorkSlot::CHAR_CREATE, "CharCreateFrameWork"},
        {KtFrameWorkSlot::LOADING, "LoadingFrameWork"},
        {KtFrameWorkSlot::GAME, "GameFrameWork"},
        {KtFrameWorkSlot::LINK, "LinkFrameWork"},
        {KtFrameWorkSlot::HAIR_SHOP, "CHairShopFrameWork"},
    };
    for (const auto& kCase : akCases) {
        // The caller owns what the slot's creator makes; the pointer deletes it at the end of each
        // round.
        std::unique_ptr<KtFrameWork> spFrameWork(CreateFrameWorkInSlot(kCase.eSlot));
        // Fatal, because the checks after it use the object.
        ASSERT_NE(spFrameWork, nullptr) << kCase.pcName;
        EXPECT_STREQ(spFrameWork->GetName(), kCase.pcName);
        // Each class has its own id, not the base framework's.
        EXPECT_NE(spFrameWork->GetId(), KtFrameWork::GetIdOf(KtFrameWork::GetStaticTypeRecord()))
            << kCase.pcName;
    }
}

TEST_F(ClientWiringTest, TheDisplayTextsPlayOnTheSoundLayer) {
    InstallClientWiring();
    MainChar kPlayer;
    // With this gender the voice must come from the FemaleVoice folder, the only voice file
    // written below.
    kPlayer.m_kLook.m_ucGender = 0;
    g_PKMAINCHAR = &kPlayer;

    // Takes the hook out to get a copy that can be called directly, then puts it back so the
    // wiring stays whole.
    const TextSoundHook kVoice = SetTextVoiceHook({});
    SetTextVoiceHook(kVoice);
    const TextSoundHook kInterfaceSound = SetInterfaceSoundHook({});
    SetInterfaceSoundHook(kInterfaceSound);
    // Stops here when either hook is empty, since both are called below.
    ASSERT_TRUE(kVoice && kInterfaceSound);

    // The voice on the speech channel in the player's gender's folder, the sound on the
    // interface channel's named part, and the pool entry by id.
    TempFolder kRoot;
    // Points the client's directories into the temporary folder before any sound is written or
    // looked up.
    InitClientDirectories(ExecutablePath((kRoot.Path() + "/zorvik").c_str()));
    for (const char* pcFile : {"FemaleVoice\\Hello.wav", "interface\\Click.wav"}) {
        ASSERT_TRUE(SoundLayerScope::WriteSound(pcFile));
    }
    ASSERT_TRUE(SoundLayerScope::WriteInterfaceSounds());
    SoundLayerScope kLayer;
    // The layer starts only after its sound files and the interface sounds are in place.
    ASSERT_TRUE(kLayer.Start());
    kVoice("Hello");
    EXPECT_TRUE(SoundLayerScope::IsPlaying("FemaleVoice\\Hello.wav"));
    // The voice hook must not start the interface sound; with the two hooks swapped, these checks
    // would fail.
    EXPECT_FALSE(SoundLayerScope::IsPlaying("interface\\Click.wav"));
    kInterfaceSound("Click");
    EXPECT_TRUE(SoundLayerScope::IsPlaying("interface\\Click.wav"));
    PlayInterfacePoolEntry(kLevelUpPoolSound);
    EXPECT_TRUE(SoundLayerScope::IsInterfacePlaying(kLevelUpPoolSound));
    // Stopped while the folder with its sounds still exists; kRoot is removed only at the end of
    // the test.
    kLayer.Stop();
    // Sets the directories anew without the temporary path, which later tests could not use.
    InitClientDirectories();
}

TEST_F(ClientWiringTest, TheWindowSoundFlagsAreTheFrameWorkManagers) {
    InstallClientWiring();
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // The manager is shared by all tests, so both flags are first put into a known state.
    kManager.SetWindowOpenSound(false);
    kManager.SetWindowCloseSound(false);
    EXPECT_FALSE(IsWindowOpenSoundOn());
    EXPECT_FALSE(IsWindowCloseSoundOn());
    kManager.SetWindowOpenSound(true);
    // Only one flag is on here, so a hook that read the other flag would be noticed.
    EXPECT_TRUE(IsWindowOpenSoundOn());
    EXPECT_FALSE(IsWindowCloseSoundOn());
    kManager.SetWindowCloseSound(true);
    EXPECT_TRUE(IsWindowCloseSoundOn());
    // Leaves both flags off for the tests that follow.
    kManager.SetWindowOpenSound(false);
    kManager.SetWindowCloseSound(false);
}

TEST_F(ClientWiringTest, TheMainCharactersStateReachesTheWordFilters) {
    InstallClientWiring();
    const PlayerStateHook kState = SetPlayerStateHook({});
    SetPlayerStateHook(kState);
    ASSERT_TRUE(kState);
    // Without a character the hook answers no value at all, which differs from any state a
    // character can have.
    EXPECT_EQ(kState(), std::nullopt) << "no player's character";
    MainChar kPlayer;
    g_PKMAINCHAR = &kPlayer;
    // The same copy of the hook now sees the character: it reads g_PKMAINCHAR at each call, not
    // when the wiring is installed.
    EXPECT_EQ(kState(), kPlayer.GetState());
}

TEST_F(ClientWiringTest, TheCharactersSystemMessagesReachTheGameFramework) {
    InstallClientWiring();
    KtFrameWorkManager& kManager = KtFrameWorkManager::GetInstance();
    // Made with new because the manager takes it over on registration; the test must not delete
    // it.
    auto* pkGame = new GameFrameWork;
    // Zero would mean that it was not registered.
    ASSERT_NE(kManager.RegisterFrameWork(pkGame), 0u);
    AddSystemMessage("The costume is mended.");
    ASSERT_EQ(pkGame->GetSystemMessages().size(), 1u);
    EXPECT_EQ(pkGame->GetSystemMessages()[0].m_kText, "The costume is mended.");
    // The manager deletes the frameworks it holds.
    kManager.Shutdown();
    kManager.RunCommands();
    // The manager is a single shared object, so it is made ready again for later tests. pkGame
    // must not be used from here on.
    kManager.Init();

    // The inventory window answers the characters' windows; none has been made.
    EXPECT_EQ(&GetInventoryWinHooks(), &GetInventoryWinAnswers());
    EXPECT_FALSE(GetInventoryWinHooks().HasInventoryWin());
    EXPECT_FALSE(GetInventoryWinHooks().IsInventoryWinShown());
    // The item waiting for its target is the game cursor's mode.
    GetStatusWinHooks().SetCursorMode(1);
    EXPECT_EQ(GetCursorState().m_uiMode, 1u);
    // The mode was set through the status window's hooks and is cleared through the inventory's;
    // both must act on the same cursor state.
    GetInventoryWinHooks().ClearItemCursor();
    EXPECT_EQ(GetCursorState().m_uiMode, 0u);
}

TEST_F(ClientWiringTest, ThePlayersCharacterAsksTheGameFrameWork) {
    InstallClientWiring();
    // Compares addresses: the hooks in force must be the game's own instance, not merely an object
    // of that class.
    EXPECT_EQ(&GetMainCharHooks(), &GameMainCharAnswers::Instance());
    // Before the game is entered (character select) the answers are the defaults'.
    MainCharHooks& kHooks = GetMainCharHooks();
    EXPECT_EQ(kHooks.GetTimedMode(), 0u);
    EXPECT_FALSE(kHooks.TakeAutoMove());
    EXPECT_EQ(kHooks.GetQuestGuideState(7), 0u);
    UninstallClientWiring();
    // The default answers are not named here, so the test asks for the type: a null cast means the
    // game's answers are no longer in force.
    EXPECT_EQ(dynamic_cast<GameMainCharAnswers*>(&GetMainCharHooks()), nullptr)
        << "the defaults again";
}
