#pragma once
// CZorvDbLeaderDimension: a leader (class type 23): an arrow at a definition point, a line to
// the lead end and the user's text at the lead end, running along the x axis, the y axis or the
// leader itself. The text comes underlined (kind 0), boxed (1), circled (2) or in several lines
// of which any may be boxed with "%b" (3). It measures nothing.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

#include <string>

class ZORVDB_EXPORT CZorvDbLeaderDimension : public CZorvDbDimension {
public:
    // X-axis mode, text direction (0, 0), points at the origin; not marked.
    explicit CZorvDbLeaderDimension(CZorvDbDatabase* db = nullptr);
    // Mode 1 x axis, 2 y axis, others free; the text direction from the direction point (the
    // origin: the mode's default); the text is copied (cut to the buffer); marked.
    CZorvDbLeaderDimension(int mode, const CZorvGePoint2d& defPoint, const CZorvGePoint2d& leadEnd,
                           const CZorvGePoint2d& directionPoint, const wchar_t* text, unsigned char textKind);
    // The source's properties, text data and text kind, then the assignment; marked.
    CZorvDbLeaderDimension(const CZorvDbLeaderDimension& source);
    ~CZorvDbLeaderDimension() override;

    // Axis flags, text direction and both points (not the text kind); marks.
    CZorvDbLeaderDimension& operator=(const CZorvDbLeaderDimension& other);
    using CZorvDbDimension::operator=;

    bool isUsingXAxis() const { return m_useX; }
    bool isUsingYAxis() const { return m_useY; }
    unsigned char textKind() const { return m_kind; }
    CZorvGeVector2d txtDirection() const { return m_direction; }
    CZorvGePoint2d defPoint() const { return m_defPoint; }
    CZorvGePoint2d leadEndPoint() const { return m_leadEnd; }
    void setDefPoint(const CZorvGePoint2d& p);
    // The lead end, then the text direction from the direction point.
    void setLeadEndPoint(const CZorvGePoint2d& p, const CZorvGePoint2d& directionPoint);
    void setTxtDirection(CZorvGeVector2d direction);
    void useXAxis(bool on);
    void useYAxis(bool on);

    // Move both points (direction and axis flags stay); mark.
    CZorvDbLeaderDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbLeaderDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDbLeaderDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbLeaderDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbLeaderDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbLeaderDimension& mirror(const CZorvGeLine2d& axis);

    int GenerateSubEntities() override;
    // Multi-line texts: the box of all lines; other kinds: the base's.
    bool getTextRect(CZorvDbRect& rect) override;
    // Text grip, lead end, definition point.
    void setGripPoints() override;
    // Object, entity and base parts, then axis flags, text kind, direction and points (59 bytes).
    void save() override;
    void read() override;
    // The underline of an underlined text: from the lead end along the text's reading direction
    // for the text's length.
    void DrawTxtUnderLine(CDC* dc, CZorvDbEntity* text);

protected:
    void assignKind(const CZorvDbDimension& other) override;
    void afterTextDrawn(CDC* dc, CZorvDbEntity* text) override { DrawTxtUnderLine(dc, text); }

private:
    void setClassInfo();
    void applyDirectionRule(const CZorvGePoint2d& directionPoint);
    // Appends one line of a multi-line text at `at`; "%b" in it frames it.
    void appendLine(std::wstring line, const CZorvGePoint2d& at, unsigned short mode);

    bool m_useX = true;
    bool m_useY = false;
    unsigned char m_kind = 0;
    CZorvGeVector2d m_direction;
    CZorvGePoint2d m_defPoint;
    CZorvGePoint2d m_leadEnd;
};
