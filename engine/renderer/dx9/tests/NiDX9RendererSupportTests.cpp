/*
 * Checks the renderer's static helpers by calling them directly, so no device is created. The
 * first two tests cover the stored error text and the mapping of creation arguments to Direct3D 9
 * values. The last two cover the row-vector and column-vector matrix layouts and the format size
 * table. The error text and the table are state shared through the class, so a test sets or fills
 * them before it reads them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/math/NiMatrix3.h"
#include "engine/core/math/NiPoint3.h"
#include "engine/renderer/dx9/NiDX9Renderer.h"

namespace {

TEST(NiDX9RendererSupport, TheLastErrorTextKeeps255Characters) {
    NiDX9Renderer::SetLastErrorString("Creation failed: no device");
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: no device");
    // The text is 300 characters, longer than what is kept, so the text read back has to be its
    // first 255 and still end with a terminator.
    const std::string kLong(300, 'x');
    NiDX9Renderer::SetLastErrorString(kLong.c_str());
    EXPECT_EQ(std::string(NiDX9Renderer::GetLastErrorString()), kLong.substr(0, 255));
    // Null is accepted and replaces the old text with an empty one; the 255 characters from before
    // must not stay.
    NiDX9Renderer::SetLastErrorString(nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");
}

TEST(NiDX9RendererSupport, CreationArgumentsBecomeDirect3DValues) {
    // The position in the array is the argument passed. Arguments 0, 9, 10 and 12 have no display
    // format here and give D3DFMT_UNKNOWN.
    const D3DFORMAT aeDisplay[] = {
        D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
        D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_UNKNOWN,
        D3DFMT_UNKNOWN,  D3DFMT_X4R4G4B4, D3DFMT_UNKNOWN,
    };
    for (std::uint32_t ui = 0; ui < std::size(aeDisplay); ui++) {
        EXPECT_EQ(NiDX9Renderer::GetDisplayFormat(ui), aeDisplay[ui]) << ui;
    }

    struct Sample {
        std::int32_t m_iAntiAlias;
        D3DMULTISAMPLE_TYPE m_eType;
    };
    // Negative arguments ask for the non-maskable type, 0 and 1 mean none, and 2 to 16 are passed
    // through as the sample count. 17 lies past the range and falls back to none.
    const Sample akSamples[] = {
        {-5, D3DMULTISAMPLE_NONMASKABLE},
        {-1, D3DMULTISAMPLE_NONMASKABLE},
        {0, D3DMULTISAMPLE_NONE},
        {1, D3DMULTISAMPLE_NONE},
        {2, static_cast<D3DMULTISAMPLE_TYPE>(2)},
        {16, static_cast<D3DMULTISAMPLE_TYPE>(16)},
        {17, D3DMULTISAMPLE_NONE},
    };
    for (const Sample& kSample : akSamples) {
        EXPECT_EQ(NiDX9Renderer::GetMultiSampleType(kSample.m_iAntiAlias), kSample.m_eType)
            << kSample.m_iAntiAlias;
    }

    // Arguments 1 to 4 give 1, 2, 4 and 8, not the argument itself; from 5 on the result is 0.
    const UINT auiIntervals[] = {D3DPRESENT_INTERVAL_IMMEDIATE, 1, 2, 4, 8, 0, 0};
    for (std::uint32_t ui = 0; ui < std::size(auiIntervals); ui++) {
        EXPECT_EQ(NiDX9Renderer::GetPresentInterval(ui), auiIntervals[ui]) << ui;
    }
}

TEST(NiDX9RendererSupport, TransformsBecomeRowAndColumnVectorMatrices) {
    NiMatrix3 kRotate;
    // The entries run from 1 to 9 row by row. As they all differ, a transposed or shifted result
    // cannot pass unnoticed.
    float fValue = 1.0f;
    for (unsigned int i = 0; i < 3; i++) {
        for (unsigned int j = 0; j < 3; j++) {
            kRotate.SetEntry(i, j, fValue);
            fValue += 1.0f;
        }
    }
    const NiPoint3 kTranslate(10.0f, 20.0f, 30.0f);
    D3DMATRIX kWorld;
    // The filler -7 shows which entries the conversion leaves alone: the first three of the fourth
    // column must still hold it afterwards.
    for (auto& afRow : kWorld.m) {
        for (float& fEntry : afRow) {
            fEntry = -7.0f;
        }
    }
    kWorld.m[3][3] = 1.0f;
    NiDX9Renderer::TransformToD3DMatrix(kWorld, kRotate, kTranslate, 2.0f);
    // Row vectors: the transpose, scaled, then the translation in the fourth row.
    const float afWorld[4][4] = {{2, 8, 14, -7}, {4, 10, 16, -7}, {6, 12, 18, -7}, {10, 20, 30, 1}};
    for (unsigned int i = 0; i < 4; i++) {
        for (unsigned int j = 0; j < 4; j++) {
            EXPECT_EQ(kWorld.m[i][j], afWorld[i][j]) << i << "," << j;
        }
    }

    D3DMATRIX kShader;
    for (auto& afRow : kShader.m) {
        for (float& fEntry : afRow) {
            fEntry = -7.0f;
        }
    }
    NiDX9Renderer::TransformToShaderMatrix(kShader, kRotate, kTranslate, 0.5f);
    // Column vectors: the rotation keeps its rows and is scaled, so entry [0][1] is 2 * 0.5 = 1.
    // The translation goes unscaled into the fourth column, and the fourth row is not written.
    const float afShader[4][4] = {
        {0.5f, 1.0f, 1.5f, 10}, {2.0f, 2.5f, 3.0f, 20}, {3.5f, 4.0f, 4.5f, 30}, {-7, -7, -7, -7}};
    for (unsigned int i = 0; i < 4; i++) {
        for (unsigned int j = 0; j < 4; j++) {
            EXPECT_EQ(kShader.m[i][j], afShader[i][j]) << i << "," << j;
        }
    }
}

TEST(NiDX9RendererSupport, TheFormatSizeTableHoldsBitsBelow118) {
    // GetFormatSize reads this table, so it has to be filled before the first lookup.
    NiDX9Renderer::InitializeFormatSizeTable();
    struct Case {
        DWORD m_uiFormat;
        std::uint8_t m_ucBits;
    };
    // 117 is the highest format number with a size. 118, 0xFFFFFFFF and four-character codes lie
    // beyond the table and must give 0, as numbers inside it without a size do, such as 37 and
    // 100.
    const Case akCases[] = {
        {0, 0},
        {20, 24},
        {21, 32},
        {37, 0},
        {80, 16},
        {100, 0},
        {116, 128},
        {117, 16},
        {118, 0},
        {0xFFFFFFFF, 0},
        {MAKEFOURCC('D', 'X', 'T', '1'), 0},
    };
    for (const Case& kCase : akCases) {
        EXPECT_EQ(NiDX9Renderer::GetFormatSize(static_cast<D3DFORMAT>(kCase.m_uiFormat)),
                  kCase.m_ucBits)
            << kCase.m_uiFormat;
    }
}

} // namespace
