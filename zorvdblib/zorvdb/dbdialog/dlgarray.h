#pragma once
// CDlgArray: the modeless array dialog. The user picks the entities ("Select Entity"), sets up a
// rectangular or a polar array on the tab's pages and sees a sketch of it in the preview; OK
// adds the copies to the drawing as one undo step and hides the dialog.
//
// Choices of our own:
// - The polar array makes the copies the preview shows (one formula for both).
// - Counts that make no array (rows or columns below 1, fewer than 2 polar items, a zero angle
//   between items) and arrays of more than kMaxCopies copies are refused with a message; the
//   dialog stays open with its values.
// - A first entity without grip points takes the centre as its reference point.
// - Copies of classes without a move or rotation of their own (hatch, dimensions, cobweb,
//   symbol ...) are placed through their general transforms.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"
#include "mfcui/ctabctrl.h"
#include "mfcui/cstatic.h"
#include "mfcwnd/dc.h"
#include "zorvdb/dbdialog/dlgarraypages.h"
#include "zorvdb/dbdialog/zorvdbarrayresources.h"
#include "zorvge/gemath/zorvgepoint2d.h"
#include "zorvge/gemath/zorvgevector2d.h"

#include <set>

class CZorvCommandHandler;
class CZorvDbEntity;

class CDlgArray;

// The preview area: a static that the array dialog paints.
class ZORVDB_EXPORT CArrayPreview : public CStatic {
public:
    CDlgArray* m_owner = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class ZORVDB_EXPORT CDlgArray : public CDialog {
public:
    static constexpr long kMaxCopies = 100000;

    explicit CDlgArray(CWnd* parent = nullptr);
    ~CDlgArray() override;

    CDlgArrayPolar* m_pPolar = nullptr;
    CDlgArrayRec* m_pRec = nullptr;
    CTabCtrl m_tab;
    CZorvCommandHandler* m_handler = nullptr;
    std::set<CZorvDbEntity*> m_selection;
    CStringW m_strCount;
    CArrayPreview m_preview;

    // Hands the command handler to the dialog and its pages.
    void SetCommandHandler(CZorvCommandHandler* handler);
    // Shows tab 0 (rectangular) or 1 (polar).
    void SelectTab(int tab);
    int CurrentTab() const;
    void updatePreview();
    // Hides the dialog while a page or the selection asks in the view, and shows it again.
    void BeginPick();
    void EndPick();
    // Makes the copies of the current tab; the number added (0 when refused or nothing selected).
    long MakeCopies();
    static void MoveEntity(CZorvGeVector2d v, CZorvDbEntity* e);
    static void RotateEntity(double angle, CZorvGePoint2d centre, CZorvDbEntity* e);

    // Esc asks "Exit now?" and hides the dialog on Yes; the key goes no further either way.
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg void OnTcnSelchangeTabArray(NMHDR* nm, LRESULT* result);
    afx_msg void OnBnClickedBtnSelent();
    afx_msg void OnBnClickedOk();
    afx_msg void OnBnClickedCancel();
    // Draws the sketch of the current tab's array into `r` (device pixels, y down).
    void DrawPreview(CDC& dc, const CRect& r);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    CZorvGePoint2d ReferencePoint(const CZorvGePoint2d& centre) const;
    bool m_picking = false;
    int m_currentTab = 0;
};
