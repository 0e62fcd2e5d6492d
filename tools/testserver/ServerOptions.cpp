/*
 * Turns the command line into a server configuration in two steps: ParseServerOptions only fills
 * ServerOptions, then MakeServerConfig reads the files those options name and installs the
 * handlers. Both stop at the first error with the reason in kError, and what was filled in before
 * it stays, so a caller should drop the result on false.
 */
#include "tools/testserver/ServerOptions.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "tools/testserver/RoadHandlers.h"

namespace {

// Accepts only plain decimal digits that use up the whole text: "12x", "-1", "+5" and an empty
// string all fail, as does a number too large for 32 bits. uiValue may already hold the parsed
// number when the limit check fails, so use it only on true.
bool ReadNumber(const std::string& kText, std::uint32_t uiMax, std::uint32_t& uiValue) {
    const char* pcEnd = kText.data() + kText.size();
    const auto kResult = std::from_chars(kText.data(), pcEnd, uiValue);
    return !kText.empty() && kResult.ec == std::errc() && kResult.ptr == pcEnd && uiValue <= uiMax;
}

} // namespace

bool ParseServerOptions(std::span<const std::string> kArguments, ServerOptions& kOptions,
                        std::string& kError) {
    for (std::size_t i = 0; i < kArguments.size(); i++) {
        const std::string& kArgument = kArguments[i];
        if (kArgument.rfind("--", 0) != 0) {
            if (!kOptions.kDataFile.empty()) {
                kError = "a second data file: " + kArgument;
                return false;
            }
            kOptions.kDataFile = kArgument;
            continue;
        }
        // Each option takes a value, so this runs before the name is looked at; an unknown option
        // at the very end is reported as needing a value.
        if (i + 1 >= kArguments.size()) {
            kError = kArgument + " needs a value";
            return false;
        }
        // Steps past the value so that the loop does not read it as an argument. It is taken as it
        // stands, even when it begins with "--".
        const std::string& kValue = kArguments[++i];
        std::uint32_t uiValue = 0;
        ServerListener eListener = ServerListener::Login;
        if (kArgument == "--idle-exit") {
            // Zero is refused here because it is the value the field has when the option is not
            // given.
            if (!ReadNumber(kValue, 86400, uiValue) || uiValue == 0) {
                kError = "--idle-exit needs 1 to 86400 seconds";
                return false;
            }
            kOptions.uiIdleExitSeconds = uiValue;
        } else if (kArgument == "--data") {
            kOptions.kDataFolder = kValue;
        } else if (kArgument == "--write-seeds") {
            kOptions.kSeedFolder = kValue;
        } else if (kArgument == "--fault") {
            kOptions.kFaults.push_back(kValue);
        } else if (kArgument.size() > 7 && kArgument.ends_with("-port") &&
                   FindListener(std::string_view(kArgument).substr(2, kArgument.size() - 7),
                                eListener)) {
            // The listener name is what remains without the leading "--" and the trailing "-port",
            // seven characters together: "--zone0-port" has 12, leaving the 5 of "zone0". The size
            // test comes first because "--port" also ends in "-port", and its 6 - 7 would wrap
            // around.
            if (!ReadNumber(kValue, 65535, uiValue)) {
                kError = kArgument + " needs a port 0 to 65535";
                return false;
            }
            kOptions.ausPorts[static_cast<std::size_t>(eListener)] =
                static_cast<std::uint16_t>(uiValue);
        } else {
            kError = "unknown option " + kArgument;
            return false;
        }
    }
    return true;
}

bool MakeServerConfig(const ServerOptions& kOptions, TestServerConfig& kConfig,
                      std::string& kError) {
    if (!kOptions.kDataFile.empty()) {
        std::ifstream kFile(kOptions.kDataFile, std::ios::binary);
        if (!kFile) {
            kError = "cannot read " + kOptions.kDataFile;
            return false;
        }
        std::ostringstream kText;
        kText << kFile.rdbuf();
        const std::string kData = kText.str();
        // The same text is read twice, first for accounts and then for fault lines; the file name
        // is put in front of whichever reason comes back.
        if (!kConfig.kAccounts.Parse(kData, kError) ||
            !kConfig.kFaults.AddDataFileLines(kData, kError)) {
            kError = kOptions.kDataFile + ": " + kError;
            return false;
        }
    }
    for (const std::string& kFault : kOptions.kFaults) {
        if (!kConfig.kFaults.AddLine(kFault, kError)) {
            return false;
        }
    }
    std::optional<ZoneDigestSet> kDigests;
    if (!kOptions.kDataFolder.empty()) {
        // The set must exist before the loader can fill it. Without a data folder the optional
        // stays empty, which turns the digest check off.
        kDigests.emplace();
        if (!LoadZoneDigests(kOptions.kDataFolder, *kDigests, kError)) {
            return false;
        }
    }
    InstallRoadHandlers(kConfig, std::move(kDigests));
    kConfig.ausPorts = kOptions.ausPorts;
    // The largest time the parser lets through, 86400 seconds, becomes 86,400,000 ms and fits in
    // 32 bits.
    kConfig.uiIdleExitMs = kOptions.uiIdleExitSeconds * 1000;
    return true;
}
