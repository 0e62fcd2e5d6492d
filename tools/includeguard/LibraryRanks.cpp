#include "tools/includeguard/LibraryRanks.h"

namespace {

// The ranks of the library order of the guide, lowest first; kRankFolders below gives each
// folder its rank. The rules the guard applies to links and quoted includes alike:
// - A library uses libraries of lower ranks only. Two libraries of one rank use each other only
//   where kSameRankUses lets them, one way; a library that spans folders (the engine core over
//   image, texture, scene, geometry, target and render; the renderer over dx9 and shader) is one
//   library and uses its own folders freely.
// - A test program is held to the rank of the library it tests, test support (a file in a tests
//   folder) to the rank of its folder: either uses that rank, the ranks below and the folders
//   beside the order. The one higher library open to them is the engine's start-up, for the
//   tests of the engine's lower ranks (OpenToLowerTests: they run inside the started core
//   library, with its test support in engine/startup/tests).
// - A program in a ranked folder uses its own rank and the ranks below; app/ is the top.
// - The folders beside the order (tools, testkit, bench, fuzz) serve the tests of every rank and
//   may use every rank; no library or program of the order uses them.
// - A target in a layer folder that no row of kRankFolders holds fails: a new library gets its
//   row before it lands.
enum Rank : int {
    // platform/system: the system layer (files, the little-endian loads, locks, message box)
    // that every other platform layer stands on.
    kPlatformSystem,
    // platform: the replacements of the Windows interfaces, one layer each; kSameRankUses
    // names the three that build on another.
    kPlatform,
    // engine/core/object, engine/core/math, engine/core: the engine core, object and math
    // below the core library (image, texture, scene, geometry, target and the renderer
    // interface, one library over those folders).
    kEngineObject,
    kEngineMath,
    kEngineCore,
    // engine/renderer/image: the image converter and readers, on the core alone; the renderer
    // above uses it.
    kImageConverter,
    // engine/renderer (the Direct3D 9 renderer and its shader framework, one library over dx9
    // and shader), engine/animation, engine/collision, and the engine's audio
    // (engine/app/audio): the subsystems on the core, independent of each other.
    kEngineSubsystems,
    // engine/particles (on animation) and engine/shaders (the shader libraries, on the
    // renderer).
    kParticlesAndShaders,
    // engine/startup: the core library's start-up, which registers every class of the core,
    // animation and collision libraries.
    kEngineStartup,
    // engine/app: the application, its frame loop, window, input and renderer creation.
    kEngineApplication,
    // engine-ext: the studio's engine extensions, above the renderer, animation, collision and
    // the shader libraries.
    kEngineExt,
    // client/services, client/ui, client/shell: the client's services, the window foundation
    // (with the framework base and manager), the shell's connections.
    kServices,
    kUi,
    kShellConnections,
    // client/game/base: the event tree and the data-table lookups that the subsystems below the
    // game framework call.
    kGameBase,
    // client/world/palette: the texture palette, on the engine core alone; the world, its
    // effects and the stream creator the client installs make theirs.
    kWorldPalette,
    // client/world/fx: the effect holder and the timed action sequences that Char embeds.
    kWorldFx,
    // client/characters, client/world/sound, client/world: characters, the world's sound, the
    // world.
    kCharacters,
    kWorldSound,
    kWorld,
    // client/world/effects and client/world/headup: the world's effects and its head-up text,
    // one rank.
    kWorldEffects,
    // client/windows: the windows for status, travel and the social ones, one rank.
    kWindows,
    // client/house: the player house, wedding and gamble house.
    kHouse,
    // client/shell/login and client/game: the frameworks, the shell's login road and the game
    // framework, one rank.
    kFrameworks,
    // client/shell/app: the game application and its start-up wiring.
    kGameApplication,
    // app: the program, on top of everything.
    kProgram,
};

struct RankFolder {
    std::string_view folder;
    Rank rank;
};

// The folders of the order with their ranks; the longest folder that holds a path gives its rank.
// Folders that later issues create have their rows already.
constexpr RankFolder kRankFolders[] = {
    {"platform/system", kPlatformSystem},
    {"platform", kPlatform},
    {"engine/core/object", kEngineObject},
    {"engine/core/math", kEngineMath},
    {"engine/core", kEngineCore},
    {"engine/renderer/image", kImageConverter},
    {"engine/renderer", kEngineSubsystems},
    {"engine/animation", kEngineSubsystems},
    {"engine/collision", kEngineSubsystems},
    {"engine/app/audio", kEngineSubsystems},
    {"engine/particles", kParticlesAndShaders},
    {"engine/shaders", kParticlesAndShaders},
    {"engine/startup", kEngineStartup},
    {"engine/app", kEngineApplication},
    {"engine-ext", kEngineExt},
    {"client/services", kServices},
    {"client/ui", kUi},
    {"client/shell", kShellConnections},
    {"client/game/base", kGameBase},
    {"client/world/palette", kWorldPalette},
    {"client/world/fx", kWorldFx},
    {"client/characters", kCharacters},
    {"client/world/sound", kWorldSound},
    {"client/world", kWorld},
    {"client/world/effects", kWorldEffects},
    {"client/world/headup", kWorldEffects},
    {"client/windows", kWindows},
    {"client/house", kHouse},
    {"client/shell/login", kFrameworks},
    {"client/game", kFrameworks},
    {"client/shell/app", kGameApplication},
    {"app", kProgram},
};

// The uses between two libraries of one rank that the guide groups, each from a folder to a
// folder; every other use inside a rank fails.
struct SameRankUse {
    std::string_view from;
    std::string_view to;
};

constexpr SameRankUse kSameRankUses[] = {
    // Direct3D 9 and D3DX 9 are one interface: D3DX works on the device and its resources.
    {"platform/d3dx9", "platform/d3d9"},
    // A Direct3D 9 surface hands out a GDI device context over its memory.
    {"platform/d3d9", "platform/gdi"},
    // Win32 draws its text with GDI, and the web window is a Win32 child window.
    {"platform/win32", "platform/gdi"},
    {"platform/webview", "platform/win32"},
    // The text shader compiler builds binary shaders and stores them as .NSB files.
    {"engine/shaders/nsf", "engine/shaders/nsb"},
    // The effect-file library finds its files with the binary shader library's folder walk,
    // which the shader libraries share.
    {"engine/shaders/effect", "engine/shaders/nsb"},
    // The login road's zone transfer hands the player to the game framework and reads the
    // game's table lookups (which move to the game base when it comes).
    {"client/shell/login", "client/game"},
};

// The folders beside the order, and the layer folders every path of which needs a rank.
constexpr std::string_view kBesideFolders[] = {"tools", "testkit", "bench", "fuzz"};
constexpr std::string_view kLayerFolders[] = {"platform", "engine", "engine-ext", "client", "app"};

// Whether folder holds path, component by component ("client/world" holds "client/world/X.h"
// and itself, not "client/worldmap/X.h").
bool Holds(std::string_view folder, std::string_view path) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

LibraryRank RankOf(std::string_view relative) {
    LibraryRank found;
    for (const RankFolder& row : kRankFolders) {
        if (Holds(row.folder, relative) &&
            (found.kind != RankKind::Ranked || row.folder.size() > found.folder.size())) {
            found.kind = RankKind::Ranked;
            found.rank = row.rank;
            found.folder = row.folder;
        }
    }
    if (found.kind == RankKind::Ranked) {
        return found;
    }
    for (std::string_view folder : kBesideFolders) {
        if (Holds(folder, relative)) {
            found.kind = RankKind::Beside;
        }
    }
    for (std::string_view folder : kLayerFolders) {
        if (Holds(folder, relative)) {
            found.kind = RankKind::Missing;
        }
    }
    return found;
}

bool MayUseInRank(std::string_view from, std::string_view to) {
    for (const SameRankUse& use : kSameRankUses) {
        if (Holds(use.from, from) && Holds(use.to, to)) {
            return true;
        }
    }
    return false;
}

bool OpenToLowerTests(const LibraryRank& user, const LibraryRank& used) {
    return user.kind == RankKind::Ranked && used.kind == RankKind::Ranked &&
           used.rank == kEngineStartup && user.rank >= kEngineObject && user.rank < used.rank;
}
