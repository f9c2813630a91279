#pragma once
// CTemplateLoadChain: the files of templates being read, from the document's file down to the
// one being read now. A template that inserts itself (directly or through other files) would
// be read without end, and a very deep chain of inserts would exhaust the stack; both are
// refused: the insert that would start the loop or go deeper than kMaxDepth files is not read,
// the user is told which chain of files it came from (a message box and the log), and the
// rest of the template is read as usual.
//
// One chain per thread; a link lives for the scope of one file's reading.
#include <string>
#include <vector>

class CTemplateLoadChain {
public:
    static constexpr int kMaxDepth = 64;

    // Enters `path` (a full path of a template file) into the chain. When that file is already
    // being read, or the chain is kMaxDepth files deep, the link is refused: it is not entered
    // and the refusal has been reported.
    explicit CTemplateLoadChain(const std::string& path);
    ~CTemplateLoadChain();
    CTemplateLoadChain(const CTemplateLoadChain&) = delete;
    CTemplateLoadChain& operator=(const CTemplateLoadChain&) = delete;

    bool IsRefused() const { return m_refused; }

    // The files being read now (full paths), outermost first.
    static const std::vector<std::string>& Files();
    // "a.xml → b.xml → a.xml": the file names of the chain followed by `path`'s.
    static std::string DescribeChain(const std::string& path);

    // The messages ("%s": the chain; "%d": the depth limit).
    static const char* const kCycleFormat;
    static const char* const kDepthFormat;

private:
    bool m_refused = false;
};
