#pragma once

#include <type_traits>

#include "engine/core/object/NiRefPtr.h"

// One constant record per class: its name and its parent's record. The record's address is the
// class's identity; type tests walk the parent links comparing addresses, never names.
class NiTypeRecord {
public:
    // NiTypeRecord
    //   Names a class and its parent's record; a null parent makes the class a root.
    constexpr NiTypeRecord(const char* pcName, const NiTypeRecord* pkParent)
        : m_pcName(pcName), m_pkParent(pkParent) {}

    // A copy would be a different class identity.
    NiTypeRecord(const NiTypeRecord&) = delete;
    NiTypeRecord& operator=(const NiTypeRecord&) = delete;

    // GetName
    //   Returns the class name, a static text that lives as long as the program.
    constexpr const char* GetName() const { return m_pcName; }

    // GetParent
    //   Returns the parent class's record, or null for a root class.
    constexpr const NiTypeRecord* GetParent() const { return m_pkParent; }

private:
    const char* m_pcName;
    const NiTypeRecord* m_pkParent;
};

// Declares the record of a root class (NiObject and the few counted roots beside it) and the
// virtual GetTypeRecord that every class below it overrides. Leaves the access public.
#define NiDeclareRootTypeRecord(classname) NiDeclareNamedRootTypeRecord(#classname)

// Declares the record of a class derived from parentname, e.g. NiDeclareTypeRecord(NiNode,
// NiAVObject). Leaves the access public.
#define NiDeclareTypeRecord(classname, parentname) NiDeclareNamedTypeRecord(#classname, parentname)

// The same two with the record's name given as text, for nested classes whose record names
// their outer class ("NiInputSystem::CreateParams").
#define NiDeclareNamedRootTypeRecord(name)                                                         \
public:                                                                                            \
    static constexpr NiTypeRecord ms_kTypeRecord{name, nullptr};                                   \
    static const NiTypeRecord* GetStaticTypeRecord() {                                             \
        return &ms_kTypeRecord;                                                                    \
    }                                                                                              \
    virtual const NiTypeRecord* GetTypeRecord() const {                                            \
        return &ms_kTypeRecord;                                                                    \
    }                                                                                              \
    static_assert(true)

#define NiDeclareNamedTypeRecord(name, parentname)                                                 \
public:                                                                                            \
    static constexpr NiTypeRecord ms_kTypeRecord{name, &parentname::ms_kTypeRecord};               \
    static const NiTypeRecord* GetStaticTypeRecord() {                                             \
        return &ms_kTypeRecord;                                                                    \
    }                                                                                              \
    const NiTypeRecord* GetTypeRecord() const override {                                           \
        return &ms_kTypeRecord;                                                                    \
    }                                                                                              \
    static_assert(true)

// NiIsKindOf
//   Returns pkObject when its class is pkRecord's class or derives from it; returns null for a
//   null object or any other class (siblings, descendants, other roots).
template <class T>
T* NiIsKindOf(const NiTypeRecord* pkRecord, T* pkObject) {
    if (!pkObject) {
        return nullptr;
    }
    for (const NiTypeRecord* pkWalk = pkObject->GetTypeRecord(); pkWalk;
         pkWalk = pkWalk->GetParent()) {
        if (pkWalk == pkRecord) {
            return pkObject;
        }
    }
    return nullptr;
}

// NiIsKindOf
//   The same test on a smart pointer's object; the result holds no reference.
template <class T>
T* NiIsKindOf(const NiTypeRecord* pkRecord, const NiRefPtr<T>& spObject) {
    return NiIsKindOf(pkRecord, static_cast<T*>(spObject));
}

// NiIsExactKindOf
//   Returns true when pkObject's class is exactly pkRecord's class; false for a subclass, any
//   other class or a null object.
template <class T>
bool NiIsExactKindOf(const NiTypeRecord* pkRecord, const T* pkObject) {
    return pkObject && pkObject->GetTypeRecord() == pkRecord;
}

// NiGetClassName
//   Returns the name of pkObject's class, or null for a null object.
template <class T>
const char* NiGetClassName(const T* pkObject) {
    return pkObject ? pkObject->GetTypeRecord()->GetName() : nullptr;
}

// NiDynamicCast
//   Returns pkObject as a TTarget when it is one (or derives from it), else null.
template <class TTarget, class T>
TTarget* NiDynamicCast(T* pkObject) {
    return static_cast<TTarget*>(
        NiIsKindOf(std::remove_cv_t<TTarget>::GetStaticTypeRecord(), pkObject));
}

// NiDynamicCast
//   The same test on a smart pointer's object; the result holds no reference.
template <class TTarget, class T>
TTarget* NiDynamicCast(const NiRefPtr<T>& spObject) {
    return NiDynamicCast<TTarget>(static_cast<T*>(spObject));
}
