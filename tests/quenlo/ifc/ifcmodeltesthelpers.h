#pragma once
// Helpers of the IFC model tests: opening a model from the fixtures or the shared sample files
// and writing a tree out as lines.
#include "mfc/ctreectrl.h"
#include "ifc/ifcinteract.h"
#include "ifc/ifcobject.h"
#include "quenlo/ifc/ifcfixturepath.h"
#include "shell/ifcschemapath.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace modeltest {

using ifcfixture::Fixture;
inline std::string SharedIfc(const std::string& name) { return std::string(ZORV_SHARED_DATA) + "/ifc/" + name; }

// A shared sample larger than `limit` bytes: such files are slow under the address sanitizer.
inline bool IsLargeSample(const std::string& name, std::uintmax_t limit)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(SharedIfc(name), ec);
    return !ec && size > limit;
}
inline void UseSchema() { InitIfcSchemaPath(std::string(ZORV_SOURCE_DIR) + "/data"); }

// The bytes of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::unique_ptr<CIfcInteract> OpenModel(const std::string& path)
{
    UseSchema();
    auto model = std::make_unique<CIfcInteract>();
    model->Open(path.c_str());
    return model;
}

// One line per item, depth-first: two blanks per level, the text, " [x]" when checked and
// " *" when the item carries data.
inline void DumpTree(const CTreeCtrl& tree, HTREEITEM parent, int depth, std::vector<std::string>& out)
{
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item)) {
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        line += tree.GetItemText(item).GetString();
        if (tree.GetCheck(item))
            line += " [x]";
        if (tree.GetItemData(item) != 0)
            line += " *";
        out.push_back(line);
        DumpTree(tree, item, depth + 1, out);
    }
}

inline std::vector<std::string> DumpTree(const CTreeCtrl& tree)
{
    std::vector<std::string> out;
    DumpTree(tree, TVI_ROOT, 0, out);
    return out;
}

// The element of that name among the model's elements; null when none.
inline std::shared_ptr<CIfcObject> FindElement(const CIfcInteract& model, const std::string& name)
{
    for (const auto& element : model.GetElements())
        if (name == element->GetLabel().GetString())
            return element;
    return nullptr;
}

} // namespace modeltest
