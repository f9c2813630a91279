#!/usr/bin/env python3
"""Writes an IFC2X3 steel frame of extruded rectangle-hollow-section beams, as a steel detailing
tool exports one: every beam with its own placement, profile, extrusion, representation and
property set (nothing shared in the file), beams of a few profiles and a few lengths laid out
as floors of a grid frame (beams along x and y, columns between the floors).

Usage: bench/make_hollow_beams.py OUT.ifc [beam count, 5000 by default]
"""
import sys

PROFILES = [(200.0, 100.0, 8.0), (150.0, 150.0, 10.0), (300.0, 200.0, 12.5)]  # XDim, YDim, wall
LENGTHS = [3000.0, 4500.0, 6000.0, 7500.0]
STOREY_HEIGHT = 3600.0


class Writer:
    def __init__(self, out):
        self.out = out
        self.next_id = 1
        self.guid_count = 0

    def add(self, text):
        n = self.next_id
        self.next_id += 1
        self.out.write("#%d=%s;\n" % (n, text))
        return n

    def guid(self):
        # 22 characters of the IFC base-64 alphabet, unique per call.
        chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"
        self.guid_count += 1
        value = self.guid_count
        text = ""
        for _ in range(22):
            text = chars[value % 64] + text
            value //= 64
        return "'" + text + "'"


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


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    with open(path, "w", newline="\r\n") as out:
        out.write("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n")
        out.write("FILE_NAME('%s','2024-01-01T00:00:00',(''),(''),'make_hollow_beams.py','','');\n"
                  % path.split("/")[-1])
        out.write("FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n")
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

        beams = []
        # A beam along x is extruded along its local z, which the placement turns to x (y: to y).
        axes = {"x": (x_axis, y_axis), "y": (y_axis, minus_x), "z": (z_axis, x_axis)}
        for i, (x, y, z, direction, length) in enumerate(beam_layout(count)):
            xdim, ydim, wall = PROFILES[i % len(PROFILES)]
            point = w.add("IFCCARTESIANPOINT((%.1f,%.1f,%.1f))" % (x, y, z))
            axis, ref = axes[direction]
            place3d = w.add("IFCAXIS2PLACEMENT3D(#%d,#%d,#%d)" % (point, axis, ref))
            placement = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (storey_place, place3d))
            profile_point = w.add("IFCCARTESIANPOINT((0.,0.))")
            profile_place = w.add("IFCAXIS2PLACEMENT2D(#%d,$)" % profile_point)
            profile = w.add("IFCRECTANGLEHOLLOWPROFILEDEF(.AREA.,'RHS%dx%dx%.1f',#%d,%.1f,%.1f,%.1f,$,$)"
                            % (xdim, ydim, wall, profile_place, xdim, ydim, wall))
            solid_place = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % origin)
            solid = w.add("IFCEXTRUDEDAREASOLID(#%d,#%d,#%d,%.1f)" % (profile, solid_place, z_axis, length))
            body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (context, solid))
            shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#%d))" % body)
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
        out.write("ENDSEC;\nEND-ISO-10303-21;\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
