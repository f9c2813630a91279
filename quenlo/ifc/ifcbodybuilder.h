#pragma once
// CIfcBodyBuilder: turns the body representations of IFC products into Open CASCADE shapes.
//
// A product's body is its last "BODY" or "MODEL" shape representation that builds, placed in
// model coordinates by the product's placement chain. A representation becomes one compound,
// chosen by its "RepresentationType" (compared whole, without regard to case):
// - "SweptSolid": every item an extruded area solid (profiles: see ifcprofile.h); extrusions
//   of equal profiles (equal curves as read, whichever instances give them) along one
//   direction are made from one sweep of the profile's face whatever their lengths
//   (ifcprofilesweep.h; a profile with curved sides: each prism from a copy of the face, which
//   never changes), and equal ones along equal vectors are built once and placed by each item;
// - "Brep": the faces of every item's outer shell (the first item's surface colour is noted);
// - "MappedRepresentation": the mapped "BODY" representation moved to its mapping origin (the
//   mapping target is not read); each mapped representation is built once per builder (and
//   the builders made from it by MakeWorker) and shared by the items that map it; an item
//   that maps it takes its notes, its first failure and its surface colour;
// - "SurfaceModel": the faces of face-based and shell-based surface models;
// - "Clipping": boolean clipping results of extrusions, clipped by half-space solids (plain,
//   boxed or polygonally bounded) or by other extrusions.
// Faces are planar polygons; inner bounds become holes of their face. Polygon points closer
// than 10 mm to the previous point kept are merged.
//
// An Open CASCADE failure while building one representation item leaves that item out: the
// other items, representations and products go on. Every item left out is noted with its
// reason in the build log.
//
// One builder is used by one thread at a time; builders made by MakeWorker may build bodies of
// other products on other threads at the same time (the IFC reader allows concurrent reads).
#include "ifcengine/ifcengine.h"
#include "ifc/ifcbuildlog.h"
#include "ifc/ifccompositecurve.h"
#include "ifc/ifcprofilesweep.h"
#include "ifc/madeoncemap.h"
#include "ifc/ifcunits.h"

#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Bnd_Box;
class CIfcAxis2Placement3D;
class CIfcObject;
class CIfcReadProgress;
class gp_Dir;
class gp_Trsf;
class gp_Vec;

class CIfcBodyBuilder {
public:
    explicit CIfcBodyBuilder(const CIfcUnits& units = CIfcUnits());

    // The placed body of a product (an element or an opening). False (out untouched) when the
    // product has no representation, no BODY or MODEL representation builds, or its placement
    // makes no coordinate system. A placement or representation that the file gives but that
    // cannot be read (a missing instance, a value of the wrong type) leaves the product out with
    // that reason; a member of the representation list that cannot be read is noted and the
    // others are built.
    bool BuildShape(TopoDS_Shape& out, SdaiInstance product);
    // Cuts the openings of the element ("HasOpenings") out of the body in one boolean
    // operation (box openings right through a box wall without one: ifcboxopenings.h); an
    // opening that builds nothing is skipped; when the one cut fails, each opening is cut on
    // its own and those that fail are skipped. The number of openings cut.
    int CutOpenings(SdaiInstance element, TopoDS_Shape& body);

    // True when the product has a shape representation identified "Body" or "Model" (any case).
    static bool HasBodyRepresentation(SdaiInstance product);
    // Why the representation the file gives the product cannot be read: it refers to an
    // instance the file does not hold, is a value of the wrong type, or its list of
    // representations names a missing instance or something other than a representation.
    // Empty when nothing is wrong (an unset representation included). Such a product counts as
    // one with a body, left out for that reason.
    static std::string RepresentationDamage(SdaiInstance product);
    // Why the last BuildShape gave no body: the first reason noted while building it.
    const std::string& GetLastFailure() const { return m_lastFailure; }

    // Every product of the model is placed in the scene once: the first reader that claims it
    // makes it; false when it was claimed before.
    bool ClaimProduct(SdaiInstance product) { return m_claimed.insert(product).second; }
    bool IsClaimed(SdaiInstance product) const { return m_claimed.count(product) != 0; }

    // Openings cut one boolean per element (all openings at once); counts the booleans run.
    int GetCutOperations() const { return m_cutOperations; }

