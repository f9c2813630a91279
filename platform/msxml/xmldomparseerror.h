#pragma once
// What went wrong in the last load of a document: a code (0 when the load succeeded),
// the reason in words, the line and the position in it (both from 1; 0 when unknown),
// and the text of the line where the parser stopped.
#include <string>

class IXMLDOMParseError {
public:
    IXMLDOMParseError() = default;
    IXMLDOMParseError(long code, std::string reason, long line, long linepos, std::string srcText,
                      std::string url)
        : m_code(code), m_reason(std::move(reason)), m_line(line), m_linepos(linepos),
          m_srcText(std::move(srcText)), m_url(std::move(url))
    {
    }

    long errorCode() const { return m_code; }
    const std::string& reason() const { return m_reason; }
    long line() const { return m_line; }
    long linepos() const { return m_linepos; }
    const std::string& srcText() const { return m_srcText; }
    const std::string& url() const { return m_url; }

private:
    long m_code = 0;
    std::string m_reason;
    long m_line = 0;
    long m_linepos = 0;
    std::string m_srcText;
    std::string m_url;
};
