// The IFC tree filled from generated sets of relations: sites, buildings, storeys and chains of
// spaces below them, elements contained at every level, some structures wide; then the same
// model with its relations repeated (verbatim, as parts of a list named twice, as a repeat
// naming fewer parts) after the ones they repeat. Oracles: every element of the model is listed
// once, below the item of the structure that contains it; every building and storey has one
// item; and the repeats change nothing in the tree.
#include "ifcmodeltesthelpers.h"
#include "support/testtempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

using modeltest::DumpTree;
using modeltest::OpenModel;

namespace {

// One relation as the generator writes it: its entity, whole and parts (instance numbers).
struct RelationsTestRelation {
    bool containment = false;
    int whole = 0;
    std::vector<int> parts;
};

// A generated model: the instances written before the relations, the relations, and what the
// tree must show (element name -> the text of the item its category hangs below).
struct RelationsTestModel {
    std::string records;
    std::vector<RelationsTestRelation> relations;
    std::map<std::string, std::string> elementParent;
    std::vector<std::string> buildings;
    std::vector<std::string> storeys;
};

class RelationsTestWriter {
public:
    explicit RelationsTestWriter(unsigned seed) : m_random(seed) {}

    RelationsTestModel Make()
    {
        RelationsTestModel model;
        m_model = &model;
        Add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
        const int project = Add("IFCPROJECT('P',$,'Relations',$,$,$,$,$,#1)");
        const int origin = Add("IFCCARTESIANPOINT((0.,0.,0.))");
        const int up = Add("IFCDIRECTION((0.,0.,1.))");
        const int axes = Add("IFCAXIS2PLACEMENT3D(#" + std::to_string(origin) + ",$,$)");
        m_world = Add("IFCLOCALPLACEMENT($,#" + std::to_string(axes) + ")");
        const int centre = Add("IFCCARTESIANPOINT((0.,0.))");
        const int position = Add("IFCAXIS2PLACEMENT2D(#" + std::to_string(centre) + ",$)");
        const int profile = Add("IFCRECTANGLEPROFILEDEF(.AREA.,$,#" + std::to_string(position) + ",300.,300.)");
        const int solid = Add("IFCEXTRUDEDAREASOLID(#" + std::to_string(profile) + ",#" + std::to_string(axes) +
                              ",#" + std::to_string(up) + ",3000.)");
        const int context = Add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#" + std::to_string(axes) + ",$)");
        m_body = Add("IFCSHAPEREPRESENTATION(#" + std::to_string(context) + ",'Body','SweptSolid',(#" +
                     std::to_string(solid) + "))");

        std::vector<int> sites;
        const int siteCount = 1 + Pick(3);
        for (int s = 0; s < siteCount; ++s) {
            const int site = Add("IFCSITE('S" + std::to_string(s) + "',$,'Site " + std::to_string(s) +
                                 "',$,$,$,$,$,.ELEMENT.,$,$,$,$,$)");
            sites.push_back(site);
            // Elements contained in a site are listed under the project.
            Contain(site, Pick(3), "Project");
            std::vector<int> buildings;
            const int buildingCount = Pick(3);
            for (int b = 0; b < buildingCount; ++b) {
                const std::string name = "Building " + std::to_string(s) + "." + std::to_string(b);
                const int building = Add("IFCBUILDING('B',$,'" + name + "',$,$,$,$,$,.ELEMENT.,$,$,$)");
                buildings.push_back(building);
                // A building is a node of the tree through the relation that aggregates its
                // storeys: one without storeys has no item, and what it contains is listed
                // under the site.
                const int storeyCount = Pick(4);
                if (storeyCount > 0)
                    model.buildings.push_back(name);
                Contain(building, Pick(3), storeyCount > 0 ? name : "Site");
                std::vector<int> storeys;
                for (int k = 0; k < storeyCount; ++k) {
                    const std::string storeyName = name + " storey " + std::to_string(k);
                    const int storey = Add("IFCBUILDINGSTOREY('T',$,'" + storeyName + "',$,$,$,$,$,.ELEMENT.,0.)");
                    storeys.push_back(storey);
                    // Now and then a wide storey.
                    const int own = Pick(6) == 0 ? 40 + Pick(40) : Pick(4);
                    // A chain of spaces below the storey, each containing a few elements.
                    int above = storey;
                    int below = 0;
                    const int depth = Pick(3) == 0 ? 1 + Pick(10) : 0;
                    for (int d = 0; d < depth; ++d) {
                        const int space = Add("IFCSPACE('X',$,'Space',$,$,$,$,$,.ELEMENT.,.INTERNAL.,$)");
                        Aggregate(above, {space});
                        below += Contain(space, Pick(3), storeyName);
                        above = space;
                    }
                    // A storey whose structure contains nothing has no item.
                    if (Contain(storey, own, storeyName) + below > 0)
                        model.storeys.push_back(storeyName);
                }
                if (!storeys.empty())
                    Aggregate(building, storeys);
            }
            if (!buildings.empty())
                Aggregate(site, buildings);
        }
        Aggregate(project, sites);
        return model;
    }

