#pragma once
// What a damaged IFC file must still give: the products shown plus the products named as left
// out are the products of the whole file, and every product shown stands where it stands in
// the whole file.
//
// A product is an element with a body of its own or a part that stands in for the body of an
// element without one. Where it stands is the box of its presented body (the model's box corner
// added, as the view places it), read from the body's geometry. A product whose element shows
// with parts of its body left out (an item, an opening or a clipping that could not be read) may
// lack what they added or took away: its box must lie within the whole file's box of it grown
// by that box's diagonal on every side, which a product put at the origin or far away does not.
#include "ifc/ifcinteract.h"
#include "ifc/ifcloadreport.h"
#include "ifc/ifcobject.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace ifcdamage {

struct ProductState {
    bool shown = false;
    Bnd_Box box;               // where it is shown
    bool partsLeftOut = false; // its element shows with parts of its body left out
    std::string reason;        // why it is left out
};

struct ModelState {
    bool opened = false;
    std::map<long, ProductState> products;
    std::string twice; // a product met twice, when one is
    int withBody = 0;
    int shown = 0;
    int leftOut = 0;
};

inline Bnd_Box PresentedBox(const TopoDS_Shape& shape, const gp_Trsf& placed)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    return box.IsVoid() ? box : box.Transformed(placed);
}

inline ModelState ReadState(const CIfcInteract& model)
{
    ModelState state;
    state.opened = model.GetModel() != 0;
    if (!state.opened)
        return state;
    const CIfcLoadReport& report = model.GetLoadReport();
    state.withBody = report.withBody;
    state.shown = report.shown;
    state.leftOut = report.LeftOutCount();
    gp_Trsf placed;
    placed.SetTranslation(gp_Vec(model.GetBoxCorner().x, model.GetBoxCorner().y, model.GetBoxCorner().z));
    const auto add = [&](long number, const ProductState& product) {
        if (!state.products.emplace(number, product).second && state.twice.empty())
            state.twice = "#" + std::to_string(number);
    };
    for (const auto& element : model.GetElements()) {
        const bool partsLeftOut = element->GetBodyPartsLeftOut() > 0;
        if (element->GetBody().IsNull())
            continue;
        ProductState shown;
        shown.shown = true;
        shown.partsLeftOut = partsLeftOut;
        if (element->GetBodyParts().empty()) {
            shown.box = PresentedBox(element->GetBody(), placed);
            add(static_cast<long>(engiGetInstanceLocalId(element->GetInstance())), shown);
            continue;
        }
        // The parts shown, in order, are the compound's shapes.
        const auto& leftOut = element->GetLeftOutProducts();
        TopoDS_Iterator part(element->GetBody());
        for (const SdaiInstance product : element->GetBodyParts()) {
            if (std::find(leftOut.begin(), leftOut.end(), product) != leftOut.end())
                continue;
            if (!part.More())
                break;
            shown.box = PresentedBox(part.Value(), placed);
            part.Next();
            add(static_cast<long>(engiGetInstanceLocalId(product)), shown);
        }
    }
    for (const CIfcLoadReport::LeftOutProduct& product : report.leftOutProducts) {
        ProductState left;
        left.reason = product.reason;
        add(product.number, left);
    }
    return state;
}

// True when `inner` lies within `outer` grown by `margin`.
inline bool BoxWithin(const Bnd_Box& inner, const Bnd_Box& outer, double margin)
{
    if (inner.IsVoid() || outer.IsVoid())
        return inner.IsVoid() == outer.IsVoid();
    double a[6], b[6];
    inner.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
    outer.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 3; ++k)
        if (!(a[k] >= b[k] - margin && a[k + 3] <= b[k + 3] + margin))
            return false;
    return true;
}

inline std::string BoxText(const Bnd_Box& box)
{
    if (box.IsVoid())
        return "(void)";
    double c[6];
    box.Get(c[0], c[1], c[2], c[3], c[4], c[5]);
    char text[200];
    std::snprintf(text, sizeof text, "(%g, %g, %g)-(%g, %g, %g)", c[0], c[1], c[2], c[3], c[4], c[5]);
    return text;
}

// Empty when the damaged model keeps the promise towards the whole one; else what it breaks.
inline std::string Compare(const ModelState& whole, const ModelState& damaged)
{
    if (!damaged.opened)
        return "the damaged file did not open";
    if (!damaged.twice.empty())
        return "product " + damaged.twice + " met twice";
    if (damaged.shown + damaged.leftOut != damaged.withBody)
        return std::to_string(damaged.shown) + " shown and " + std::to_string(damaged.leftOut) +
               " left out of " + std::to_string(damaged.withBody);
    for (const auto& [number, product] : whole.products)
        if (damaged.products.count(number) == 0)
            return "#" + std::to_string(number) + " is neither shown nor named as left out";
    for (const auto& [number, product] : damaged.products) {
        const auto before = whole.products.find(number);
        const std::string name = "#" + std::to_string(number);
        if (before == whole.products.end())
            return name + " is no product of the whole file";
        if (!product.shown) {
            if (product.reason.empty())
                return name + " is left out without a reason";
            if (product.reason.find("Open CASCADE") != std::string::npos && before->second.reason != product.reason)
                return name + " is left out for a reason in Open CASCADE's words: " + product.reason;
            continue;
        }
        if (!before->second.shown)
            return name + " is shown, but left out of the whole file (" + before->second.reason + ")";
        const Bnd_Box& was = before->second.box;
        const double size = was.IsVoid() ? 0.0 : std::sqrt(was.SquareExtent());
        const double tolerance = 1e-6 * (size + 1.0);
        const bool same = BoxWithin(product.box, was, tolerance) && BoxWithin(was, product.box, tolerance);
        if (same)
            continue;
        if (product.partsLeftOut && BoxWithin(product.box, was, size + tolerance))
            continue;
        return name + " stands at " + BoxText(product.box) + ", not at " + BoxText(was) +
               (product.partsLeftOut ? " (with body parts left out)" : "");
    }
    return std::string();
}

} // namespace ifcdamage
