#pragma once
// CIfcLoadReport: what opening an IFC file gave: how many of the file's products with a body
// were shown and how many were left out (by reason), what was wrong with the file itself, and
// how long each stage took. The program tells the user once after loading (status bar and log).
#include <map>
#include <string>
#include <vector>

class CIfcLoadReport {
public:
    // Products placed in the spatial structure that have a Body or Model representation.
    int withBody = 0;
    // Of those, the products whose bodies were built.
    int shown = 0;
    // Elements that carry a body (a decomposed element counts once).
    int bodies = 0;
    // Products with a body representation that were left out, by reason.
    std::map<std::string, int> leftOut;
    // The same products one by one, in the order they were left out: the product's number in
    // the file, its Name (else its GlobalId) and the reason.
    struct LeftOutProduct {
        long number = 0;
        std::string label;
        std::string reason;
    };
    std::vector<LeftOutProduct> leftOutProducts;
    // Items and parts left out of the bodies of products that are shown.
    int bodyPartsLeftOut = 0;
    // What the file itself lacks or holds wrongly (an end section, records that do not parse,
    // another schema), one text each.
    std::vector<std::string> fileProblems;
    // How the file is damaged, in a few words for the status bar ("it ends early"); empty when
    // it is whole (it may still name another schema).
    std::string damage;
    // Milliseconds per stage ("open", "bodies", "presentations", "mesh", "display").
    std::map<std::string, double> stageMs;

    // Counts the product as left out for the reason (one of leftOut and of leftOutProducts).
    void LeaveOut(long number, const std::string& label, const std::string& reason)
    {
        ++leftOut[reason];
        leftOutProducts.push_back(LeftOutProduct{number, label, reason});
    }
    // The products left out for the reason, named: "#44 Column 4, #45 Column 5", at most `most`
    // of them and then how many more.
    std::string NamesLeftOutFor(const std::string& reason, std::size_t most = 10) const
    {
        std::string text;
        std::size_t named = 0;
        std::size_t more = 0;
        for (const LeftOutProduct& product : leftOutProducts) {
            if (product.reason != reason)
                continue;
            if (named == most) {
                ++more;
                continue;
            }
            text += (named++ == 0 ? "#" : ", #") + std::to_string(product.number);
            if (!product.label.empty())
                text += " " + product.label;
        }
        if (more > 0)
            text += " and " + std::to_string(more) + " more";
        return text;
    }
    int LeftOutCount() const
    {
        int n = 0;
        for (const auto& entry : leftOut)
            n += entry.second;
        return n;
    }
    bool IsClean() const { return leftOut.empty() && bodyPartsLeftOut == 0 && fileProblems.empty(); }
    void Clear() { *this = CIfcLoadReport(); }

    // One line for the status bar: "<file>: 12 products shown" and, when something was lost,
    // how many products and body parts were left out and how the file is damaged, pointing at
    // the log ("(see the log)", or "(see the log in <logPath>)" when the log's file is given).
    std::string Summary(const std::string& fileName, const std::string& logPath = std::string()) const
    {
        std::string text = fileName + ": " + std::to_string(shown) + " product" + (shown == 1 ? "" : "s") + " shown";
        const int left = LeftOutCount();
        if (left > 0)
            text += ", " + std::to_string(left) + " left out";
        if (bodyPartsLeftOut > 0)
            text += ", " + std::to_string(bodyPartsLeftOut) + " body part" + (bodyPartsLeftOut == 1 ? "" : "s") +
                    " left out";
        if (!damage.empty())
            text += "; the file is damaged: " + damage;
        else if (!fileProblems.empty())
            text += "; the file is damaged or not IFC2X3";
        if (!IsClean())
            text += logPath.empty() ? std::string(" (see the log)") : " (see the log in " + logPath + ")";
        return text;
    }
};
