#!/usr/bin/env python3
"""Writes an IFC2X3 steel frame of extruded rectangle-hollow-section beams, beams of a few
profiles and a few lengths laid out as floors of a grid frame (beams along x and y, columns
between the floors), every beam with its own placement and property set. How the beams' bodies
are written follows the ways steel and building exporters share them:

- none: every beam with its own profile, extrusion, representation (nothing shared in the file);
- profile: one profile definition per section size, referenced by the extrusion of every beam of
  that size; each beam's length differs from every other's (cut to its connections), so no two
  extrusions are alike;
- mapped: one body (a representation map of one extrusion) per section and length, each beam
  placing it through a mapped item of its own.

Usage: bench/make_hollow_beams.py OUT.ifc [beam count, 5000 by default] [none|profile|mapped]
"""
import sys

from ifcwriter import Writer, write_end, write_header

PROFILES = [(200.0, 100.0, 8.0), (150.0, 150.0, 10.0), (300.0, 200.0, 12.5)]  # XDim, YDim, wall
LENGTHS = [3000.0, 4500.0, 6000.0, 7500.0]
STOREY_HEIGHT = 3600.0

def beam_layout(count):
    """(x, y, z, direction, length) for each member: per floor, beams along x, along y and columns."""
    members = []
    floor = 0
    while len(members) < count:
        z = (floor + 1) * STOREY_HEIGHT
        for row in range(10):
            for col in range(10):
                x = col * 6000.0
                y = row * 6000.0
                length = LENGTHS[(row + col + floor) % len(LENGTHS)]
                members.append((x, y, z, "x", length))
                members.append((x, y, z, "y", LENGTHS[(row * 3 + col + floor) % len(LENGTHS)]))
                members.append((x, y, z - STOREY_HEIGHT, "z", STOREY_HEIGHT))
        floor += 1
    return members[:count]


SHARING = ("none", "profile", "mapped")


class Bodies:
    """The bodies of the beams as `sharing` writes them: representations for one beam."""

    def __init__(self, w, sharing, context, origin, z_axis):
        self.w = w
        self.sharing = sharing
        self.context = context
        self.origin = origin
        self.z_axis = z_axis
        self.profiles = {}  # section -> profile definition (shared)
        self.maps = {}      # (section, length) -> representation map (shared)
        self.solid_place = None

    def profile(self, section):
        xdim, ydim, wall = section
        profile_point = self.w.add("IFCCARTESIANPOINT((0.,0.))")
        profile_place = self.w.add("IFCAXIS2PLACEMENT2D(#%d,$)" % profile_point)
        return self.w.add("IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,'RHS%dx%dx%.1f',#%d,%.1f,%.1f,%.1f,$,$)"
                          % (xdim, ydim, wall, profile_place, xdim, ydim, wall))

    def shared_profile(self, section):
        if section not in self.profiles:
            self.profiles[section] = self.profile(section)
        return self.profiles[section]

    def extrusion(self, profile, solid_place, length, digits=1):
        return self.w.add("IFCEXTRUDEDAREASOLID(#%d,#%d,#%d,%.*f)"
                          % (profile, solid_place, self.z_axis, digits, length))

    def shape(self, index, section, length):
        """The product definition shape of beam `index`."""
        w = self.w
        if self.sharing == "none":
            profile = self.profile(section)
            solid_place = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % self.origin)
            solid = self.extrusion(profile, solid_place, length)
            body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (self.context, solid))
        elif self.sharing == "profile":
            if self.solid_place is None:
                self.solid_place = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % self.origin)
            # Every beam is cut to its connections: a hundredth of a millimetre shorter than the
            # one before, so that no two lengths are alike.
            solid = self.extrusion(self.shared_profile(section), self.solid_place, length - 0.01 * index, 2)
            body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (self.context, solid))
        else:
            key = (section, length)
            if key not in self.maps:
                map_place = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % self.origin)
                solid = self.extrusion(self.shared_profile(section), map_place, length)
                source = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (self.context, solid))
                self.maps[key] = w.add("IFCREPRESENTATIONMAP(#%d,#%d)" % (map_place, source))
            operator = w.add("IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#%d,1.,$)" % self.origin)
            item = w.add("IFCMAPPEDITEM(#%d,#%d)" % (self.maps[key], operator))
            body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','MappedRepresentation',(#%d))" % (self.context, item))
        return w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#%d))" % body)


