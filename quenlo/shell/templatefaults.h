#pragma once
// CTemplateFaults: what is wrong in the template and part files read during one load, beyond
// their parameters: inserts without a name or a part, arrays whose counts are below zero or no
// number, and element expressions (a point's, a depth's, an angle's, a count's) that divide by
// zero, have no finite value or cannot be calculated. The readers note each fault as they meet
// it; element expressions are evaluated once every file is read (a part's parameters come after
// its commands). The document reports them with the parameter faults: in the log and in the
// error list shown once the template is loaded.
//
// A collection is open on a thread for the life of a CTemplateFaults object (an inner one adds
// to the outer one). Without one, a fault is only logged and expressions are not checked.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

#include <string>
#include <vector>

class CParameterTable;

class CTemplateFaults {
public:
    CTemplateFaults();
    ~CTemplateFaults();
    CTemplateFaults(const CTemplateFaults&) = delete;
    CTemplateFaults& operator=(const CTemplateFaults&) = delete;

    // The file being read and the table its expressions evaluate against, for the life of the
    // object (nested for inserted files).
    class Reading {
    public:
        Reading(const std::string& file, CParameterTable* table);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
    };

    // Notes a fault of the file being read: "[<file>] <message>", logged at once.
    static void Note(const std::string& message);
    // Notes the expression of an element of the file being read; a count must not be below zero.
    static void NoteExpression(const IXMLDOMNodePtr& element, const CString& expression, bool count = false);
    // Where an element lies in its file: the names of its elements from below the root down,
    // each with its result name when it has one ("INSERT \"Post\"/point/x").
    static std::string Describe(const IXMLDOMNodePtr& element);

    // Evaluates the expressions noted and answers every fault, in the order met; each is logged.
    // Afterwards the collection is empty.
    std::vector<std::string> Take();
};
