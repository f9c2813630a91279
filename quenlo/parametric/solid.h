#pragma once
// CSolid: the base of a member's solid features (CExtrude, CLoft, CRevolve, CSweep).
//
// A solid holds the shape its build made and a presentation of it, the solid a cut removes
// material from, its member, and whether it still takes part in the member's fused shape (a
// later cut that consumes it clears that flag). It also offers what every build shares: the
// placement of a sketch profile in model space, and the common end of a build (a
// presentation, or the cut from the previous solid). A build makes the shape where the part
// file puts it; the member then places it at its insertion point (Place).
#include "ifc/jexobject.h"

#include <gp_Trsf.hxx>

#include <string>

class CBuJea;
class CSketch;

class CSolid : public CJexObject {
public:
    CSolid() = default;
    ~CSolid() override;
    CSolid(const CSolid&) = delete;
    CSolid& operator=(const CSolid&) = delete;

    // Erases the solid's presentation from the context (no viewer update); nothing when either
    // is missing.
    static void Erase(CSolid* solid, const Handle(AIS_InteractiveContext)& context);

    CSolid* GetPreviousSolid() const { return m_previous; }
    void SetPreviousSolid(CSolid* previous) { m_previous = previous; }
    CBuJea* GetMember() const { return m_member; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsCut() const { return m_cut; }
    void SetCut(bool cut) { m_cut = cut; }

    // The move that takes a profile drawn in the sketch's own plane (z = 0 about the origin)
    // onto the sketch plane in model space: from the frame at (0, 0, 0) along +Z to the frame at
    // the sketch's origin along its normal (each frame's X direction derived by Open CASCADE).
    // False when the sketch has no usable normal (no coordinate system, parallel directions).
    static bool ProfileDisplacement(const CSketch& sketch, gp_Trsf& displacement);

    // Appends to the member's geometry key what the build makes the shape of: the kind,
    // whether the solid cuts and from which solid (`previous`: its place among the member's
    // solids, -1 for none), and (in the kinds that build) the solid's own values. False when
    // they cannot be told: the member then builds shapes of its own.
    virtual bool AppendGeometryKey(std::string& key, int previous) const;
    // Takes what a build made where the part file puts it (this solid's build, or one of the
    // same key in another member): `built` moved by `insertion`, the active flag, and a new
    // presentation of it when that build made one. The presentation it had is removed from
    // the context.
    void Place(const TopoDS_Shape& built, bool active, bool presented, const gp_Trsf& insertion,
               const Handle(AIS_InteractiveContext)& context);

protected:
    // The key of a solid built on one profile sketch: the base's, the sketch's (or a mark that
    // there is none) and the two values the build takes besides.
    bool AppendProfileKey(std::string& key, int previous, const CStringA& profile, double first, double second) const;
    // Removes the current presentation from the context, when there are both.
    void RemovePresentation(const Handle(AIS_InteractiveContext)& context);
    // The end every build shares, once the shape is made: not a cut: a new presentation of the
    // shape. A cut with a previous solid that has a shape: the shape becomes the previous
    // solid's shape minus this one, with a new presentation; the previous solid is erased
    // from the context and no longer active. A cut without a previous solid (or whose
    // previous solid was never built) keeps the uncut tool and gets no new presentation.
    void FinishBuild(const Handle(AIS_InteractiveContext)& context);

    CSolid* m_previous = nullptr;
    CBuJea* m_member = nullptr;
    bool m_active = true;
    bool m_cut = false;
};
