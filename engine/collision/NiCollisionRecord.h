#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/math/NiPoint3.h"

class NiAVObject;

// The record of one contact, handed to the collision callbacks of both objects of a pair. It
// lives on the stack of the test that found the contact, for the duration of the report only:
// a callback copies what it keeps. Side A is the object whose callback is being called.
struct NiCollisionRecord {
    // The objects under which the two subtrees were registered with the collision set.
    NiAVObject* m_pkRegisteredA = nullptr;
    NiAVObject* m_pkRegisteredB = nullptr;
    // The objects that carry the collision data of the contact.
    NiAVObject* m_pkGeometryA = nullptr;
    NiAVObject* m_pkGeometryB = nullptr;
    // Time of first contact within the step, and the contact point in world space then.
    float m_fTime = 0.0f;
    NiPoint3 m_kPoint = NiPoint3::ZERO;
    // One normal per side at the contact.
    NiPoint3 m_kNormalA = NiPoint3::ZERO;
    NiPoint3 m_kNormalB = NiPoint3::ZERO;
    // Each side's triangle of a triangle contact as three pointers to its world positions;
    // null when the side touched with something other than a triangle.
    NiPoint3** m_ppkTriangleA = nullptr;
    NiPoint3** m_ppkTriangleB = nullptr;
    // The same triangles in the geometry's model space (pointers into its model vertices);
    // null when there is none.
    NiPoint3** m_ppkModelTriangleA = nullptr;
    NiPoint3** m_ppkModelTriangleB = nullptr;

    // SwapSides
    //   Turns the record to the other side's point of view: registered objects, geometry
    //   objects, normals and triangles change places; time and point stay.
    void SwapSides() {
        std::swap(m_pkRegisteredA, m_pkRegisteredB);
        std::swap(m_pkGeometryA, m_pkGeometryB);
        std::swap(m_kNormalA, m_kNormalB);
        std::swap(m_ppkTriangleA, m_ppkTriangleB);
        std::swap(m_ppkModelTriangleA, m_ppkModelTriangleB);
    }
};

// The function that hears of an object's contacts: 0 lets the search go on, 1 ends the whole
// traversal, 2 ends the search of this pair.
using NiCollisionCallback = std::int32_t (*)(NiCollisionRecord& kRecord);
