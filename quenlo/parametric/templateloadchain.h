#pragma once
// CTemplateLoadChain: the files of templates being read, from the document's file down to the
// one being read now, and what one load of a template keeps while it lasts.
//
// A template that inserts itself (directly or through other files) would be read without end,
// and a very deep chain of inserts would exhaust the stack; both are refused: the insert that
// would start the loop or go deeper than kMaxDepth files is not read, the user is told which
// chain of files it came from (a message box and the log), and the rest of the template is read
// as usual.
//
// A template is bounded as a drawing is: the first link of a load (the document's file) counts
// the parts its template makes, over every file it inserts, before anything of it is made:
// each member or IFC model an insert loads is one part, a sub-template as many as its file
// makes, an array as many copies as it lays out. A template of more than kMaxParts parts is
// refused whole, with a message that names the chain of files where the count went over the
// limit (seven files of under 2 KB, each inserting the next ten times, make a million posts).
//
// While a load lasts, every template and part file it reads is parsed once (LoadDocument): a
// part inserted ten thousand times is one document, read ten thousand times.
//
// One chain per thread; a link lives for the scope of one file's reading.
#include <memory>
#include <string>
#include <vector>

class XMLBase;

class CTemplateLoadChain {
public:
    static constexpr int kMaxDepth = 64;
    // The most parts one template may make.
    static constexpr long long kMaxParts = 100000;

    // Enters `path` (a full path of a template file; its inserts are found in `folder`) into the
    // chain. When that file is already being read, or the chain is kMaxDepth files deep, or
    // (for the first link of a load) its template makes more than kMaxParts parts, the link is
    // refused: it is not entered and the refusal has been reported.
    CTemplateLoadChain(const std::string& path, const std::string& folder);
    ~CTemplateLoadChain();
    CTemplateLoadChain(const CTemplateLoadChain&) = delete;
    CTemplateLoadChain& operator=(const CTemplateLoadChain&) = delete;

    bool IsRefused() const { return m_refused; }

    // The files being read now (full paths), outermost first.
    static const std::vector<std::string>& Files();
    // "a.xml → b.xml → a.xml": the file names of the chain followed by `path`'s.
    static std::string DescribeChain(const std::string& path);

    // The document of the template or part file `path` (resolved as pathutil::Resolve does)
    // with the root "Zed-Ev_PARAMETRICS", as XMLBase::Load gives it (a file that does not parse
    // is reported, and gives null); parsed once while a load lasts, each time outside one.
    static std::shared_ptr<const XMLBase> LoadDocument(const std::string& path);
    // How many parts the template of `path` makes (inserts found in `folder`), at most
    // kMaxParts + 1; `over`, when given, is set to the chain of files where the count went over
    // kMaxParts (empty when it did not).
    static long long CountParts(const std::string& path, const std::string& folder, std::string* over = nullptr);

    // The messages ("%s": the chain; "%d": the depth or part limit).
    static const char* const kCycleFormat;
    static const char* const kDepthFormat;
    static const char* const kPartLimitFormat;

private:
    bool m_refused = false;
};
