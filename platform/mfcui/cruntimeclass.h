#pragma once
// Run-time classes: what a document template needs to make documents, frames and views of the
// program's classes. DECLARE_DYNCREATE in the class, IMPLEMENT_DYNCREATE beside its code,
// RUNTIME_CLASS(name) where the class is named.
#include "mfc/cobject.h"

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of the class (nullptr for a class that cannot be made).
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const
    {
        for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
            if (c == base)
                return true;
        return false;
    }
};

#define DECLARE_DYNAMIC(theClass)                                                                    \
public:                                                                                              \
    static CRuntimeClass* ZorvRuntimeClass();

#define DECLARE_DYNCREATE(theClass)                                                                  \
    DECLARE_DYNAMIC(theClass)                                                                        \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                       \
    CRuntimeClass* theClass::ZorvRuntimeClass()                                                      \
    {                                                                                                \
        static CRuntimeClass rc{#theClass, nullptr, ZorvRuntimeClassOf<baseClass>()};              \
        return &rc;                                                                                  \
    }

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                     \
    CObject* theClass::CreateObject() { return new theClass; }                                       \
    CRuntimeClass* theClass::ZorvRuntimeClass()                                                      \
    {                                                                                                \
        static CRuntimeClass rc{#theClass, &theClass::CreateObject, ZorvRuntimeClassOf<baseClass>()}; \
        return &rc;                                                                                  \
    }

#define RUNTIME_CLASS(theClass) (theClass::ZorvRuntimeClass())

// The run-time class of a base (nullptr for a base without one).
template <class T>
CRuntimeClass* ZorvRuntimeClassOf()
{
    if constexpr (requires { T::ZorvRuntimeClass(); })
        return T::ZorvRuntimeClass();
    else
        return nullptr;
}
