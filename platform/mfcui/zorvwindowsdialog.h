#pragma once
// The framework's windows dialog of an MDI frame: the list of document windows (the active one
// selected; several may be selected) and the buttons that act on the selected ones: Activate
// (the one selected, then the dialog closes), OK, Save (each one's document), Close Window(s),
// Cascade, Tile Horizontally (one above the other), Tile Vertically (side by side) and Minimize.
// It runs modally through the modal seam.
#include "win/windef.h"

#include <vector>

class CMDIChildWnd;
class CMDIFrameWnd;
class QDialog;
class QListWidget;
class QPushButton;

class CZorvWindowsDialog {
public:
    explicit CZorvWindowsDialog(CMDIFrameWnd* frame);
    ~CZorvWindowsDialog();
    CZorvWindowsDialog(const CZorvWindowsDialog&) = delete;
    CZorvWindowsDialog& operator=(const CZorvWindowsDialog&) = delete;

    // Shows it and answers once it is closed (IDOK or IDCANCEL).
    int DoModal();

    // Arranges `windows` in the frame's MDI area: cascaded from the top left, or tiled over the
    // whole area, one above the other (horizontally) or side by side.
    static void Cascade(CMDIFrameWnd* frame, const std::vector<CMDIChildWnd*>& windows);
    static void Tile(CMDIFrameWnd* frame, const std::vector<CMDIChildWnd*>& windows, bool horizontally);

private:
    void Fill();
    // The selected windows still open, in the list's order.
    std::vector<CMDIChildWnd*> Selected() const;
    void UpdateButtons();
    void OnClose();

    CMDIFrameWnd* m_frame;
    QDialog* m_dialog = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_activate = nullptr;
    std::vector<QPushButton*> m_needSelection;
    std::vector<CMDIChildWnd*> m_windows; // by list row
};
