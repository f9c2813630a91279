/*
 * Lays out copies of a template object in a grid of columns and rows. Read takes counts, offsets
 * and their expressions, and Update evaluates these afresh. Build then either hands the grid to an
 * IFC model or copies the display shape of a member, which may come from a rotation. Rotate turns
 * the finished copies and Display makes presentations of them, so the order is Build, Rotate,
 * Display.
 */
#include "parametric/modifyarray.h"

#include "parametric/bujea.h"
#include "parametric/expressionupdate.h"
#include "ifc/ifcinteract.h"
#include "shell/parametertable.h"
#include "ifc/parampoint.h"
#include "parametric/rotate.h"
#include "parametric/template.h"
#include "shell/xmlnodeaccess.h"
#include "msxml/msxml6.h"
#include "shell/numbertext.h"
#include "shell/templatefaults.h"
#include "shell/zorvlogwriter.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Graphic3d_NameOfMaterial.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <numbers>

namespace {

// The most copies one array lays out: a count typed or computed far beyond any building would
// otherwise exhaust memory. An array over it builds no copies and says so in the log.
constexpr long long kMaxArrayCopies = 100000;

bool CountsWithinLimit(int columns, int rows, const CStringA& name)
{
    // Such an array makes no copies anyway, so it passes without a log entry.
    if (columns <= 0 || rows <= 0)
        return true;
    // Widening before the multiplication keeps two large int counts from overflowing. 400 x 250 is
    // exactly 100000 and passes; 401 x 250 is refused.
    if (static_cast<long long>(columns) * rows <= kMaxArrayCopies)
        return true;
    ZorvLogWriter::GetInstance()->Write("[%s] array of %d x %d copies exceeds %lld: not built",
        static_cast<const char*>(name), columns, rows, kMaxArrayCopies);
    return false;
}

}  // namespace

using ExpressionUpdate::ReadExpression;

CModifyArray::CModifyArray() { m_kind = kArray; }

CModifyArray::~CModifyArray() = default;

void CModifyArray::Read(const IXMLDOMNodeListPtr& list)
{
    // A column or row count that is no number or below zero makes no copies: the file is told to
    // be at fault.
    std::vector<std::string> badCounts;
    // A null `what` marks a count that is neither checked nor reported, as used for "z"; it also
    // makes ReadExpression treat the expression as an ordinary value.
    const auto count = [&badCounts](const IXMLDOMNodePtr& node, int& target, CStringA& expression, const char* what) {
        const CStringA text = XmlNodeAccess::Text(node);
        target = XmlNodeAccess::Integer(node);
        if (what && !CNumberText::IsNumber(text.Str()))
            badCounts.push_back(std::string(what) + " count \"" + text.Str() + "\" is no number");
        else if (what && CNumberText::ToDouble(text.Str()) < 0.0)
            badCounts.push_back(std::string(what) + " count " + text.Str() + " is below zero");
        ReadExpression(node, expression, what != nullptr);
    };
    const long n = XmlNodeAccess::Length(list);
    for (long i = 0; i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (!XmlNodeAccess::IsElement(node))
            continue;
        if (XmlNodeAccess::NameIs(node, "result_object_name")) {
            m_name = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "selected_object")) {
            m_selectedName = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "type")) {
            m_type = XmlNodeAccess::Text(node);
        } else if (XmlNodeAccess::NameIs(node, "column_offset") || XmlNodeAccess::NameIs(node, "x_offset")) {
            // Each offset and count answers to two element names, and both fill the same field, so
            // the last one in the list wins.
            m_xOffset = XmlNodeAccess::Number(node);
            ReadExpression(node, m_xOffsetExpr);
        } else if (XmlNodeAccess::NameIs(node, "row_offset") || XmlNodeAccess::NameIs(node, "y_offset")) {
            m_yOffset = XmlNodeAccess::Number(node);
            ReadExpression(node, m_yOffsetExpr);
        } else if (XmlNodeAccess::NameIs(node, "z_offset")) {
            m_zOffset = XmlNodeAccess::Number(node);
            ReadExpression(node, m_zOffsetExpr);
        } else if (XmlNodeAccess::NameIs(node, "column") || XmlNodeAccess::NameIs(node, "x")) {
            count(node, m_columns, m_columnsExpr, "column");
        } else if (XmlNodeAccess::NameIs(node, "row") || XmlNodeAccess::NameIs(node, "y")) {
            count(node, m_rows, m_rowsExpr, "row");
        } else if (XmlNodeAccess::NameIs(node, "z")) {
            count(node, m_zCount, m_zCountExpr, nullptr);
        } else if (XmlNodeAccess::NameIs(node, "column_slope")) {
            m_slope = XmlNodeAccess::Number(node);
            ReadExpression(node, m_slopeExpr);
        }
    }
    // Reported after the loop because the array's name, which the message quotes, may come after
    // the counts.
    for (const std::string& bad : badCounts)
        CTemplateFaults::Note("MODIFY_ARRAY \"" + std::string(m_name.Str()) + "\": its " + bad + ": no copies are made");
}

