#pragma once

// A stand-in shader factory for the skinning and spectral-glow tests: while it lives it is the
// process-wide factory and knows one shader per given name (by default the plain and glow pairs
// of the skinning library); attaching sets the geometry's shader, releasing clears it.
// ShaderNameOf reads a geometry's shader name back.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "client/characters/SkinningShaderDefaults.h"
#include "engine/core/geometry/NiGeometry.h"
#include "engine/core/geometry/NiShader.h"
#include "engine/core/geometry/NiShaderFactory.h"

namespace glowtest {

class GlowShaderFactory : public NiShaderFactory {
public:
    GlowShaderFactory()
        : GlowShaderFactory({kSkinningBaseMap, kSkinningHairDetailMap, kSkinningSpactralGlow,
                             kNoSkinningSpactralGlow}) {}
    // With bCheckImplementation every retrieval must ask for the default implementation.
    explicit GlowShaderFactory(std::set<std::string> kNames, bool bCheckImplementation = false)
        : m_pkBefore(GetInstance()), m_kNames(std::move(kNames)),
          m_bCheckImplementation(bCheckImplementation) {
        SetInstance(this);
    }
    ~GlowShaderFactory() override { SetInstance(m_pkBefore); }
    GlowShaderFactory(const GlowShaderFactory&) = delete;
    GlowShaderFactory& operator=(const GlowShaderFactory&) = delete;

    NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation,
                             bool /*bReportNotFound*/) override {
        if (m_bCheckImplementation) {
            EXPECT_EQ(uiImplementation, 0xFFFFFFFFu);
        }
        if (pcName == nullptr || m_kNames.count(pcName) == 0) {
            return nullptr;
        }
        NiShaderPtr& spShader = m_kShaders[pcName];
        if (spShader == nullptr) {
            spShader = new NiShader;
            spShader->SetName(pcName);
        }
        return spShader;
    }
    bool AttachShader(NiGeometry* pkGeometry, NiShader* pkShader) override {
        pkGeometry->SetShader(pkShader);
        return true;
    }
    bool ReleaseShader(NiGeometry* pkGeometry) override {
        pkGeometry->SetShader(nullptr);
        return true;
    }
    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t) override { return 0; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t, std::uint32_t) override { return 0; }
    const char* GetRendererString() const override { return "TEST"; }
    const char* GetFirstProgramDirectory(std::uint32_t&) override { return nullptr; }
    const char* GetNextProgramDirectory(std::uint32_t&) override { return nullptr; }
    void AddProgramDirectory(const char*) override {}
    void RemoveProgramDirectory(const char*) override {}
    void RemoveAllProgramDirectories() override {}

private:
    NiShaderFactory* m_pkBefore;
    std::set<std::string> m_kNames;
    bool m_bCheckImplementation;
    std::map<std::string, NiShaderPtr> m_kShaders;
};

// ShaderNameOf
//   The name of the geometry's shader; empty without one.
inline std::string ShaderNameOf(const NiGeometry* pkGeometry) {
    const NiShader* pkShader = pkGeometry != nullptr ? pkGeometry->GetShader() : nullptr;
    return pkShader != nullptr && pkShader->GetName() != nullptr ? pkShader->GetName() : "";
}

} // namespace glowtest
