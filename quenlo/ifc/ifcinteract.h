#pragma once
// CIfcInteract: one IFC model placed in the 3D scene.
//
// The document owns one for the IFC file it opened, and every "INSERT" of "TYPE" "IFC" in an
// assembly template makes one more. Open reads the file's projects and below them the
// spatial tree and its elements; Build gives every element a presentation placed at the
// insertion point plus the model's bounding-box corner, scaled by the model's scale;
// Display shows them; FillTree fills the IFC tree (Project, Site, building, storey,
// category, element; only element items carry data, the CIfcObject).
//
// From a template the object also keeps the insertion's values (point, scale, rotation values,
// connection points), each with the parameter expression that drives it; Update re-evaluates
// them and the next Build uses them. A connection point's coordinate that has an expression
// is a fraction of the model's bounding-box size, both when it is read and when it is
// updated (without a box the size counts as 1).
#include "ifcengine/ifcengine.h"
#include "mfc/cmapstringtoptr.h"
#include "mfc/ctreectrl.h"
#include "mfc/cstring.h"
#include "ifc/ifcbuildlog.h"
#include "ifc/ifcdisplaymesh.h"
#include "ifc/ifcloadreport.h"
#include "ifc/jexobject.h"
#include "ifc/parampoint.h"
#include "msxml/xmldomtypes.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CIfcBodyBuilder;
class CIfcBuilding;
class CIfcObject;
class CIfcProject;
class CIfcReadProgress;
class CIfcRelContainedInSpatialStructure;
class CIfcSite;
class CParameterTable;

class CIfcInteract : public CJexObject {
public:
    CIfcInteract();
    CIfcInteract(const CIfcInteract&) = delete;
    CIfcInteract& operator=(const CIfcInteract&) = delete;
    // Releases the projects (and with them every element and presentation), the connection
    // points and the open model.
    ~CIfcInteract() override;

    // Opens the file and reads its projects; a model opened before is closed and its projects
    // dropped first. The walk reads the tree in order; the elements' bodies are built after it,
    // on several threads, to the same result. A file that cannot be opened is logged and reported in a message box,
    // and leaves the object empty. True when the file was opened.
    bool Open(CStringA path);
    // Reads the file as Open does without telling anyone: no log line, no message box (what
    // Open logs is left to LogBodyPartsLeftOut). May run on a thread other than the program's
    // main one. True when the file was opened.
    // `progress`, when given, follows the stages and is asked whether to stop; a read that
    // stops answers false and leaves the object empty.
    bool Read(CStringA path, CIfcReadProgress* progress = nullptr);
    // Writes to the log, per reason, how many body parts the last read left out.
    void LogBodyPartsLeftOut() const;
    // Reads the model's one bounding box (none when the file has none or several). A box whose
    // corner or sizes cannot be read is no box, and its fault (GetBoxFault) leaves every element
    // out: the corner moves them all.
    void ReadBoundingBox();
    const std::string& GetBoxFault() const { return m_boxFault; }

    // Template readers; each takes the child nodes of one template element. False (nothing
    // changed) when the list ends before every value node was found.
    bool ReadScale(const IXMLDOMNodeListPtr& list);
    bool ReadRotation(const IXMLDOMNodeListPtr& list);
    bool ReadConnectionPoint(const IXMLDOMNodeListPtr& list);

    void Build(Handle(AIS_InteractiveContext) context) override;
    // One more presentation of every element for each position of a count x by count y grid
    // spaced by the two spacings from the insertion point, the position (0, 0) left out (the
    // model's own Build shows that one). Copies of an earlier array are dropped first.
    void BuildArray(Handle(AIS_InteractiveContext) context, int countX, int countY, double spacingX,
                    double spacingY);
    void Update(CStringA name, CParameterTable* table) override;
    // Shows every element, then redraws the viewer once; without `redraw` the caller draws the
    // picture (after fitting the view to the model, say), which saves drawing it twice.
    void Display(Handle(AIS_InteractiveContext) context, bool redraw = true);
    // Triangulates every body for display, in parallel, with one deflection for the model;
    // Display does it when it has not been done. Needs no viewer.
    void MeshForDisplay(CIfcReadProgress* progress = nullptr);
    void FillTree(CTreeCtrl* tree);

