#pragma once

// Byte fixtures of morph data for the morph controller's files, shared by its tests and the
// fuzz seed writer.

#include <cstdint>

#include "engine/animation/NiKeyLibrary.h"
#include "testkit/ByteBuilder.h"

// AppendRowMorphData
//   Morph data of two targets over four vertices with relative targets: the base (j, 0, 0) and
//   a lift (0, 1, 0) at each vertex. bNamed (files from 10.1.0.104) gives each target its name
//   and legacy weight; older files key the lift with the target (0 at 0 s, 1 at 2 s).
inline void AppendRowMorphData(ByteBuilder& kBytes, bool bNamed) {
    kBytes.U32(2).U32(4).U8(1);
    for (int iTarget = 0; iTarget < 2; iTarget++) {
        if (bNamed) {
            kBytes.SizedText(iTarget == 0 ? "Base" : "Lift").Float(0.0f);
        } else if (iTarget == 0) {
            kBytes.U32(0).U32(NiKeyLibrary::LINKEY);
        } else {
            kBytes.U32(2).U32(NiKeyLibrary::LINKEY).Float(0).Float(0).Float(2).Float(1);
        }
        for (int j = 0; j < 4; j++) {
            kBytes.Float(iTarget == 0 ? static_cast<float>(j) : 0.0f);
            kBytes.Float(iTarget == 0 ? 0.0f : 1.0f).Float(0.0f);
        }
    }
}