    // A builder for another thread: the same units and the same shared shapes (mapped
    // representations, profile faces, extrusions);
    // its own log, surface colour, last failure, claims and count of cuts. Its opening cuts run
    // on its own thread only (this builder's may use several).
    std::unique_ptr<CIfcBodyBuilder> MakeWorker() const;
    // Adds what a worker noted (its log and its cuts) to this builder.
    void MergeWorker(const CIfcBodyBuilder& worker);

    // While bodies are deferred, an element read with this builder only claims its parts and
    // notes what its body needs, and is queued here (in the order read); the caller builds the
    // queued bodies afterwards (CIfcObject::BuildQueued, see BuildQueuedBodies).
    void SetDeferBodies(bool defer) { m_deferBodies = defer; }
    bool DefersBodies() const { return m_deferBodies; }
    void QueueBody(CIfcObject* element);
    const std::vector<CIfcObject*>& GetQueuedBodies() const { return m_queued; }
    void ClearQueuedBodies() { m_queued.clear(); }
    // The read this builder serves tells `progress` how many of about `expected` elements are
    // queued, and the bodies built from the queue; null: nobody is told.
    void SetProgress(CIfcReadProgress* progress, int expected)
    {
        m_progress = progress;
        m_expected = expected;
    }
    CIfcReadProgress* GetProgress() const { return m_progress; }

    // One shape representation into a compound (possibly empty); true when something was added.
    bool BuildRepresentation(SdaiInstance representation, TopoDS_Shape& out);
    // Planar faces of an aggregate of IfcFace instances into a compound; true when one was made.
    bool BuildFaceSet(SdaiAggr faces, TopoDS_Shape& out);
    // An extruded area solid placed in the representation's coordinates; false (out untouched)
    // when no profile, wire, face or prism could be made (a zero direction or depth included).
    bool BuildExtrudedAreaSolid(SdaiInstance item, TopoDS_Shape& out);
    // An operand of a clipping: an extrusion or a nested clipping result.
    bool BuildOperand(SdaiInstance item, TopoDS_Shape& out);
    // A boolean clipping result: the first operand with the second one taken away (".UNION."
    // fuses, ".INTERSECTION." keeps the common part). A second operand that cannot be built
    // leaves the first whole. False when the first operand cannot be built.
    bool BuildClippingResult(SdaiInstance item, TopoDS_Shape& out);
    // A half-space solid (IfcHalfSpaceSolid, IfcBoxedHalfSpace, IfcPolygonalBoundedHalfSpace)
    // as a finite solid that covers its part of space around the box of the shape it clips.
    bool BuildHalfSpace(SdaiInstance item, const Bnd_Box& around, TopoDS_Shape& out);

    // Reads the surface colour a representation item is styled with (StyledByItem > Styles >
    // Styles > Styles > SurfaceColour); a colour found replaces GetSurfaceColour.
    void ReadSurfaceColour(SdaiInstance item);
    const std::optional<Quantity_Color>& GetSurfaceColour() const { return m_surfaceColour; }
    void ResetSurfaceColour() { m_surfaceColour.reset(); }

    const CIfcUnits& GetUnits() const { return m_units; }
    CIfcBuildLog& GetLog() { return m_log; }
    const CIfcBuildLog& GetLog() const { return m_log; }

private:
    bool BuildItem(const std::string& type, SdaiInstance item, int index, TopoDS_Shape& out);
    bool BuildMappedItem(SdaiInstance item, TopoDS_Shape& out);
    bool BuildSurfaceModel(SdaiInstance item, TopoDS_Shape& out);
    bool MakeFace(SdaiInstance face, TopoDS_Shape& out);
    // The clipping result `item` when it is no chain of half-spaces taken away.
    bool BuildGeneralClipping(SdaiInstance item, TopoDS_Shape& out);
    // `base` with the half-spaces taken away (innermost first).
    bool BuildHalfSpaceClipping(SdaiInstance base, const std::vector<SdaiInstance>& halfSpaces, TopoDS_Shape& out);
    // True when the half-space only shortens the extrusion (or leaves it whole): the stretch
    // [from, to] of its length (fractions) is narrowed to what it keeps.
    bool ShortensExtrusion(SdaiInstance extrusion, SdaiInstance halfSpace, double& from, double& to);
    bool ShortensExtrusionBy(SdaiInstance extrusion, SdaiInstance halfSpace, double& from, double& to);
    // The stretch [from, to] (fractions of its length) of an extruded area solid.
    bool BuildExtrusionStretch(SdaiInstance item, double from, double to, TopoDS_Shape& out);
    bool MakeClipped(const std::string& op, const TopoDS_Shape& first, const TopoDS_Shape& second,
                     TopoDS_Shape& out);
    void Note(const std::string& reason)
    {
        m_log.Note(reason);
        if (m_lastFailure.empty())
            m_lastFailure = reason;
    }

