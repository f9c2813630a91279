#pragma once
// CModifyArray: a template's "MODIFY_ARRAY" element. It repeats one earlier object of the
// template on a grid: columns along X, rows along Y, each row raised by the slope along Z.
// Counts, offsets and the slope may be parameter expressions that Update re-evaluates.
//
// A member (or the member of a selected rotation) is copied: Build makes the copies at
// (i * x offset, j * y offset, j * slope) for column i and row j, column by column; Display
// shows each copy. A template selected by an array is neither copied nor built.
//
// The array does not own its selection: the template that read it keeps the selected object
// (taken out of its maps, so that only the array builds and shows it) and frees it with the array.
#include "parametric/modify.h"
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <AIS_Shape.hxx>
#include <AIS_TexturedShape.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

class CBuJea;
class CIfcInteract;
class CParamPoint;
class CRotate;
class CTemplate;

class CModifyArray : public CModify {
public:
    CModifyArray();
    ~CModifyArray() override;
    CModifyArray(const CModifyArray&) = delete;
    CModifyArray& operator=(const CModifyArray&) = delete;

    // Reads the children of the "MODIFY_ARRAY" element (names compared without regard to case;
    // "column"/"x", "row"/"y", "column_offset"/"x_offset" and "row_offset"/"y_offset" are
    // synonyms; a first attribute is the value's expression).
    void Read(const IXMLDOMNodeListPtr& list);
    // How many copies the array those children describe lays out as read: columns × rows; none
    // when a count is below one or the copies would be more than one array lays out.
    static long long CopiesRead(const IXMLDOMNodeListPtr& list);
    void Build(Handle(AIS_InteractiveContext) context) override;
    // Counts from expressions are truncated toward zero (not-a-number gives 0).
    void Update(CStringA name, CParameterTable* table) override;
    // Shows every copy in the colour of the member it was made from, plastic. Presentations
    // accumulate with every call. Nothing is shown without a context.
    void Display(Handle(AIS_InteractiveContext) context);
    // Turns every copy about axes through `centre` parallel to X, then Y, then Z (degrees).
    void Rotate(CParamPoint centre, double angleX, double angleY, double angleZ);

    // The member whose copies the array makes: the selected member, else the selected
    // rotation's member; null when there is none.
    CBuJea* SourceMember() const;

    CStringA m_name;
    CStringA m_selectedName;
    CStringA m_type;
    double m_xOffset = 0.0;
    double m_yOffset = 0.0;
    double m_zOffset = 0.0;
    double m_slope = 0.0;
    std::vector<TopoDS_Shape> m_copies;
    std::vector<Handle(AIS_Shape)> m_presentations;
    std::vector<Handle(AIS_TexturedShape)> m_texturedPresentations;
    int m_columns = 0;
    int m_rows = 0;
    int m_zCount = 0;
    CStringA m_columnsExpr;
    CStringA m_rowsExpr;
    CStringA m_zCountExpr;
    CStringA m_xOffsetExpr;
    CStringA m_yOffsetExpr;
    CStringA m_zOffsetExpr;
    CStringA m_slopeExpr;
    CBuJea* m_member = nullptr;
    CIfcInteract* m_ifcModel = nullptr;
    CTemplate* m_template = nullptr;
    CRotate* m_rotation = nullptr;
};
