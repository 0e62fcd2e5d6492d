/*
 * Sets up process-wide client state from one data folder in the constructor and takes it down in
 * the destructor. The root is made absolute and registered before the client directories are
 * derived from it; on the way out, loaded tables are released before the wiring, converter,
 * directories and root go.
 */
#include "tools/headless/HeadlessClientFolder.h"

#include <filesystem>
#include <memory>

#include "platform/system/ClientPath.h"

#include "client/characters/ModelPartCache.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/LevelTables.h"
#include "client/services/WordFilters.h"
#include "client/shell/app/ClientWiring.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/renderer/image/NiFullImageConverter.h"

HeadlessClientFolder::HeadlessClientFolder(const std::string& kData, const char* pcProgram,
                                           bool bPngReader) {
    // The client's own paths lie under the folder, which the file mapping is told of.
    std::error_code kFailure;
    const std::filesystem::path kAbsolute = std::filesystem::absolute(kData, kFailure);
    m_kRoot = kFailure ? kData : kAbsolute.lexically_normal().string();
    // Trailing slashes go because the program name is joined with its own: "/data/" becomes
    // "/data", while a lone "/" is kept.
    while (m_kRoot.size() > 1 && m_kRoot.back() == '/') {
        m_kRoot.pop_back();
    }
    m_bRootAdded = AddClientRoot(m_kRoot.c_str());
    InitClientDirectories(ExecutablePath((m_kRoot + "/" + pcProgram).c_str()));
    // Held in a member so that the destructor can reinstall it in place of the converter set
    // below.
    m_spPreviousConverter = NiImageConverter::GetInstance();
    NiFullImageConverter* pkConverter = new NiFullImageConverter;
    if (bPngReader) {
        pkConverter->AddReader(std::make_unique<NiPngImageReader>());
    }
    NiImageConverter::SetImageConverter(pkConverter);
    InstallClientWiring();
    ModelPartCache::GetInstance().ReleaseAll();
}

HeadlessClientFolder::~HeadlessClientFolder() {
    ReleaseAllDataTableHolders();
    ResetWordFilters();
    GetWeaponTitleTable().Release();
    GetCharacterTitleTable().Release();
    UninstallClientWiring();
    NiImageConverter::SetImageConverter(m_spPreviousConverter);
    InitClientDirectories();
    // A root this object did not add stays registered.
    if (m_bRootAdded) {
        RemoveClientRoot(m_kRoot.c_str());
    }
}
