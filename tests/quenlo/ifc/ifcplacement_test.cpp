// Axis placements and chains of local placements.
#include "geomtesthelpers.h"
#include "ifc/ifcaxis2placement3d.h"
#include "ifc/ifclocalplacement.h"

#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>

using geomtest::Box;
using geomtest::Fixture;
using geomtest::Model;

namespace {

// A box 10 x 20 x 30 with a corner at the origin.
TopoDS_Shape TestBox() { return BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(); }

// One row of the table: an instance of the fixture, what reading it must give and where the test
// box must end up.
struct PlacementCase {
    const char* what;
    SdaiInteger id;
    std::array<double, 3> location;
    std::array<double, 3> axis;
    std::array<double, 3> refDirection;
    // The smallest x, y and z come first, then the largest.
    std::array<double, 6> box; // of the test box moved by the placement
    const char* fault;          // why it gives no coordinate system ("" when it gives one)
};

// The boxes are worked out by hand. For instance 11 the reference direction (0,1,0) turns x into y
// and y into -x, so the footprint of 10 by 20 comes to span x from -20 to 0 and y from 0 to 10.
// For instance 14 the same turn is followed by the move (1,2), which gives x from -19 to 1 and y
// from 2 to 12.
const PlacementCase kPlacements[] = {
    {"location only", 10, {1000, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1000, 0, 0, 1010, 20, 30}, ""},
    {"quarter turn about Z", 11, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-20, 0, 0, 0, 10, 30}, ""},
    {"two coordinates", 12, {1, 2, 0}, {0, 0, 1}, {1, 0, 0}, {1, 2, 0, 11, 22, 30}, ""},
    // Mended: four direction ratios are a fault (read as designed, they kept the defaults, and
    // the product stood as if the file had given no direction).
    {"four direction ratios", 13, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0, 10, 20, 30},
     "reference direction has 4 direction ratios, not 2 or 3"},
    {"two-dimensional and turned", 14, {1, 2, 0}, {0, 0, 1}, {0, 1, 0}, {-19, 2, 0, 1, 12, 30}, ""},
};

class Placements : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placements, ReadAndMoveAsHandComputationSays)
{
    const PlacementCase& c = GetParam();
    Model model(Fixture("geom_placements.ifc"));
    ASSERT_NE(model.get(), 0);
    CIfcAxis2Placement3D placement;
    placement.Read(model.ById("IFCPLACEMENT", c.id));
    // True for the faulty row as well: having been read and giving a coordinate system are
    // separate questions, and GetFault answers the second.
    EXPECT_TRUE(placement.IsRead());
    EXPECT_EQ(placement.GetFault(), c.fault) << c.what;
    const auto& l = placement.GetLocation();
    const auto& a = placement.GetAxis();
    const auto& r = placement.GetRefDirection();
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<double, 3>{l.x, l.y, l.z}), c.location) << c.what;
    EXPECT_EQ((std::array<double, 3>{a.x, a.y, a.z}), c.axis) << c.what;
    EXPECT_EQ((std::array<double, 3>{r.x, r.y, r.z}), c.refDirection) << c.what;
    // The row with four ratios expects an unmoved box, so Apply must go on with the default
    // directions there instead of throwing.
    const auto box = Box(placement.Apply(TestBox()));
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], c.box[k], 1e-9) << c.what << " box coordinate " << k;
}

INSTANTIATE_TEST_SUITE_P(Fixture, Placements, ::testing::ValuesIn(kPlacements));

TEST(Placement, NeverReadLeavesTheShapeUnchanged)
{
    CIfcAxis2Placement3D placement;
    EXPECT_FALSE(placement.IsRead());
    const TopoDS_Shape box = TestBox();
    // IsEqual asks for the same underlying shape, location and orientation, so a copy of equal
    // size would not pass.
    EXPECT_TRUE(placement.Apply(box).IsEqual(box));
}

// Reading instance 0 counts as a reading, unlike the placement of the previous test, on which Read
// was not called.
TEST(Placement, InstanceZeroIsTheIdentity)
{
    CIfcAxis2Placement3D placement;
    placement.Read(0);
    EXPECT_TRUE(placement.IsRead());
    const auto box = Box(placement.Apply(TestBox()));
    // The x range tells the identity from a quarter turn, which would give -20 to 0 instead of 0
    // to 10.
    EXPECT_NEAR(box[3], 10.0, 1e-9);
    EXPECT_NEAR(box[0], 0.0, 1e-9);
}

TEST(Placement, ParallelDirectionsRaiseAnOpenCascadeFailure)
{
    Model model(Fixture("geom_placements.ifc"));
    CIfcAxis2Placement3D placement;
    // Read itself does not throw; it records the fault, and the exception comes when Apply needs
    // the coordinate system. A caller can therefore look at GetFault before it moves a shape.
    placement.Read(model.ById("IFCPLACEMENT", 15));
    EXPECT_EQ(placement.GetFault(), "axis and reference direction are parallel");
    EXPECT_THROW(placement.Apply(TestBox()), Standard_Failure);
}

TEST(LocalPlacement, ChainRunsFromTheElementToTheRoot)
{
    Model model(Fixture("geom_bodies.ifc"));
    ASSERT_NE(model.get(), 0);
    CIfcLocalPlacement chain;
    chain.Read(model.ById("IFCOBJECTPLACEMENT", 41));
    // Asserted, because front and back of an empty chain are undefined.
    ASSERT_EQ(chain.GetChain().size(), 4u);
    EXPECT_FALSE(chain.HadLoop());
    // The element's own placement stands first and the site's last, so Apply has to work from
    // front to back.
    EXPECT_EQ(chain.GetChain().front()->GetLocation().x, 10.0);
    EXPECT_EQ(chain.GetChain().back()->GetLocation().x, 1000.0);
    // Element: quarter turn, (10,0,0); storey (0,0,3000); building: quarter turn, (0,2000,0);
    // site (1000,0,0).
    const auto box = Box(chain.Apply(TestBox()));
    // Worked through link by link: the element's turn and move give x -10 to 10 and y 0 to 10; the
    // storey lifts z to 3000 to 3030; the building's turn gives x -10 to 0 and y -10 to 10, and
    // its move brings y to 1990 to 2010; the site moves x to 990 to 1000.
    const std::array<double, 6> expected{990, 1990, 3000, 1000, 2010, 3030};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], expected[k], 1e-9) << k;
}

TEST(LocalPlacement, ChainThatReturnsToItselfStopsAndGivesNoPlace)
{
    Model model(Fixture("geom_bodies.ifc"));
    CIfcLocalPlacement chain;
    chain.Read(model.ById("IFCOBJECTPLACEMENT", 50));
    // The two links read before the loop closed stay in the chain, so its length does not reveal
    // the loop; HadLoop and GetUnresolved do.
    EXPECT_EQ(chain.GetChain().size(), 2u);
    EXPECT_TRUE(chain.HadLoop());
    EXPECT_EQ(chain.GetUnresolved(), "placement chain returns to itself");
}

// Instance 0 stands for a missing placement: no link is read, and Apply hands back the very shape
// it was given.
TEST(LocalPlacement, NoPlacementGivesAnEmptyChain)
{
    CIfcLocalPlacement chain;
    chain.Read(0);
    EXPECT_TRUE(chain.GetChain().empty());
    const TopoDS_Shape box = TestBox();
    EXPECT_TRUE(chain.Apply(box).IsEqual(box));
}

} // namespace
