#pragma once

// What the mesh particle and mesh emitter tests share: mesh particle data and systems built in
// code, named scene objects that clones keep the names of, meshes with a material, and
// controllers that record when they run.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry/NiTriShape.h"
#include "engine/core/geometry/tests/GeometryTestSupport.h"
#include "engine/core/object/NiObjectNET.h"
#include "engine/core/object/NiTimeController.h"
#include "engine/core/scene/NiNode.h"
#include "engine/core/texture/NiMaterialProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/tests/PSysTestSupport.h"

// ParticleTest with clones named after their sources, so that a test can tell which master an
// instance was cloned from.
class MeshParticleTest : public ParticleTest {
protected:
    void StartTestLibraries() override {
        ParticleTest::StartTestLibraries();
        m_uiNaming = NiObjectNET::ms_uiCloneNaming;
        NiObjectNET::ms_uiCloneNaming = 1;
    }
    void StopTestLibraries() override {
        NiObjectNET::ms_uiCloneNaming = m_uiNaming;
        ParticleTest::StopTestLibraries();
    }

    std::uint32_t m_uiNaming = 0;
};

// MakeMeshData
//   Mesh particle data as MakeData makes particle data, with an empty container.
inline NiRefPtr<NiMeshPSysData> MakeMeshData(std::uint16_t usCapacity, std::uint16_t usActive,
                                             const DataArrays& kArrays = {}) {
    return MakeData<NiMeshPSysData>(usCapacity, usActive, kArrays);
}

// NamedNode
//   A node named pcName.
inline NiRefPtr<NiNode> NamedNode(const char* pcName) {
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetName(pcName);
    return spNode;
}

// NameOf
//   The object's name as a text ("" for none or no object).
inline std::string NameOf(const NiObjectNET* pkObject) {
    return pkObject && pkObject->GetName() ? pkObject->GetName() : "";
}

// MakeSquareMesh
//   The unit square (two triangles) named pcName, with a material of its own.
inline NiRefPtr<NiTriShape> MakeSquareMesh(const char* pcName) {
    NiRefPtr<NiTriShape> spMesh = new NiTriShape(MakeShapeData(SquareArrays(), {0, 1, 2, 0, 2, 3}));
    spMesh->SetName(pcName);
    spMesh->AttachPropertyRef(new NiMaterialProperty);
    return spMesh;
}

// A controller that logs its name and keeps its update times; its clones log into the same
// list. It accepts any target.
class LogController : public NiTimeController {
    NiDeclareTypeRecord(LogController, NiTimeController);

public:
    LogController(const char* pcName, std::vector<std::string>* pkLog)
        : m_kName(pcName), m_pkLog(pkLog) {}

    NiObject* MakeClone(NiCloneContext& kCloning) override {
        LogController* pkClone = new LogController(m_kName.c_str(), m_pkLog);
        CopyMembers(pkClone, kCloning);
        return pkClone;
    }

    void Update(float fTime) override {
        m_kTimes.push_back(fTime);
        if (m_pkLog) {
            m_pkLog->push_back(m_kName);
        }
    }

    bool TargetIsRequiredType(NiObjectNET* /*pkTarget*/) const override { return true; }

    std::string m_kName;
    std::vector<std::string>* m_pkLog;
    std::vector<float> m_kTimes;
};

// A modifier that logs each simulation step: its time and the system's world translation.
class StepLogModifier : public NiPSysModifier {
    NiDeclareTypeRecord(StepLogModifier, NiPSysModifier);

public:
    explicit StepLogModifier(std::vector<std::string>* pkLog) : m_pkLog(pkLog) {
        SetName("step log");
    }

    void Update(float fTime, NiPSysData* /*pkData*/) override {
        m_pkLog->push_back("step " + std::to_string(fTime));
        if (m_pkSystem) {
            m_kWorldTranslates.push_back(m_pkSystem->GetWorldTranslate());
        }
    }

    std::vector<std::string>* m_pkLog;
    std::vector<NiPoint3> m_kWorldTranslates;
};
