#pragma once

#include <cstdint>

#include "engine/core/image/NiTexture.h"
#include "engine/core/texture/NiTexturingProperty.h"

// What the texturing-property tests share: a texture of a fixed size that needs no renderer or
// file, and maps that count how many of them are alive, so that tests see which maps the
// property deletes.

class TestTexture : public NiTexture {
    NiDeclareTypeRecord(TestTexture, NiTexture);

public:
    explicit TestTexture(std::uint32_t uiWidth = 8, std::uint32_t uiHeight = 8)
        : m_uiWidth(uiWidth), m_uiHeight(uiHeight) {}
    std::uint32_t GetWidth() const override { return m_uiWidth; }
    std::uint32_t GetHeight() const override { return m_uiHeight; }

private:
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

// Counts the live maps of each kind made by the tests.
struct LiveMaps {
    static inline int ms_iCount = 0;
};

class CountedMap : public NiTexturingProperty::Map {
public:
    explicit CountedMap(NiTexture* pkTexture = nullptr, std::uint32_t uiIndex = 0)
        : Map(pkTexture, uiIndex) {
        LiveMaps::ms_iCount++;
    }
    ~CountedMap() override { LiveMaps::ms_iCount--; }
};

class CountedBumpMap : public NiTexturingProperty::BumpMap {
public:
    CountedBumpMap() { LiveMaps::ms_iCount++; }
    ~CountedBumpMap() override { LiveMaps::ms_iCount--; }
};

class CountedShaderMap : public NiTexturingProperty::ShaderMap {
public:
    explicit CountedShaderMap(std::uint32_t uiID = 0)
        : ShaderMap(nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                    NiTexturingProperty::FILTER_BILERP, uiID) {
        LiveMaps::ms_iCount++;
    }
    ~CountedShaderMap() override { LiveMaps::ms_iCount--; }
};
