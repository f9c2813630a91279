#pragma once
// CZorvDbTextTable: a named table template of the drawing (class type 31). One prototype text
// per column fixes where the column starts and how its cells look; writing a row copies every
// prototype, moves the copy up by the row's offset, gives it the cell's text and adds it to
// the database as an ordinary text; reading a row collects the texts found on it. The table
// itself is invisible: it draws nothing, has no grips and no extent, and is never hit.
//
// A column's line length (the most UTF-16 units one line of a cell holds, 0 for no wrapping)
// is the 32-bit word of its prototype's position.
#include "mfc/cstring.h"
#include "zorvdb/dbobject/dbentity/zorvdbentity.h"
#include "zorvdb/dbobject/dbentity/zorvdbentityroles.h"

class CZorvDbText;

class ZORVDB_EXPORT CZorvDbTextTable : public CZorvDbEntity, public IZorvDbTextTable {
public:
    static constexpr int kNameUnits = 33;

    CZorvDbTextTable();
    // Names longer than 32 units are cut.
    explicit CZorvDbTextTable(const CStringW& name);
    CZorvDbTextTable(const CZorvDbTextTable& other);
    // Deletes the prototypes.
    ~CZorvDbTextTable() override;
    // The other's prototypes (copied; this table's own are deleted first), name, corners, row
    // height and count, maximum rows and flags.
    CZorvDbTextTable& operator=(const CZorvDbTextTable& other);
    using CZorvDbEntity::operator=;

    void SetName(const CStringW& name);
    CStringW GetName() const override;
    std::vector<CZorvDbEntity*> Texts() const override;

    // The columns: the table owns the prototypes it is given.
    void AddColumn(CZorvDbText* prototype);
    const std::vector<CZorvDbText*>& Columns() const { return m_columns; }
    double RowHeight() const { return m_rowHeight; }
    void SetRowHeight(double h) { m_rowHeight = h; }
    int RowCount() const { return m_rowCount; }
    int MaxRows() const { return m_maxRows; }
    void SetMaxRows(int n) { m_maxRows = n; }
    std::uint8_t Flag1() const { return m_flag1; }
    std::uint8_t Flag2() const { return m_flag2; }
    void SetFlags(std::uint8_t f1, std::uint8_t f2)
    {
        m_flag1 = f1;
        m_flag2 = f2;
    }

    // Corner 1 takes the smaller x of the two points; the y values stay as given.
    void SetTableRect(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void GetTableRect(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const;
    // Lower-left and upper-right corners of the two points.
    void SetDrawRect(const CZorvGePoint2d& p1, const CZorvGePoint2d& p2);
    void GetDrawRect(CZorvGePoint2d& p1, CZorvGePoint2d& p2) const;
    // Moves the table, its prototypes and both rectangles so that corner 1 lands on `p`.
    void SetPosition(const CZorvGePoint2d& p);

    // The table's transforms move its corner 1 only.
    CZorvDbTextTable& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbTextTable& translateBy(const CZorvGeVector2d& v);
    CZorvDbTextTable& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbTextTable& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbTextTable& scaleBy(double s, const CZorvGePoint2d& base);
    // The entity's transforms leave a table unchanged.
    CZorvDbEntity& TransformBy(const CZorvGeMatrix2d&) override { return *this; }
    CZorvDbEntity& TranslateBy(const CZorvGeVector2d&) override { return *this; }
    CZorvDbEntity& RotateBy(double, const CZorvGePoint2d&) override { return *this; }
    CZorvDbEntity& ScaleBy(double, double, const CZorvGePoint2d&) override { return *this; }
    CZorvDbEntity& ScaleBy(double, const CZorvGePoint2d&) override { return *this; }
    CZorvDbEntity& Mirror(const CZorvGeLine2d&) override { return *this; }

    // Writes one row: the cells are the row's tab-separated tokens (runs of tabs are one
    // separator), one per column from the first. A cell longer than its column's line length
    // goes on over the next rows; "%b" in a cell that fits frames its text. Answers the new
    // row count, or 0 when the table is full (row count above the maximum rows) or has no
    // columns.
    int WriteRow(const CStringW& row, bool clear);
    // Writes one cell of the current row: the next column, or 0 after the last column.
    int WriteColumn(const CStringW& text, int column, bool clear);
    int SetRow(int row, const CStringW& text);
    // The texts found on the row, each followed by a tab.
    CStringW GetRow(int row);
    // Starts again at row 0 (texts written before stay in the drawing).
    void ClearTable();
    // Writes rows 0 to the maximum rows, each that holds texts on a line of its own, to a text
    // file made anew; false when the file cannot be made.
    bool SaveTable(const CStringW& path);

    // Object header, entity part, u16 column count, the prototypes' text records, the four
    // corners, name (33 units), row height, row count, maximum rows, two flags.
    void save() override;
    void read() override;

    int isOn(const CZorvGePoint2d&, const double&) const override { return 0; }
    bool checkInsideOrCross(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool checkInside(CZorvGePoint2d&, CZorvGePoint2d&) override { return false; }
    bool intersectWith(CZorvDbEntity&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeEllipArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeCircArc2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }
    bool intersectWith(const CZorvGeLine2d&, int&, std::vector<CZorvGePoint2d>&, CZorvGeEntity2d::Intersect,
                       double) const override
    {
        return false;
    }

private:
    void setClassInfo();
    void clearColumns();
    // A copy of `source` moved by `rows` row steps.
    CZorvDbText* rowCopy(const CZorvDbText& source, int rows) const;
    void addText(CZorvDbText* text);

    wchar_t m_name[kNameUnits] = {};
    std::vector<CZorvDbText*> m_columns;
    CZorvGePoint2d m_tableCorner1, m_tableCorner2;
    CZorvGePoint2d m_drawCorner1, m_drawCorner2;
    double m_rowHeight = 5.0;
    int m_rowCount = 0;
    int m_maxRows = 1;
    std::uint8_t m_flag1 = 0;
    std::uint8_t m_flag2 = 0;
};
