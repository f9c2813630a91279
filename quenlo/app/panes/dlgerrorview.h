#pragma once
// CDlgErrorView: the modal "Error" dialog (template 319) listing why an edited template
// parameter was refused, one message per line in an editable multi-line box (control 1009).
// The focus starts on OK, so Enter closes it; Ctrl+Enter breaks a line in the box. The caller
// runs it modally and does not look at the button that closed it.
#include "mfcui/cdialog.h"
#include "mfcui/cedit.h"

#include <string>
#include <vector>

class CDlgErrorView : public CDialog {
public:
    explicit CDlgErrorView(std::vector<std::string> messages);

    BOOL OnInitDialog() override;

    // Every message followed by CR LF, in order; percent signs and all other text as they are.
    static CStringA JoinMessages(const std::vector<std::string>& messages);

    const std::vector<std::string>& GetMessages() const { return m_messages; }
    CEdit m_editMessage;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    std::vector<std::string> m_messages;
};
