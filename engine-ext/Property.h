#pragma once

#include <cstdint>

class CBaseObject;
class PropertySet;

// The four value types a property can have.
enum class PropertyType { Bool, Int, UnsignedInt, Float };

// PropertyTypeOf
//   The value type of a C++ type; only the four types have one.
template <class T>
struct PropertyTypeOf;
template <>
struct PropertyTypeOf<bool> {
    static constexpr PropertyType kType = PropertyType::Bool;
};
template <>
struct PropertyTypeOf<std::int32_t> {
    static constexpr PropertyType kType = PropertyType::Int;
};
template <>
struct PropertyTypeOf<std::uint32_t> {
    static constexpr PropertyType kType = PropertyType::UnsignedInt;
};
template <>
struct PropertyTypeOf<float> {
    static constexpr PropertyType kType = PropertyType::Float;
};

// A property value of one of the four types; the type says which member holds it.
struct PropertyValue {
    PropertyType eType = PropertyType::Bool;
    bool bValue = false;
    std::int32_t iValue = 0;
    std::uint32_t uiValue = 0;
    float fValue = 0.0f;

    static PropertyValue FromBool(bool b) { return From(b); }

    // From
    //   A value of T's type holding kValue.
    template <class T>
    static PropertyValue From(T kValue) {
        PropertyValue kResult;
        kResult.eType = PropertyTypeOf<T>::kType;
        kResult.Store(kValue);
        return kResult;
    }

    // As
    //   The member of T's type (whatever eType says).
    template <class T>
    T As() const;

private:
    void Store(bool b) { bValue = b; }
    void Store(std::int32_t i) { iValue = i; }
    void Store(std::uint32_t ui) { uiValue = ui; }
    void Store(float f) { fValue = f; }
};

template <>
inline bool PropertyValue::As<bool>() const {
    return bValue;
}
template <>
inline std::int32_t PropertyValue::As<std::int32_t>() const {
    return iValue;
}
template <>
inline std::uint32_t PropertyValue::As<std::uint32_t>() const {
    return uiValue;
}
template <>
inline float PropertyValue::As<float>() const {
    return fValue;
}

// One declared property of a class: a name (a program text, not copied), the set it belongs
// to, its value type and the accessors that read and write it on an object.
class Property {
public:
    Property(const char* pcName, PropertySet* pkOwner) : m_pcName(pcName), m_pkOwner(pkOwner) {}
    virtual ~Property() = default;

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // GetType
    //   The value type.
    virtual PropertyType GetType() const = 0;

    // Get
    //   The value read from pkObject; a default value of the type without a getter.
    virtual PropertyValue Get(CBaseObject* pkObject) const = 0;

    // Set
    //   Writes the value into pkObject; nothing for a record without a setter or a value of
    //   another type.
    virtual void Set(CBaseObject* pkObject, const PropertyValue& kValue) const = 0;

    const char* GetName() const { return m_pcName; }
    PropertySet* GetOwner() const { return m_pkOwner; }

private:
    const char* m_pcName;
    PropertySet* m_pkOwner;
};

// A property of type T read and written through plain functions that take the object.
template <class T>
class FunctionProperty : public Property {
public:
    using Getter = T (*)(CBaseObject*);
    using Setter = void (*)(CBaseObject*, T);

    FunctionProperty(const char* pcName, PropertySet* pkOwner, Getter pfnGet, Setter pfnSet)
        : Property(pcName, pkOwner), m_pfnGet(pfnGet), m_pfnSet(pfnSet) {}

    PropertyType GetType() const override { return PropertyTypeOf<T>::kType; }

    PropertyValue Get(CBaseObject* pkObject) const override {
        return PropertyValue::From<T>(m_pfnGet ? m_pfnGet(pkObject) : T());
    }

    void Set(CBaseObject* pkObject, const PropertyValue& kValue) const override {
        if (m_pfnSet && kValue.eType == PropertyTypeOf<T>::kType) {
            m_pfnSet(pkObject, kValue.As<T>());
        }
    }

private:
    Getter m_pfnGet;
    Setter m_pfnSet;
};

// A property of type T read and written through member functions of the concrete class TClass
// (a CBaseObject); the object is converted to TClass before the call, a null object staying
// null (and then nothing is called).
template <class TClass, class T>
class MemberProperty : public Property {
public:
    using Getter = T (TClass::*)() const;
    using Setter = void (TClass::*)(T);

    MemberProperty(const char* pcName, PropertySet* pkOwner, Getter pfnGet, Setter pfnSet)
        : Property(pcName, pkOwner), m_pfnGet(pfnGet), m_pfnSet(pfnSet) {}

    PropertyType GetType() const override { return PropertyTypeOf<T>::kType; }

    PropertyValue Get(CBaseObject* pkObject) const override {
        TClass* pkTyped = static_cast<TClass*>(pkObject);
        return PropertyValue::From<T>(pkTyped && m_pfnGet ? (pkTyped->*m_pfnGet)() : T());
    }

    void Set(CBaseObject* pkObject, const PropertyValue& kValue) const override {
        TClass* pkTyped = static_cast<TClass*>(pkObject);
        if (pkTyped && m_pfnSet && kValue.eType == PropertyTypeOf<T>::kType) {
            (pkTyped->*m_pfnSet)(kValue.As<T>());
        }
    }

private:
    Getter m_pfnGet;
    Setter m_pfnSet;
};