    // `model`'s relations, and after them repeats: each relation again, a relation naming one
    // part twice, a relation naming only some of the parts of one before it.
    static std::vector<RelationsTestRelation> WithRepeats(const std::vector<RelationsTestRelation>& relations,
                                                          std::mt19937& random)
    {
        std::vector<RelationsTestRelation> out = relations;
        const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        std::vector<RelationsTestRelation> repeats;
        for (const RelationsTestRelation& r : relations) {
            const std::size_t kind = pick(4);
            if (kind == 0)
                continue;
            RelationsTestRelation repeat = r;
            if (kind == 2 && !repeat.parts.empty())
                repeat.parts.push_back(repeat.parts[pick(repeat.parts.size())]);
            if (kind == 3 && repeat.parts.size() > 1)
                repeat.parts.erase(repeat.parts.begin() + static_cast<std::ptrdiff_t>(pick(repeat.parts.size())));
            for (std::size_t copies = 1 + pick(3); copies > 0; --copies)
                repeats.push_back(repeat);
        }
        std::shuffle(repeats.begin(), repeats.end(), random);
        out.insert(out.end(), repeats.begin(), repeats.end());
        return out;
    }

    // The file: the records, then the relations.
    static std::string Text(const RelationsTestModel& model, const std::vector<RelationsTestRelation>& relations)
    {
        std::string text = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('r','',(''),(''),'','','');\n"
                           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n" +
                           model.records;
        int number = 100000;
        for (const RelationsTestRelation& r : relations) {
            std::string parts;
            for (int p : r.parts)
                parts += (parts.empty() ? "#" : ",#") + std::to_string(p);
            const std::string id = std::to_string(number);
            if (r.containment)
                text += "#" + id + "=IFCRELCONTAINEDINSPATIALSTRUCTURE('C" + id + "',$,$,$,(" + parts + "),#" +
                        std::to_string(r.whole) + ");\n";
            else
                text += "#" + id + "=IFCRELAGGREGATES('A" + id + "',$,$,$,#" + std::to_string(r.whole) + ",(" + parts +
                        "));\n";
            ++number;
        }
        return text + "ENDSEC;\nEND-ISO-10303-21;\n";
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    int Add(const std::string& record)
    {
        const int id = m_next++;
        m_model->records += "#" + std::to_string(id) + "=" + record + ";\n";
        return id;
    }
    void Aggregate(int whole, const std::vector<int>& parts) { m_model->relations.push_back({false, whole, parts}); }
    // `count` elements of assorted categories contained in `structure`, listed below `parent`.
    int Contain(int structure, int count, const std::string& parent)
    {
        static const char* const kinds[] = {"IFCWALL", "IFCCOLUMN", "IFCBEAM", "IFCSLAB", "IFCMEMBER",
                                            "IFCBUILDINGELEMENTPROXY"};
        std::vector<int> elements;
        for (int i = 0; i < count; ++i) {
            const std::string name = "E" + std::to_string(m_elements++);
            const int shape = Add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(m_body) + "))");
            elements.push_back(Add(std::string(kinds[Pick(6)]) + "('G',$,'" + name + "',$,$,#" + std::to_string(m_world) +
                                   ",#" + std::to_string(shape) + ",$)"));
            m_model->elementParent[name] = parent;
        }
        if (!elements.empty())
            m_model->relations.push_back({true, structure, elements});
        return count;
    }

