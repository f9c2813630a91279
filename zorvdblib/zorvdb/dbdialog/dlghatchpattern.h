#pragma once
// CDlgHatchPattern: the hatch pattern dialog (831). It lists the patterns of the pattern file
// with a small picture of each, keeps the list and the pattern combo on the same pattern, shows
// the pattern's default distance, and edits the hatch scale and rotation angle with a preview
// drawn whenever a value changes and whenever the preview frame is painted (so that it is there
// when the dialog opens and comes back after something covered it).
//
// Choices of our own:
// - the preview shows the hatch at its size in the drawing, 13 pixels a drawing unit (1.3 times
//   the list's ten pixels a pattern unit): LINE at hatch scale 1 has its lines 13 pixels apart,
//   SOLID (lines 0.05 apart) is a black block. The preview drawn at the hatch scale times 1.3
//   alone has every pattern's lines 1.3 pixels apart at scale 1, a black block whatever the
//   pattern; the list's pictures show each pattern at its own spacing, so SOLID as stripes;
// - the preview draws only a pattern of the list: with a name the pattern file does not hold
//   (typed into the combo, or no file read) the frame stays empty, and no message is shown;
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

class CDlgHatchPattern;

// The preview frame: after the frame paints itself, the dialog draws the preview inside it.
class CHatchPreviewFrame : public CStatic {
public:
    CDlgHatchPattern* m_owner = nullptr;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CDlgHatchPattern : public CDialog {
public:
    explicit CDlgHatchPattern(CWnd* parent = nullptr);
    ~CDlgHatchPattern() override;

    CListCtrl m_list;
    CComboBox m_combo;
    CHatchPreviewFrame m_preview;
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
    // The sample scale of the list's pictures: a pattern unit spans 10 pixels.
    static constexpr double kPictureScale = 10.0;

    // Draws the preview of the values shown inside the preview frame.
    void DrawPreview();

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

    bool m_fileRead = false;
    int m_previews = 0;
};
