#pragma once
// CView: a child window of a frame that shows a document. The framework calls OnInitialUpdate
// once the document is loaded, OnActivateView whenever the view gains or loses activation,
// OnUpdate when the document changes, and OnDraw to paint.
#include "mfcui/cruntimeclass.h"
#include "mfcwnd/wnd.h"
#include "mfcwnd/wndmsgmap.h"

class CDocument;
class CFrameWnd;

// Sent to a frame's descendants to start their initial update.
#define WM_INITIALUPDATE 0x0364

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame around the view (its parent, if a frame).
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactivateView);
    virtual void OnActivateFrame(UINT, CFrameWnd*) {}
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC*) {}

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

// CFormView: a view that shows a dialog resource; it draws nothing itself.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}
    void OnDraw(CDC*) override {}
    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    UINT m_nIDTemplate;
};