    // A mapped representation is built once and shared by every item that maps it.
    struct MappedShape {
        bool built = false;
        TopoDS_Shape shape;
        std::optional<Quantity_Color> colour; // the surface colour its build found
        CIfcBuildLog log;                     // what its build noted
        std::string firstFailure;             // the first reason it noted
    };
    // A profile as read (its outline, its holes and what they are), shared by every extrusion
    // of that profile instance.
    struct ProfileRead {
        bool read = false;
        std::string reason; // why nothing was read
        CIfcCompositeCurve curves;
        std::vector<std::unique_ptr<CIfcCompositeCurve>> holes;
        std::string key; // the curves' and holes' keys; empty: not compared
    };
    // The face of one profile (its curves and holes as read), shared by every extrusion of an
    // equal profile and never changed once made: each prism starts from a copy of it.
    struct ProfileFace {
        bool built = false;
        TopoDS_Shape face;
        std::vector<const char*> notes; // what making it noted, in order
    };
    // One extrusion (an equal profile along an equal vector) in the coordinates of its item,
    // shared by every item that extrudes it.
    struct Extrusion {
        bool built = false;
        TopoDS_Shape shape;
        std::vector<const char*> notes;
    };
    // Shapes built so far, shared by a builder and its workers: mapped representations and
    // profiles as read by instance, profile faces, their sweeps and extrusions by what they are
    // made of. Entries are only added, never changed or removed; all but the mapped
    // representations are made once, by the first thread that needs them.
    struct SharedShapes {
        std::mutex mutex; // guards `mapped`
        std::unordered_map<SdaiInstance, MappedShape> mapped;
        CMadeOnceMap<SdaiInstance, ProfileRead> profiles;
        CMadeOnceMap<std::string, ProfileFace> faces;
        CMadeOnceMap<std::string, Extrusion> extrusions;
        CMadeOnceMap<std::string, std::unique_ptr<CIfcProfileSweep>> sweeps;
    };
    bool UseMapped(const MappedShape& entry, const CIfcAxis2Placement3D& origin, TopoDS_Shape& out);
    // Reads the profile `area` with its holes.
    void ReadProfile(SdaiInstance area, ProfileRead& out) const;
    // The face of a profile as read: the shared one of its key, or (no key) one made into `own`
    // for this extrusion alone.
    const ProfileFace* FindProfileFace(const ProfileRead& profile, std::unique_ptr<ProfileFace>& own);
    static bool MakeProfileFace(const CIfcCompositeCurve& curves,
                                const std::vector<std::unique_ptr<CIfcCompositeCurve>>& holes, ProfileFace& out);
    // The extrusion of the profile face named `key` along `vector`.
    bool MakeExtrusion(const std::string& key, const ProfileFace& face, const gp_Vec& vector, Extrusion& out);
    // The sweep of the profile face named `key` along `direction`, made at the first call (null
    // when the face cannot be swept so, or has no name).
    const CIfcProfileSweep* FindSweep(const std::string& key, const ProfileFace& face, const gp_Dir& direction);
    // Stores the curves of the edges in the parameters of the planar faces they bound: a
    // boolean that may not touch its arguments would otherwise work them out again and again.
    static void StorePlaneCurves(const TopoDS_Shape& shape);

    CIfcUnits m_units;
    CIfcBuildLog m_log;
    std::shared_ptr<SharedShapes> m_shared = std::make_shared<SharedShapes>();
    std::optional<Quantity_Color> m_surfaceColour;
    int m_depth = 0; // nesting of mapped representations and clipping results
    // The clipping results being built, outermost first, and whether one of them was met again
    // as its own operand (a ring: no level of it gives a shape then).
    std::vector<SdaiInstance> m_clippingPath;
    bool m_clippingRing = false;
    std::string m_lastFailure;
    std::unordered_set<SdaiInstance> m_claimed;
    int m_cutOperations = 0;
    bool m_deferBodies = false;
    bool m_parallelCuts = true;
    std::vector<CIfcObject*> m_queued;
    CIfcReadProgress* m_progress = nullptr;
    int m_expected = 0;
};
