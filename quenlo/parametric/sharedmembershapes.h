#pragma once
// CSharedMemberShapes: while a template is built, the members of one part with the same values
// share what their solids make. A member's solids are built where its part file puts them and
// then placed at its insertion point (CBuJea::Build); members whose solids have equal geometry
// keys (CBuJea::GeometryKey: the same sketches, curves, depths and angles as they stand after
// the last update) take the shapes the first of them made, each placed where it is inserted.
// They so share one solid and, once the first is shown, its triangulation: ten thousand posts
// of one part cost the building and meshing of one post and ten thousand placements.
//
// The shapes are shared for as long as the outermost Scope of a thread lasts (CTemplate::Build
// opens one); outside a scope every member builds its own.
//
// While a template is shown (a DisplayScope, which CTemplate::Display opens), the members are
// shown together at its end, and those that place one solid in one colour draw it as placed
// instances of one drawing (ifcsharedshading.h), each still picked, highlighted and hidden on
// its own: ten thousand posts are one set of triangles in memory and in the graphics driver.
#include <AIS_InteractiveContext.hxx>
#include <TopoDS_Shape.hxx>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CBuJea;

class CSharedMemberShapes {
public:
    // What a member's build made, where the part file puts it.
    struct Solid {
        TopoDS_Shape shape;
        bool active = true;
        bool presented = false; // the build made the solid a presentation
    };
    struct Built {
        std::vector<Solid> solids;
        TopoDS_Shape fused; // null when no solid made anything
    };

    // The shapes shared on this thread now; null outside a scope.
    static CSharedMemberShapes* Current();

    // What members of the key made; null when none has yet.
    const Built* Find(const std::string& key) const;
    // Keeps what a member of the key made; the kept copy.
    const Built& Add(const std::string& key, Built built);

    // Shares shapes on this thread while it lasts (nested scopes share the outermost's).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<CSharedMemberShapes> m_own;
    };

    // Shows the members deferred to it, at Show; a scope inside another leaves that to the
    // outermost. A scope left without Show (an exception) shows nothing.
    class DisplayScope {
    public:
        DisplayScope();
        ~DisplayScope();
        DisplayScope(const DisplayScope&) = delete;
        DisplayScope& operator=(const DisplayScope&) = delete;
        // The outermost scope: gives the members that place one solid in one look a shared
        // drawing, then shows every member deferred to it (CBuJea::ShowIn).
        void Show();

    private:
        bool m_outermost = false;
    };
    // Takes `member` to be shown in `context` when the outermost display scope shows; false
    // (the caller shows it now) outside a display scope.
    static bool DeferDisplay(CBuJea* member, const Handle(AIS_InteractiveContext)& context);

private:
    std::unordered_map<std::string, Built> m_built;
};