// Works from the numbers in the list alone, without an array object and without the expressions. 3
// columns and 4 rows give 12; a count of zero or less, or a product above the limit, gives 0
// because no copies are laid out then.
long long CModifyArray::CopiesRead(const IXMLDOMNodeListPtr& list)
{
    long long columns = 0;
    long long rows = 0;
    for (long i = 0, n = XmlNodeAccess::Length(list); i < n; ++i) {
        const IXMLDOMNodePtr node = list->item(i);
        if (!XmlNodeAccess::IsElement(node))
            continue;
        if (XmlNodeAccess::NameIs(node, "column") || XmlNodeAccess::NameIs(node, "x"))
            columns = XmlNodeAccess::Integer(node);
        else if (XmlNodeAccess::NameIs(node, "row") || XmlNodeAccess::NameIs(node, "y"))
            rows = XmlNodeAccess::Integer(node);
    }
    if (columns <= 0 || rows <= 0 || columns * rows > kMaxArrayCopies)
        return 0;
    return columns * rows;
}

// A member of its own comes before the one behind the rotation, the same choice Build makes. The
// result may be null.
CBuJea* CModifyArray::SourceMember() const
{
    if (m_member)
        return m_member;
    return m_rotation ? m_rotation->m_member : nullptr;
}

void CModifyArray::Build(Handle(AIS_InteractiveContext) context)
{
    if (m_ifcModel) {
        // The IFC model lays out its own grid. It stands at the grid's first position itself,
        // and no one else builds it since the array took it from its template.
        m_ifcModel->Build(context);
        if (CountsWithinLimit(m_columns, m_rows, m_name))
            m_ifcModel->BuildArray(context, m_columns, m_rows, m_xOffset, m_yOffset);
        return;
    }
    // Cleared before any check, so an array that can no longer be laid out does not keep the
    // copies of an earlier build.
    m_copies.clear();
    m_texturedPresentations.clear();

    CBuJea* source = nullptr;
    if (m_member) {
        // The source has to be built, or its rotation applied, first: the grid is copied from the
        // display shape that results.
        m_member->Build(context);
        source = m_member;
    } else if (m_rotation) {
        m_rotation->Apply(context);
        source = m_rotation->m_member;
    }
    if (!source || source->GetDisplayShape().IsNull() || m_columns <= 0 || m_rows <= 0
        || !CountsWithinLimit(m_columns, m_rows, m_name))
        return;

    // A deep copy including the geometry, which detaches the grid from the source shape. The
    // placements below can then share this one original.
    BRepBuilderAPI_Copy copier(source->GetDisplayShape(), Standard_True);
    const TopoDS_Shape original = copier.Shape();
    // Both counts are known to be positive here, so the conversion to an unsigned size cannot
    // wrap.
    m_copies.reserve(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows));
    for (int i = 0; i < m_columns; ++i) {
        for (int j = 0; j < m_rows; ++j) {
            gp_Trsf move;
            // The slope lifts by row: with offsets 1000 and 500 and slope 100, column index 2 and
            // row index 1 stand at (2000, 500, 100). Indices 0, 0 give a copy in the source's own
            // place.
            move.SetTranslation(gp_Vec(i * m_xOffset, j * m_yOffset, j * m_slope));
            BRepBuilderAPI_Transform placed(original, move, Standard_False);
            m_copies.push_back(placed.Shape());
            Handle(AIS_InteractiveObject) textured;
            if (source->MakeTexturedShape(textured, m_copies.back())) {
                // The cast gives a null handle for a presentation of another type, which is then
                // left out of the list.
                Handle(AIS_TexturedShape) shape = Handle(AIS_TexturedShape)::DownCast(textured);
                if (!shape.IsNull())
                    m_texturedPresentations.push_back(shape);
            }
        }
    }
}

