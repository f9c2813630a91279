/*
 * Ends the build of a solid feature and puts its result in the model. A build moves its profile
 * onto the sketch plane with ProfileDisplacement, makes m_shape and calls FinishBuild, which
 * either presents that shape or subtracts it from the previous solid's. Place then takes a built
 * shape and moves it to the member's insertion point. The key functions write down what a shape
 * depends on, so that equal keys can stand for equal shapes.
 */
#include "parametric/solid.h"

#include "parametric/bujea.h"
#include "parametric/sketch.h"

#include <AIS_Shape.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax3.hxx>
#include <gp_Vec.hxx>

CSolid::~CSolid() = default;

void CSolid::Erase(CSolid* solid, const Handle(AIS_InteractiveContext)& context)
{
    if (!solid || context.IsNull() || solid->m_presentation.IsNull())
        return;
    context->Erase(solid->m_presentation, Standard_False);
}

bool CSolid::ProfileDisplacement(const CSketch& sketch, gp_Trsf& displacement)
{
    const CZorvGeVector3d normal = sketch.Normal();
    // A gp_Dir cannot be made from a zero vector, so a zero normal is turned away first.
    if (normal.isZeroLength(1.0e-12))
        return false;
    try {
        const CParamPoint& origin = sketch.GetOrigin();
        const gp_Ax3 sketchFrame(gp_Pnt(origin.x, origin.y, origin.z), gp_Dir(normal.x, normal.y, normal.z));
        const gp_Ax3 worldFrame(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0));
        gp_Trsf trsf;
        // With the origin at (10, 0, 5) and the normal along +Z the move is a plain shift: profile
        // point (1, 2, 0) lands at (11, 2, 5).
        trsf.SetDisplacement(worldFrame, sketchFrame);
        displacement = trsf;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool CSolid::AppendGeometryKey(std::string& key, int previous) const
{
    key += 'S';
    key += static_cast<char>('0' + m_kind);
    key += m_cut ? 'c' : 'p';
    AppendGeometryKeyNumber(key, previous);
    return true;
}

bool CSolid::AppendProfileKey(std::string& key, int previous, const CStringA& profile, double first,
                              double second) const
{
    const CSketch* sketch = m_member ? m_member->FindSketch(profile) : nullptr;
    // The qualified call stays on the base version; a virtual one would land in an override, which
    // may itself be what called this method.
    if (!CSolid::AppendGeometryKey(key, previous) || (sketch && !sketch->AppendGeometryKey(key)))
        return false;
    key += sketch ? '|' : '-';
    AppendGeometryKeyNumber(key, first);
    AppendGeometryKeyNumber(key, second);
    return true;
}

void CSolid::Place(const TopoDS_Shape& built, bool active, bool presented, const gp_Trsf& insertion,
                   const Handle(AIS_InteractiveContext)& context)
{
    // This must come first: once m_presentation is replaced, the context can no longer be told
    // which presentation to drop.
    RemovePresentation(context);
    m_shape = built.IsNull() ? TopoDS_Shape() : BRepBuilderAPI_Transform(built, insertion, Standard_False).Shape();
    m_active = active;
    m_presentation.Nullify();
    if (presented && !m_shape.IsNull())
        m_presentation = new AIS_Shape(m_shape);
}

void CSolid::RemovePresentation(const Handle(AIS_InteractiveContext)& context)
{
    if (!context.IsNull() && !m_presentation.IsNull())
        context->Remove(m_presentation, Standard_False);
}

void CSolid::FinishBuild(const Handle(AIS_InteractiveContext)& context)
{
    if (!m_cut) {
        m_presentation = new AIS_Shape(m_shape);
        return;
    }
    // A previous solid whose own build made nothing has nothing to cut from.
    if (!m_previous || m_previous->m_shape.IsNull())
        return;
    try {
        BRepAlgoAPI_Cut cut(m_previous->m_shape, m_shape);
        // A failed cut leaves this solid with a null shape and no new presentation, and the
        // previous solid stays as it was, still active.
        if (!cut.IsDone()) {
            m_shape.Nullify();
            return;
        }
        m_shape = cut.Shape();
    } catch (const Standard_Failure&) {
        m_shape.Nullify();
        return;
    }
    m_presentation = new AIS_Shape(m_shape);
    Erase(m_previous, context);
    m_previous->m_active = false;
}
