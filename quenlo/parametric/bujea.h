#pragma once
// CBuJea: a member, one building part (a post, a beam, a rafter of a timber house) built as an
// Open CASCADE solid from its part file.
//
// The part file is either the part XML itself or a text file whose "FILEPATH" line names the
// part XML (and whose "!SCALE" line gives a scale). The part XML's modelling commands run in
// document order: sketches on their coordinate systems, curves in the open sketch, aliases
// that name sketches, and the solids built on them. Build builds every solid and fuses the
// active ones into the member's shape; Update re-evaluates every expression after a parameter
// changed, and the next Build follows.
//
// The member owns its solids, sketches and reference planes; each sketch owns its curves.
#include "ifc/jexobject.h"
#include "ifc/parampoint.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"
#include "parametric/sharedmembershapes.h"
#include "zorvge/gemath/zorvgevector3d.h"

#include <AIS_Shape.hxx>
#include <AIS_TexturedShape.hxx>
#include <Quantity_Color.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CParameterTable;
class CReferencePlane;
class CSketch;
class CSolid;

class CBuJea : public CJexObject {
public:
    // Resolves the connection point that an insertion point's reference names. No value: no
    // document is active, the point stays as read. A document without a template answers
    // (0, 0, 0).
    using ConnPointResolver = std::function<std::optional<CParamPoint>(const CStringA& reference)>;

    CBuJea();
    ~CBuJea() override;
    CBuJea(const CBuJea&) = delete;
    CBuJea& operator=(const CBuJea&) = delete;

    // Reads the part file `fileName` in `folder` and its part XML, runs the commands and then
    // reads the part XML's first "ATTRIBUTE" element into `table` (when not null). Failures
    // are told in a message box and leave the member without commands.
    static void LoadPartTemplate(CBuJea* member, const CStringA& folder, const CStringA& fileName,
                                 CParameterTable* table);
    // Runs the modelling commands of the child nodes of the part XML's root element.
    static void RunCommands(CBuJea* member, const IXMLDOMNodeListPtr& list);
    // Frees every solid, sketch and reference plane.
    void ClearCommands();

    // The insertion point from the child nodes of a "point" element; without a list, (0, 0, 0).
    void ReadInsertPoint(const IXMLDOMNodeListPtr& list = nullptr);
    // Three plain values, x, y, z (one comment may precede each).
    void ReadScale(const IXMLDOMNodeListPtr& list);
    // Three angles X, Y, Z (one comment may precede each), each with its expression.
    void ReadRotation(const IXMLDOMNodeListPtr& list);

    // Where the solids are placed: the insertion point, or the connection point its reference
    // names (see ConnPointResolver).
    CParamPoint GetInsertPoint() const;
    // The sketch a solid's profile or section name denotes: the name goes through the alias
    // map (a name without an alias becomes the empty name), then the sketch map.
    CSketch* FindSketch(const CStringA& name) const;

    // Builds every solid (by kind) and fuses the active ones into the fused shape; the display
    // shape becomes the fused shape. The solids are built where the part file puts them and
    // then moved to the insertion point; while a template is built, members of equal geometry
    // keys share the shapes the first of them made (sharedmembershapes.h).
    void Build(Handle(AIS_InteractiveContext) context) override;
    // What the member's solids are made of (see CSolid::AppendGeometryKey), in order; empty
    // when a solid's cannot be told.
    std::string GeometryKey() const;
    // Re-evaluates the insertion point, every sketch and every solid against `table`.
    void Update(CStringA name, CParameterTable* table) override;

    // Shows a new presentation of the display shape in the member's colour, with a plastic
    // material, then prepares the textured presentation. A member without a display shape is
    // not shown. The view is not drawn: whoever shows the model draws it once. While a template
    // is shown, the presentation is shown with the template's other members, at the end
    // (CSharedMemberShapes::DisplayScope).
    void Display(Handle(AIS_InteractiveContext) context);
    // Shows the presentation Display made in `context`, in the member's colour and material.
    void ShowIn(const Handle(AIS_InteractiveContext)& context);
    // False without a texture. Otherwise makes the textured presentation once after each Update
    // and answers true.
    bool DisplayTexture();
    // When the member has made its textured presentation since the last Update: a textured
    // presentation of `shape` into `object` with the member's texture set-up, true. Else false
    // and `object` stays.
    bool MakeTexturedShape(Handle(AIS_InteractiveObject)& object, const TopoDS_Shape& shape);

    // The resolver that GetInsertPoint asks; an empty one means no document is active.
    static void SetConnPointResolver(ConnPointResolver resolver);

