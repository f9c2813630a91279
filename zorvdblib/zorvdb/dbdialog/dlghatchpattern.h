#pragma once
// CDlgHatchPattern: the hatch pattern dialog (831). It lists the patterns of the pattern file
// with a small picture of each, keeps the list and the pattern combo on the same pattern, shows
// the pattern's default distance, and edits the hatch scale and rotation angle with a preview
// drawn whenever a value changes.
//
// Choices of our own:
// - a click on the list beside every item changes nothing;
// - OK without a pattern picked in the combo takes the name typed into it, or keeps the pattern
//   the dialog was opened with when nothing was typed;
// - a hatch scale that is not greater than 0 is refused at OK (the dialog stays open) and draws
//   no preview.
#include "mfc/cstring.h"
#include "mfcui/ccombobox.h"
#include "mfcui/cdialog.h"
#include "mfcui/cimagelist.h"
#include "mfcui/cstatic.h"
#include "mfcui/clistctrl.h"
#include "mfcwnd/dc.h"
#include "mfcwnd/gdiobject.h"

#include <memory>
#include <vector>

class CDlgHatchPattern : public CDialog {
public:
    explicit CDlgHatchPattern(CWnd* parent = nullptr);
    ~CDlgHatchPattern() override;

    CListCtrl m_list;
    CComboBox m_combo;
    CStatic m_preview;
    double m_dDistance = 1.0;
    double m_dScale = 1.0;
    CStringW m_strPattern = L"LINE";
    std::vector<double> m_distances;
    std::unique_ptr<CBitmap> m_bitmap;
    std::unique_ptr<CImageList> m_images;
    CDC m_memDC;
    int m_reentry = 0;
    CStringW m_strAngle;

    // Whether the pattern file could be read when the dialog opened.
    bool PatternFileRead() const { return m_fileRead; }
    // Times the preview was drawn (for the host's checks).
    int PreviewCount() const { return m_previews; }
    // The dialog open at the moment (null when none).
    static CDlgHatchPattern* OpenDialog();

    static constexpr int kIconWidth = 50;
    static constexpr int kIconHeight = 40;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnOk();
    afx_msg void OnSelchangeCombo();
    afx_msg void OnClickList(NMHDR* header, LRESULT* result);
    afx_msg void OnChangeValue();
    DECLARE_MESSAGE_MAP()

private:
    void LoadPatterns();
    void MakePictures();
    void PickIndex(int index);
    CStringW ChosenPattern() const;
    void DrawPreview();

    bool m_fileRead = false;
    int m_previews = 0;
};
