#pragma once
// CJexObject: the common base of every object the building model places in the 3D scene
// (templates, IFC models, members, solid features, modifiers).
//
// It carries the object's interactive presentation and resulting shape, and offers two
// operations that the document, templates and the property grid call without knowing the
// class: Build (make the shapes for a context) and Update (re-evaluate expressions after a
// parameter changed). The base versions do nothing.
#include "mfc/cstring.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_InteractiveObject.hxx>
#include <TopoDS_Shape.hxx>

class CParameterTable;

class CJexObject {
public:
    // Kinds of solid features and modifiers; other classes leave the kind at kUnset.
    enum Kind : int {
        kUnset = -1,
        kExtrude = 0,
        kLoft = 1,
        kRevolve = 2,
        kSweep = 3,
        kArray = 12,
    };

    CJexObject() = default;
    CJexObject(const CJexObject&) = default;
    CJexObject& operator=(const CJexObject&) = default;
    // Releases the shape and the presentation handle. Virtual, so that an owner that holds a
    // derived object through this base may destroy it safely.
    virtual ~CJexObject();

    // Builds the object's shapes for the given context. The base does nothing.
    virtual void Build(Handle(AIS_InteractiveContext) context);
    // Re-evaluates the object's expressions after the named parameter changed, against the
    // table. The base does nothing.
    virtual void Update(CStringA name, CParameterTable* table);

    const Handle(AIS_InteractiveObject)& GetPresentation() const { return m_presentation; }
    void SetPresentation(const Handle(AIS_InteractiveObject)& presentation) { m_presentation = presentation; }
    const TopoDS_Shape& GetShape() const { return m_shape; }
    void SetShape(const TopoDS_Shape& shape) { m_shape = shape; }
    int GetKind() const { return m_kind; }

protected:
    Handle(AIS_InteractiveObject) m_presentation;
    TopoDS_Shape m_shape;
    int m_kind = kUnset;
};