    // Fields.
    SdaiModel GetModel() const { return m_model; }
    const CStringA& GetName() const { return m_name; }
    void SetName(const CStringA& name) { m_name = name; }
    const CStringA& GetPath() const { return m_path; }
    const std::vector<std::shared_ptr<CIfcProject>>& GetProjects() const { return m_projects; }
    CParamPoint& InsertionPoint() { return m_insertionPoint; }
    const CParamPoint& GetBoxCorner() const { return m_boxCorner; }
    const std::array<double, 3>& GetBoxDimensions() const { return m_boxDimensions; }
    bool HasBoundingBox() const { return m_hasBox; }
    const CZorvGeVector3d& GetScale() const { return m_scale; }
    void SetScale(const CZorvGeVector3d& scale) { m_scale = scale; }
    const std::array<double, 3>& GetRotationValues() const { return m_rotation; }
    const std::array<CStringA, 3>& GetRotationExpressions() const { return m_rotationExpr; }
    const std::array<CStringA, 3>& GetScaleExpressions() const { return m_scaleExpr; }
    const CZorvGeVector3d& GetReferenceDirection() const { return m_referenceDirection; }
    const CZorvGeVector3d& GetRotationAxis() const { return m_rotationAxis; }
    double GetRotationAngle() const { return m_rotationAngle; }
    // The connection point of that name; null when there is none. Owned by the model.
    const CParamPoint* FindConnectionPoint(const CStringA& name) const;
    const CMapStringToPtrA& GetConnectionPoints() const { return m_connectionPoints; }
    // Why parts of bodies were left out while reading, counted by reason.
    const CIfcBuildLog& GetBuildLog() const { return m_buildLog; }
    // What the last Open gave: products shown and left out, the file's problems, stage times.
    const CIfcLoadReport& GetLoadReport() const { return m_report; }
    // Writes the load report to the log: the summary, each reason with its count, and each
    // problem of the file.
    void LogLoadReport() const;
    // Whether Open builds the elements' bodies on several threads (the default) or one after
    // the other; the model is the same either way.
    void SetParallelBodies(bool parallel) { m_parallelBodies = parallel; }
    // How the last Display triangulated the bodies' faces.
    const CIfcDisplayMesh::Counts& GetMeshCounts() const { return m_meshCounts; }
    // How many presentations the last display drew as instances of a shared drawing.
    int GetSharedShadings() const { return m_sharedShadings; }

    // Every containment relation of the model, in build order, and every element.
    std::vector<CIfcRelContainedInSpatialStructure*> GetContainments() const;
    std::vector<std::shared_ptr<CIfcObject>> GetElements() const;

private:
    void Close();
    void ReadFileProblems();
    void AddFillingElements(CIfcBodyBuilder& builder);
    void CountProducts();
    // How many elements the walk will read, about (for the progress of a read).
    int ExpectedElements() const;
    void MeshBodies(CIfcReadProgress* progress);
    void ReleaseConnectionPoints();
    CParamPoint PlacementPoint() const;
    // Reads three value nodes into numbers and expressions (expressions untouched when the node
    // has no attribute); false when the list ends first.
    static bool ReadThreeValues(const IXMLDOMNodeListPtr& list, std::array<double, 3>& values,
                                std::array<CStringA, 3>& expressions);

    SdaiModel m_model = 0;
    CStringA m_name;
    CStringA m_path;
    std::vector<std::shared_ptr<CIfcProject>> m_projects;
    CParamPoint m_insertionPoint;
    CParamPoint m_boxCorner;
    CZorvGeVector3d m_referenceDirection{1.0, 0.0, 0.0};
    CZorvGeVector3d m_rotationAxis{0.0, 0.0, 1.0};
    CZorvGeVector3d m_scale{1.0, 1.0, 1.0};
    std::array<double, 3> m_rotation{0.0, 0.0, 0.0};
    std::array<CStringA, 3> m_rotationExpr;
    // No default expression: a scale is driven by a parameter only when the template says so.
    std::array<CStringA, 3> m_scaleExpr;
    std::array<double, 3> m_boxDimensions{1.0, 1.0, 1.0};
    bool m_hasBox = false;
    std::string m_boxFault;
    CMapStringToPtrA m_connectionPoints{10};
    double m_rotationAngle = 0.0;
    CIfcBuildLog m_buildLog;
    CIfcLoadReport m_report;
    double m_meshDeflection = 0.0; // 0 until the bodies are meshed
    bool m_parallelBodies = true;
    CIfcDisplayMesh::Counts m_meshCounts;
    int m_sharedShadings = 0;
};

// Turns the object's shape about the axes through the centre parallel to X, then Y, then Z by
// the three angles (degrees). A null shape stays null.
void RotateObjectXYZ(CJexObject* object, CParamPoint centre, double angleX, double angleY, double angleZ);