    std::mt19937 m_random;
    RelationsTestModel* m_model = nullptr;
    int m_next = 1;
    int m_world = 0;
    int m_body = 0;
    int m_elements = 0;
};

std::unique_ptr<CIfcInteract> RelationsTestOpen(const std::string& text, const std::string& name)
{
    const std::string path = (zorvtest::TempDir() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    auto model = OpenModel(path);
    std::filesystem::remove(path);
    return model;
}

// Every element item (one carrying data): its text -> the text of its category item's parent;
// a name listed twice is noted in `twice`.
std::map<std::string, std::string> RelationsTestElementParents(const CTreeCtrl& tree, std::vector<std::string>& twice)
{
    std::map<std::string, std::string> out;
    std::vector<HTREEITEM> pending{TVI_ROOT};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) {
            pending.push_back(c);
            if (tree.GetItemData(c) == 0)
                continue;
            const std::string name = tree.GetItemText(c).GetString();
            const HTREEITEM category = tree.GetParentItem(c);
            const std::string above = tree.GetItemText(tree.GetParentItem(category)).GetString();
            if (!out.emplace(name, above).second)
                twice.push_back(name);
        }
    }
    return out;
}

int RelationsTestCount(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
        const std::size_t first = line.find_first_not_of(' ');
        return first != std::string::npos && line.compare(first, std::string::npos, text) == 0;
    }));
}

} // namespace

TEST(IfcRelations, GeneratedRelationSetsListEveryElementOnceAndRepeatsChangeNothing)
{
    // Failing seeds found later are kept here as rows, ahead of the generated run.
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= 25; ++s)
        seeds.push_back(s);
    for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RelationsTestWriter writer(seed);
        const RelationsTestModel model = writer.Make();
        const auto plain = RelationsTestOpen(RelationsTestWriter::Text(model, model.relations), "relations_plain.ifc");
        CTreeCtrl tree;
        plain->FillTree(&tree);
        const std::vector<std::string> lines = DumpTree(tree);

        std::vector<std::string> twice;
        const auto parents = RelationsTestElementParents(tree, twice);
        EXPECT_EQ(twice, std::vector<std::string>());
        EXPECT_EQ(parents, model.elementParent);
        for (const std::string& building : model.buildings)
            EXPECT_EQ(RelationsTestCount(lines, building), 1) << building;
        for (const std::string& storey : model.storeys)
            EXPECT_EQ(RelationsTestCount(lines, storey + " [x]"), 1) << storey;
        EXPECT_EQ(RelationsTestCount(lines, "Project [x]"), 1);
        if (HasFailure()) {
            for (const std::string& line : lines)
                std::printf("%s\n", line.c_str());
            break;
        }

        std::mt19937 random(seed * 7919u);
        const auto repeated = RelationsTestOpen(
            RelationsTestWriter::Text(model, RelationsTestWriter::WithRepeats(model.relations, random)),
            "relations_repeated.ifc");
        CTreeCtrl again;
        repeated->FillTree(&again);
        EXPECT_EQ(DumpTree(again), lines);
        EXPECT_EQ(repeated->GetElements().size(), plain->GetElements().size());
    }
}

// A project aggregated by one relation and again by its repeat, and a building whose storey
// relation is written a thousand times: one project, one building, one storey.
TEST(IfcRelations, ARelationWrittenManyTimesMakesOneChild)
{
    std::string text = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
                       "#1=IFCPROJECT('P',$,'P',$,$,$,$,$,$);\n#2=IFCBUILDING('B',$,'House',$,$,$,$,$,.ELEMENT.,$,$,$);\n"
                       "#3=IFCBUILDINGSTOREY('S',$,'Level',$,$,$,$,$,.ELEMENT.,0.);\n"
                       "#4=IFCBUILDINGELEMENTPROXY('E',$,'Thing',$,$,$,$,$);\n"
                       "#5=IFCRELCONTAINEDINSPATIALSTRUCTURE('C',$,$,$,(#4),#3);\n"
                       "#6=IFCRELAGGREGATES('A',$,$,$,#1,(#2));\n#7=IFCRELAGGREGATES('A',$,$,$,#1,(#2));\n";
    for (int i = 0; i < 1000; ++i)
        text += "#" + std::to_string(100 + i) + "=IFCRELAGGREGATES('R',$,$,$,#2,(#3));\n";
    text += "ENDSEC;\nEND-ISO-10303-21;\n";
    const auto model = RelationsTestOpen(text, "relations_many.ifc");
    CTreeCtrl tree;
    model->FillTree(&tree);
    EXPECT_EQ(DumpTree(tree), (std::vector<std::string>{"Project [x]", "  Site", "    House", "      Level [x]",
                                                        "        BuildingElementProxies [x]", "          Thing [x] *"}));
}
