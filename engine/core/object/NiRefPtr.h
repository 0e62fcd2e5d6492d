#pragma once

#include <type_traits>

// A smart pointer that holds one reference to an NiRefObject-derived object, or null. It is one
// pointer wide; copying it costs one atomic increment, letting go of it one atomic decrement.
template <class T>
class NiRefPtr {
public:
    // NiRefPtr
    //   Holds pkObject and adds a reference to it; a null pointer holds nothing.
    NiRefPtr(T* pkObject = nullptr);

    // NiRefPtr (copy)
    //   Holds the same object as kPtr with one more reference; null stays null.
    NiRefPtr(const NiRefPtr& kPtr);

    // NiRefPtr (converting)
    //   Holds kPtr's object seen as a T; only from pointers to classes derived from T.
    template <class U>
    requires std::is_convertible_v<U*, T*> NiRefPtr(const NiRefPtr<U>& kPtr);

    // ~NiRefPtr
    //   Releases the held object, which deletes it when this was the last reference.
    ~NiRefPtr();

    // operator=
    //   Holds pkObject instead of the old object; the same object again changes nothing.
    NiRefPtr& operator=(T* pkObject);

    // operator=
    //   Holds kPtr's object instead of the old object; the same object again changes nothing.
    NiRefPtr& operator=(const NiRefPtr& kPtr);

    // operator T*
    //   Returns the held object, or null; the caller gains no reference.
    operator T*() const { return m_pkObject; }

    // operator*
    //   Returns the held object; it must not be null.
    T& operator*() const { return *m_pkObject; }

    // operator->
    //   Returns the held object for member access; it must not be null.
    T* operator->() const { return m_pkObject; }

    // operator==
    //   Returns true when both point at the same object (or both are null).
    bool operator==(const NiRefPtr& kPtr) const { return m_pkObject == kPtr.m_pkObject; }

    // operator==
    //   Returns true when pkObject is the held object (or both are null). The parameter is not
    //   a pointer to const, so that the built-in pointer comparison does not tie with it.
    bool operator==(T* pkObject) const { return m_pkObject == pkObject; }

    // operator==
    //   Returns true when a smart pointer to a related class holds the same object.
    template <class U>
    requires(!std::is_same_v<U, T> &&
             (std::is_convertible_v<U*, T*> || std::is_convertible_v<T*, U*>)) bool
    operator==(const NiRefPtr<U>& kPtr) const {
        return m_pkObject == static_cast<U*>(kPtr);
    }

private:
    T* m_pkObject;
};

template <class T>
NiRefPtr<T>::NiRefPtr(T* pkObject) : m_pkObject(pkObject) {
    if (m_pkObject) {
        m_pkObject->IncRefCount();
    }
}

template <class T>
NiRefPtr<T>::NiRefPtr(const NiRefPtr& kPtr) : m_pkObject(kPtr.m_pkObject) {
    if (m_pkObject) {
        m_pkObject->IncRefCount();
    }
}

template <class T>
template <class U>
requires std::is_convertible_v<U*, T*> NiRefPtr<T>::NiRefPtr(const NiRefPtr<U>& kPtr)
    : m_pkObject(kPtr) {
    if (m_pkObject) {
        m_pkObject->IncRefCount();
    }
}

template <class T>
NiRefPtr<T>::~NiRefPtr() {
    if (m_pkObject) {
        m_pkObject->DecRefCount();
    }
}

template <class T>
NiRefPtr<T>& NiRefPtr<T>::operator=(T* pkObject) {
    if (m_pkObject != pkObject) {
        // Reference the new object before releasing the old one: the old object may hold the
        // only reference to the new one (sp = sp->m_spNext), and its release would delete it.
        if (pkObject) {
            pkObject->IncRefCount();
        }
        T* pkOld = m_pkObject;
        m_pkObject = pkObject;
        if (pkOld) {
            pkOld->DecRefCount();
        }
    }
    return *this;
}

template <class T>
NiRefPtr<T>& NiRefPtr<T>::operator=(const NiRefPtr& kPtr) {
    return *this = kPtr.m_pkObject;
}
