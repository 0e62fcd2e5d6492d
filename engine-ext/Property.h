#pragma once

#include <cstdint>

class CBaseObject;
class PropertySet;

// The four value types a property can have.
enum class PropertyType { Bool, Int, UnsignedInt, Float };

// A property value of one of the four types; the type says which member holds it.
struct PropertyValue {
    PropertyType eType = PropertyType::Bool;
    bool bValue = false;
    std::int32_t iValue = 0;
    std::uint32_t uiValue = 0;
    float fValue = 0.0f;

    static PropertyValue FromBool(bool b) {
        PropertyValue kValue;
        kValue.eType = PropertyType::Bool;
        kValue.bValue = b;
        return kValue;
    }
};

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
    //   The value read from pkObject; a default value of the type for a null object.
    virtual PropertyValue Get(CBaseObject* pkObject) const = 0;

    // Set
    //   Writes the value into pkObject; nothing for a null object, a record without a setter
    //   or a value of another type.
    virtual void Set(CBaseObject* pkObject, const PropertyValue& kValue) const = 0;

    const char* GetName() const { return m_pcName; }
    PropertySet* GetOwner() const { return m_pkOwner; }

private:
    const char* m_pcName;
    PropertySet* m_pkOwner;
};

// A Boolean property read and written through member functions of the concrete class TClass
// (a CBaseObject); the object is converted to TClass before the call.
template <class TClass>
class MemberBoolProperty : public Property {
public:
    using Getter = bool (TClass::*)() const;
    using Setter = void (TClass::*)(bool);

    MemberBoolProperty(const char* pcName, PropertySet* pkOwner, Getter pfnGet, Setter pfnSet)
        : Property(pcName, pkOwner), m_pfnGet(pfnGet), m_pfnSet(pfnSet) {}

    PropertyType GetType() const override { return PropertyType::Bool; }

    PropertyValue Get(CBaseObject* pkObject) const override {
        TClass* pkTyped = static_cast<TClass*>(pkObject);
        return PropertyValue::FromBool(pkTyped && m_pfnGet ? (pkTyped->*m_pfnGet)() : false);
    }

    void Set(CBaseObject* pkObject, const PropertyValue& kValue) const override {
        TClass* pkTyped = static_cast<TClass*>(pkObject);
        if (pkTyped && m_pfnSet && kValue.eType == PropertyType::Bool) {
            (pkTyped->*m_pfnSet)(kValue.bValue);
        }
    }

private:
    Getter m_pfnGet;
    Setter m_pfnSet;
};