    bool HasCommands() const { return m_hasCommands; }
    const std::vector<std::unique_ptr<CSolid>>& GetSolids() const { return m_solids; }
    const std::map<CStringA, std::unique_ptr<CSketch>>& GetSketches() const { return m_sketches; }
    const std::map<CStringA, std::unique_ptr<CReferencePlane>>& GetReferencePlanes() const { return m_planes; }
    const std::map<CStringA, CStringA>& GetAliases() const { return m_aliases; }

    const std::optional<double>& GetPartScale() const { return m_partScale; }
    const CStringA& GetXmlName() const { return m_xmlName; }
    CParameterTable* GetParameterTable() const { return m_table; }
    const CParamPoint& GetRawInsertPoint() const { return m_insertPoint; }
    void SetInsertPoint(const CParamPoint& point) { m_insertPoint = point; }
    const CZorvGeVector3d& GetScale() const { return m_scale; }
    const CStringA& GetTexturePath() const { return m_texturePath; }
    const Handle(AIS_Shape)& GetAisShape() const { return m_aisShape; }
    bool IsTextured() const { return m_textured; }
    const Handle(AIS_TexturedShape)& GetTexturedShape() const { return m_texturedShape; }
    double GetRotationX() const { return m_rotationX; }
    double GetRotationY() const { return m_rotationY; }
    double GetRotationZ() const { return m_rotationZ; }
    const CStringA& GetRotationExpressionX() const { return m_rotationExprX; }
    const CStringA& GetRotationExpressionY() const { return m_rotationExprY; }
    const CStringA& GetRotationExpressionZ() const { return m_rotationExprZ; }
    const TopoDS_Shape& GetFusedShape() const { return m_fusedShape; }
    const TopoDS_Shape& GetDisplayShape() const { return m_displayShape; }
    void SetDisplayShape(const TopoDS_Shape& shape) { m_displayShape = shape; }
    const Quantity_Color& GetColor() const { return m_color; }
    const CStringA& GetFolder() const { return m_folder; }
    const CStringA& GetName() const { return m_name; }
    void SetName(const CStringA& name) { m_name = name; }

    // The two messages of a part that cannot be loaded.
    static const char* const kAttributeFileMissing;
    static const char* const kPartFileMissingFormat;

private:
    // Reads the lines of a part file; false when it cannot be opened or names no part XML.
    bool ScanPartFile(const CStringA& path);
    void ReadSelectObject(const IXMLDOMNodeListPtr& list);
    void ReadColor(const IXMLDOMNodeListPtr& list);
    void ApplyTextureSetup(const Handle(AIS_TexturedShape)& shape) const;
    // Every face of the shape has its triangles (an earlier presentation made them).
    static bool IsTriangulated(const TopoDS_Shape& shape);
    // The translation by the insertion point.
    gp_Trsf InsertionTranslation() const;
    // Builds the solids and fuses them where the part file puts them; `own` is set when a
    // solid kept a shape of this member's (its build made nothing).
    CSharedMemberShapes::Built BuildWherePartPutsIt(const Handle(AIS_InteractiveContext)& context, bool* own);

    std::optional<double> m_partScale;
    CStringA m_xmlName;
    bool m_hasCommands = false;
    std::vector<std::unique_ptr<CSolid>> m_solids;
    std::map<CStringA, std::unique_ptr<CSketch>> m_sketches;
    std::map<CStringA, std::unique_ptr<CReferencePlane>> m_planes;
    std::map<CStringA, CStringA> m_aliases;
    CParameterTable* m_table = nullptr;
    CParamPoint m_insertPoint{0.0, 0.0, 0.0};
    CZorvGeVector3d m_scale;
    CStringA m_texturePath;
    Handle(AIS_Shape) m_aisShape;
    bool m_textured = false;
    double m_textureScaleU = 1.0;
    double m_textureScaleV = 1.0;
    double m_textureRepeatU = 1.0;
    double m_textureRepeatV = 1.0;
    double m_textureOriginU = 0.0;
    double m_textureOriginV = 0.0;
    double m_rotationX = 0.0;
    double m_rotationY = 0.0;
    double m_rotationZ = 0.0;
    CStringA m_rotationExprX;
    CStringA m_rotationExprY;
    CStringA m_rotationExprZ;
    TopoDS_Shape m_fusedShape;
    // The move that placed the solids last (the insertion point then).
    gp_Trsf m_placedBy;
    TopoDS_Shape m_displayShape;
    Handle(AIS_TexturedShape) m_texturedShape;
    Quantity_Color m_color;
    CStringA m_folder;
    CStringA m_name;
};

// Turns the member's display shape about the axes through centre + insertion point parallel
// to X, then Y, then Z, by the three angles in degrees. The fused shape stays as built.
void RotateShapeXYZ(CBuJea* member, CParamPoint centre, double angleX, double angleY, double angleZ);