void CModifyArray::Update(CStringA name, CParameterTable* table)
{
    // The array's own values come first, then the objects it holds; those not set are skipped. A
    // value without an expression keeps what was read.
    ExpressionUpdate::Evaluate(table, m_columnsExpr, m_columns);
    ExpressionUpdate::Evaluate(table, m_rowsExpr, m_rows);
    ExpressionUpdate::Evaluate(table, m_zCountExpr, m_zCount);
    ExpressionUpdate::Evaluate(table, m_xOffsetExpr, m_xOffset);
    ExpressionUpdate::Evaluate(table, m_yOffsetExpr, m_yOffset);
    ExpressionUpdate::Evaluate(table, m_zOffsetExpr, m_zOffset);
    ExpressionUpdate::Evaluate(table, m_slopeExpr, m_slope);
    ExpressionUpdate::PassOn(name, table, m_member, m_ifcModel, m_template, m_rotation);
}

void CModifyArray::Display(Handle(AIS_InteractiveContext) context)
{
    if (context.IsNull())
        return;
    if (m_ifcModel)
        m_ifcModel->Display(context, false);
    // Only the colour depends on the source; without one the copies are still shown, in the
    // default colour.
    const CBuJea* source = SourceMember();
    for (const TopoDS_Shape& copy : m_copies) {
        Handle(AIS_Shape) presentation = new AIS_Shape(copy);
        if (source)
            context->SetColor(presentation, source->GetColor(), Standard_False);
        context->SetMaterial(presentation, Graphic3d_NameOfMaterial_Plastified, Standard_False);
        // Standard_False holds back the redraw on each call, so a large grid does not redraw the
        // view for every copy; the viewer has to be updated afterwards.
        context->Display(presentation, Standard_False);
        m_presentations.push_back(presentation);
    }
}

// Angles are in degrees. The turns add up over repeated calls, until Build lays the copies out
// again.
void CModifyArray::Rotate(CParamPoint centre, double angleX, double angleY, double angleZ)
{
    const gp_Pnt pivot(centre.x, centre.y, centre.z);
    const gp_Dir axes[3] = {gp_Dir(1.0, 0.0, 0.0), gp_Dir(0.0, 1.0, 0.0), gp_Dir(0.0, 0.0, 1.0)};
    const double angles[3] = {angleX, angleY, angleZ};
    for (TopoDS_Shape& copy : m_copies) {
        // The turns run about x, then y, then z, with axes fixed through the pivot, and each
        // starts from the result of the one before, so their order matters. About the origin, 90
        // degrees around z takes (1000,0,0) to (0,1000,0).
        for (int k = 0; k < 3; ++k) {
            gp_Trsf turn;
            turn.SetRotation(gp_Ax1(pivot, axes[k]), angles[k] * std::numbers::pi / 180.0);
            BRepBuilderAPI_Transform turned(copy, turn, Standard_False);
            // `copy` is a reference, so this replaces the entry in m_copies. A presentation
            // already made from the old shape does not follow.
            copy = turned.Shape();
        }
    }
}
