#pragma once
// CDlgAddMemo: the modal "Memo 추가" dialog (template 329) that asks for a new memo: its title
// ("제목", 1011), date ("날짜", 1012, free text), author ("게시자", 1009) and text ("메모", 1010).
// The four texts start empty; OK takes them over as typed.
#include "mfc/cstring.h"
#include "mfcui/cdialog.h"

class CDlgAddMemo : public CDialog {
public:
    explicit CDlgAddMemo(CWnd* parent = nullptr);

    CStringA m_strTitle;
    CStringA m_strDate;
    CStringA m_strAuthor;
    CStringA m_strMemo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
