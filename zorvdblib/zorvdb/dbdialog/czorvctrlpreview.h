#pragma once
// The entity preview: a static control that draws a list of entities (not owned) scaled to fit
// its client area, over a dotted grid with the axes, each entity with its own drawing code.
// Without entities it is plain grey.
#include "mfcui/cstatic.h"
#include "mfcwnd/dc.h"
#include "zorvdb/zorvexport.h"

#include <vector>

class CZorvDbDatabase;
class CZorvDbEntity;

class ZORVDB_EXPORT CZorvCtrlPreview : public CStatic {
public:
    CZorvCtrlPreview();

    CZorvDbDatabase* m_pDatabase = nullptr;
    bool m_bShowGrid = true;
    CRect m_rcClient;
    CRect m_rcLogical;
    CRect m_rcExtents;
    double m_dClientAspect = 0.0;
    double m_dScaleX = 0.0;
    double m_dScaleY = 0.0;
    double m_dGridSpacing = 1.0;
    COLORREF m_crBackground = 0;
    std::vector<CZorvDbEntity*> m_entities;

    void AddEntity(CZorvDbEntity* entity, bool redraw);
    void RemEntity(CZorvDbEntity* entity);
    void ClearEntityArray();

    void Draw(CDC* dc);
    void MakeUpDisplayWindow(CDC* dc);
    void GetEntityLimits();
    void InitViewCoordinates();
    void DrawGrid(CDC* dc);

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
