#pragma once

// The set-up the characters' pixel tests share: the sample data folder written to a temporary
// client folder and made the client's, the full image converter (with the PNG reader when
// asked), the model cache and characters emptied, the look tables (and the monster tables and
// the player action files when asked) loaded, a headless renderer of the size and the shaders
// started with a camera. The tear-down gives all of it back in reverse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/CharManager.h"
#include "client/characters/ModelPartCache.h"
#include "client/characters/PlayerActionFiles.h"
#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/JoinPath.h"
#include "client/services/ShaderStartup.h"
#include "client/services/tests/HeadlessRenderer.h"
#include "engine/core/image/NiPngImageReader.h"
#include "engine/core/scene/NiCamera.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/MessageBoxCapture.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

struct SamplePixelOptions {
    unsigned int uiWidth = 64;
    unsigned int uiHeight = 64;
    bool bPngReader = false;  // PNG pictures, as the application's start-up gives them
    bool bMonsters = true;    // "MobInfo.brn" and "MobViewInfo.brn"
    bool bActionFiles = true; // the player models' action files
};

class SamplePixelTest : public HeadlessRendererTest {
protected:
    // SetUpSample
    //   The shared set-up; a test's SetUp calls it first.
    void SetUpSample(const SamplePixelOptions& kOptions) {
        HeadlessRendererTest::SetUp();
        ASSERT_TRUE(m_kFolder.IsValid());
        std::string kError;
        ASSERT_TRUE(WriteSampleData(m_kFolder.Path(), 4, kError)) << kError;
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiRefPtr<NiFullImageConverter> spConverter = new NiFullImageConverter;
        if (kOptions.bPngReader) {
            spConverter->AddReader(std::make_unique<NiPngImageReader>());
        }
        NiImageConverter::SetImageConverter(spConverter);
        ModelPartCache::GetInstance().ReleaseAll();
        CharManager::GetInstance().RemoveEverything();
        std::vector<TableId> kTables = {TableId::ClassName,     TableId::ItemInfo,
                                        TableId::ItemViewInfo,  TableId::ItemViewEquipTypeInfo,
                                        TableId::UpEffect,      TableId::HairInfo,
                                        TableId::HairColorInfo, TableId::FaceInfo};
        if (kOptions.bMonsters) {
            kTables.push_back(TableId::MobInfo);
            kTables.push_back(TableId::MobViewInfo);
        }
        for (const TableId eId : kTables) {
            const DataTableHolderInfo& kInfo = GetDataTableHolderInfo(eId);
            ASSERT_TRUE(kInfo.load(JoinPath(GetDataDir(), kInfo.facts->fileName)))
                << kInfo.facts->fileName;
        }
        if (kOptions.bActionFiles) {
            ASSERT_TRUE(LoadPlayerActionFiles());
            m_bActionFiles = true;
        }
        MakeRenderer(kOptions.uiWidth, kOptions.uiHeight);
        m_spCamera = new NiCamera;
        ASSERT_TRUE(InitShaders(m_spCamera));
    }

    void TearDown() override {
        CharManager::GetInstance().RemoveEverything();
        m_spCamera = nullptr;
        if (m_bActionFiles) {
            FreeActionFiles();
        }
        ModelPartCache::GetInstance().ReleaseAll();
        ReleaseShaders();
        ReleaseAllDataTableHolders();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        m_spPreviousConverter = nullptr;
        InitClientDirectories();
        HeadlessRendererTest::TearDown();
    }

    TempFolder m_kFolder;
    MessageBoxCapture m_kBoxes{1};
    NiRefPtr<NiImageConverter> m_spPreviousConverter;
    NiRefPtr<NiCamera> m_spCamera;
    bool m_bActionFiles = false;
};
