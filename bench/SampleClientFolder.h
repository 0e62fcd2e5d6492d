#pragma once

// The sample data folder written into a temporary folder and made the client folder, with the
// tables a character's look reads loaded (class names, items and their views, equipment types,
// upgrade effects, hair, hair colours, faces). A bench may add files of its own before the
// folder becomes the client's.

#include <functional>
#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "engine/core/object/NiLibraryRegistry.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "engine/startup/NiCoreLibrary.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

class SampleClientFolder {
public:
    // AddFiles
    //   Writes more files into the folder (its path given); false, with the error, on failure.
    using AddFiles = std::function<bool(const std::string& kFolder, std::string& kError)>;

    explicit SampleClientFolder(const AddFiles& kAddFiles = {}) {
        NiInit();
        std::string kError;
        if (!m_kFolder.IsValid() || !WriteSampleData(m_kFolder.Path(), 4, kError)) {
            return;
        }
        if (kAddFiles && !kAddFiles(m_kFolder.Path(), kError)) {
            return;
        }
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        for (const TableId eId : {TableId::ClassName, TableId::ItemInfo, TableId::ItemViewInfo,
                                  TableId::ItemViewEquipTypeInfo, TableId::UpEffect,
                                  TableId::HairInfo, TableId::HairColorInfo, TableId::FaceInfo}) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            if (!kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName))) {
                return;
            }
        }
        m_bReady = true;
    }

    bool IsReady() const { return m_bReady; }
    const std::string& Path() const { return m_kFolder.Path(); }

private:
    TempFolder m_kFolder;
    bool m_bReady = false;
};
