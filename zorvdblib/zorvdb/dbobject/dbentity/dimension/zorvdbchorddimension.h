#pragma once
// CZorvDbChordDimension: what the radial and diametric dimensions share: the circle's centre,
// the chord point where the dimension touches the circle, the length of the drawn leader and
// the computed leader end, their record, grips, setters and transforms. Not a kind of its own.
#include "zorvdb/dbobject/dbentity/dimension/zorvdbdimension.h"

class ZORVDB_EXPORT CZorvDbChordDimension : public CZorvDbDimension {
public:
    ~CZorvDbChordDimension() override;

    // The four own fields; not marked.
    CZorvDbChordDimension& operator=(const CZorvDbChordDimension& other);
    using CZorvDbDimension::operator=;

    CZorvGePoint2d center() const { return m_center; }
    CZorvGePoint2d chordPoint() const { return m_chord; }
    double leaderLength() const { return m_leaderLength; }
    CZorvGePoint2d leaderEndPoint() const { return m_leaderEnd; }
    // Store the value only; the caller marks the dimension when it wants it rebuilt.
    void setCenter(const CZorvGePoint2d& p) { m_center = p; }
    void setChordPoint(const CZorvGePoint2d& p) { m_chord = p; }
    void seLeaderLength(double length) { m_leaderLength = length; }

    // Move the centre and the chord point (the leader length stays); mark.
    CZorvDbChordDimension& transformBy(const CZorvGeMatrix2d& m);
    CZorvDbChordDimension& translateBy(const CZorvGeVector2d& v);
    CZorvDbChordDimension& rotateBy(double angle, const CZorvGePoint2d& base);
    CZorvDbChordDimension& scaleBy(double s, const CZorvGePoint2d& base);
    CZorvDbChordDimension& scaleBy(double sx, double sy, const CZorvGePoint2d& base);
    CZorvDbChordDimension& mirror(const CZorvGeLine2d& axis);

    // Text grip, chord point, leader end.
    void setGripPoints() override;
    // Object, entity and base parts, then centre, chord point and leader length (48 bytes).
    void save() override;
    void read() override;

protected:
    // Chord points in the right half (angles up to a quarter turn or from three quarters) keep the
    // text's direction; others turn it half round so that it never reads upside down.
    static bool RightHalf(double angle);
    static double HalfTurned(double angle);

    explicit CZorvDbChordDimension(CZorvDbDatabase* db);
    CZorvDbChordDimension(const CZorvGePoint2d& center, const CZorvGePoint2d& chord, double leaderLength,
                          const wchar_t* text);
    CZorvDbChordDimension(const CZorvDbChordDimension& source);
    void assignKind(const CZorvDbDimension& other) override;
    // False when centre and chord point both lie at the origin.
    bool hasPoints() const;
    // Stores the text point and rotation, then makes the text (moved by the offset; aligned by
    // `mode` when it is not 0) and appends it; sets the grips; answers the sub-entity count.
    int finishText(CZorvGePoint2d at, double rotation, unsigned short mode);

    CZorvGePoint2d m_center;
    CZorvGePoint2d m_chord;
    double m_leaderLength = 0.0;
    CZorvGePoint2d m_leaderEnd;
};
