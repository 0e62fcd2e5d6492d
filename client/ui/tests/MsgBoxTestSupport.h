#pragma once

// What the message box's tests share: a client folder holding the sample data (with the
// interface data of the box, "Game\MessageWin.nif" and the slot textures, and the text table
// with its button labels), the image converter that reads the slot textures, and the box font
// in font slot 0 (16 pixels, its nominal size 16). Everything is put back when the scope ends.

#include <gtest/gtest.h>

#include <string>

#include "client/services/ClientDirectories.h"
#include "client/services/DataTableHolders.h"
#include "client/services/ExecutablePath.h"
#include "client/services/Fonts.h"
#include "client/services/IconTextures.h"
#include "client/services/JoinPath.h"
#include "client/ui/KtFont.h"
#include "client/ui/tests/TextTestSupport.h"
#include "engine/core/image/NiImageConverter.h"
#include "engine/renderer/image/NiFullImageConverter.h"
#include "testkit/TempFolder.h"
#include "tools/sampledata/SampleData.h"

class MsgBoxDataScope {
public:
    MsgBoxDataScope() : m_kFontScope(DefaultBoxFont()) {
        InitClientDirectories(ExecutablePath((m_kFolder.Path() + "/zorvik").c_str()));
        std::string kError;
        m_bWritten = WriteSampleData(m_kFolder.Path(), 4, kError) &&
                     TextDataHolder::Load(JoinPath(GetDataDir(), "TextData.brn"));
        EXPECT_TRUE(m_bWritten) << kError;
        m_spPreviousConverter = NiImageConverter::GetInstance();
        NiImageConverter::SetImageConverter(new NiFullImageConverter);
        ReleaseAllSlotTextures();
        m_spFont = MakeBoxKtFont(m_kFontScope);
        EXPECT_NE(m_spFont, nullptr);
        if (m_spFont != nullptr) {
            m_spFont->SetNominalSize(m_kFontScope.Desc().PixelSize);
        }
        GetFontState().aspFonts[0] = static_cast<KtSlotFont*>(m_spFont);
    }

    ~MsgBoxDataScope() {
        GetFontState().aspFonts[0] = nullptr;
        m_spFont = nullptr;
        // Icons read from this folder (slots show them) go with it.
        ClearIconCache();
        ReleaseAllSlotTextures();
        NiImageConverter::SetImageConverter(m_spPreviousConverter);
        TextDataHolder::ReleaseInstance();
        InitClientDirectories();
    }

    MsgBoxDataScope(const MsgBoxDataScope&) = delete;
    MsgBoxDataScope& operator=(const MsgBoxDataScope&) = delete;

    bool IsReady() const { return m_bWritten && m_spFont != nullptr; }
    KtFont* Font() const { return m_spFont; }
    const TempFolder& Folder() const { return m_kFolder; }

private:
    TempFolder m_kFolder;
    BoxFontScope m_kFontScope;
    NiRefPtr<KtFont> m_spFont;
    NiImageConverterPtr m_spPreviousConverter;
    bool m_bWritten = false;
};