def main():
    if len(sys.argv) < 2 or (len(sys.argv) > 3 and sys.argv[3] not in SHARING):
        sys.stderr.write(__doc__)
        return 2
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    sharing = sys.argv[3] if len(sys.argv) > 3 else "none"
    with open(path, "w", newline="\r\n") as out:
        write_header(out, path, "make_hollow_beams.py")
        w = Writer(out)
        origin = w.add("IFCCARTESIANPOINT((0.,0.,0.))")
        z_axis = w.add("IFCDIRECTION((0.,0.,1.))")
        x_axis = w.add("IFCDIRECTION((1.,0.,0.))")
        y_axis = w.add("IFCDIRECTION((0.,1.,0.))")
        minus_x = w.add("IFCDIRECTION((-1.,0.,0.))")
        world = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % origin)
        context = w.add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#%d,$)" % world)
        length_unit = w.add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)")
        units = w.add("IFCUNITASSIGNMENT((#%d))" % length_unit)
        project = w.add("IFCPROJECT(%s,$,'Steel frame',$,$,$,$,(#%d),#%d)" % (w.guid(), context, units))
        site_place = w.add("IFCLOCALPLACEMENT($,#%d)" % world)
        site = w.add("IFCSITE(%s,$,'Site',$,$,#%d,$,$,.ELEMENT.,$,$,$,$,$)" % (w.guid(), site_place))
        building_place = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (site_place, world))
        building = w.add("IFCBUILDING(%s,$,'Frame',$,$,#%d,$,$,.ELEMENT.,$,$,$)" % (w.guid(), building_place))
        storey_place = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (building_place, world))
        storey = w.add("IFCBUILDINGSTOREY(%s,$,'Level 0',$,$,#%d,$,$,.ELEMENT.,0.)" % (w.guid(), storey_place))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), project, site))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), site, building))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), building, storey))

        bodies = Bodies(w, sharing, context, origin, z_axis)
        beams = []
        # A beam along x is extruded along its local z, which the placement turns to x (y: to y).
        axes = {"x": (x_axis, y_axis), "y": (y_axis, minus_x), "z": (z_axis, x_axis)}
        for i, (x, y, z, direction, length) in enumerate(beam_layout(count)):
            point = w.add("IFCCARTESIANPOINT((%.1f,%.1f,%.1f))" % (x, y, z))
            axis, ref = axes[direction]
            place3d = w.add("IFCAXIS2PLACEMENT3D(#%d,#%d,#%d)" % (point, axis, ref))
            placement = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (storey_place, place3d))
            shape = bodies.shape(i, PROFILES[i % len(PROFILES)], length)
            kind = "IFCCOLUMN" if direction == "z" else "IFCBEAM"
            beam = w.add("%s(%s,$,'%s %d',$,'RHS',#%d,#%d,'%d')" % (kind, w.guid(), kind[3:].title(), i + 1,
                                                                   placement, shape, i + 1))
            weight = w.add("IFCPROPERTYSINGLEVALUE('Weight',$,IFCMASSMEASURE(%.1f),$)" % (length * 0.03))
            grade = w.add("IFCPROPERTYSINGLEVALUE('Grade',$,IFCLABEL('S355'),$)")
            pset = w.add("IFCPROPERTYSET(%s,$,'Pset_BeamCommon',$,(#%d,#%d))" % (w.guid(), weight, grade))
            w.add("IFCRELDEFINESBYPROPERTIES(%s,$,$,$,(#%d),#%d)" % (w.guid(), beam, pset))
            beams.append(beam)
        members = ",".join("#%d" % b for b in beams)
        w.add("IFCRELCONTAINEDINSPATIALSTRUCTURE(%s,$,$,$,(%s),#%d)" % (w.guid(), members, storey))
        write_end(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
