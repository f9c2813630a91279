#!/usr/bin/env python3
"""Writes an IFC2X3 model of columns that share one profile: an arbitrary closed profile whose
outline is one polyline of many points (a fluted column's section: a circle of radius 300 mm
with 24 flutes, its polyline closed by repeating its first point), referenced by the extrusion
of every column, as exporters write the members of one section. Every column is placed on a
grid and has an extrusion of its own, to the storey height or, with "lengths", to a height of
its own (a hundredth of a millimetre less than the one before).

Usage: bench/make_profile_polyline.py OUT.ifc [points, 10000 by default] [columns, 60 by default]
       [same|lengths]
"""
import math
import sys

from ifcwriter import Writer, write_end, write_header


def outline(points):
    """The fluted section, counter-clockwise, `points` points."""
    result = []
    for i in range(points):
        a = 2.0 * math.pi * i / points
        r = 300.0 - 12.0 * max(0.0, math.cos(24.0 * a)) ** 2
        result.append((r * math.cos(a), r * math.sin(a)))
    return result


def main():
    if len(sys.argv) < 2 or (len(sys.argv) > 4 and sys.argv[4] not in ("same", "lengths")):
        sys.stderr.write(__doc__)
        return 2
    path = sys.argv[1]
    points = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    lengths = len(sys.argv) > 4 and sys.argv[4] == "lengths"
    with open(path, "w", newline="\r\n") as out:
        write_header(out, path, "make_profile_polyline.py")
        w = Writer(out)
        origin = w.add("IFCCARTESIANPOINT((0.,0.,0.))")
        z_axis = w.add("IFCDIRECTION((0.,0.,1.))")
        world = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % origin)
        context = w.add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#%d,$)" % world)
        length_unit = w.add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)")
        units = w.add("IFCUNITASSIGNMENT((#%d))" % length_unit)
        project = w.add("IFCPROJECT(%s,$,'Columns',$,$,$,$,(#%d),#%d)" % (w.guid(), context, units))
        site_place = w.add("IFCLOCALPLACEMENT($,#%d)" % world)
        site = w.add("IFCSITE(%s,$,'Site',$,$,#%d,$,$,.ELEMENT.,$,$,$,$,$)" % (w.guid(), site_place))
        building_place = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (site_place, world))
        building = w.add("IFCBUILDING(%s,$,'Hall',$,$,#%d,$,$,.ELEMENT.,$,$,$)" % (w.guid(), building_place))
        storey_place = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (building_place, world))
        storey = w.add("IFCBUILDINGSTOREY(%s,$,'Level 0',$,$,#%d,$,$,.ELEMENT.,0.)" % (w.guid(), storey_place))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), project, site))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), site, building))
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), building, storey))

        corners = [w.add("IFCCARTESIANPOINT((%.4f,%.4f))" % p) for p in outline(points)]
        polyline = w.add("IFCPOLYLINE((%s))" % ",".join("#%d" % c for c in corners + corners[:1]))
        profile = w.add("IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'Fluted column',#%d)" % polyline)
        solid_place = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % origin)
        members = []
        for i in range(columns):
            height = 3600.0 - (0.01 * i if lengths else 0.0)
            solid = w.add("IFCEXTRUDEDAREASOLID(#%d,#%d,#%d,%.2f)" % (profile, solid_place, z_axis, height))
            body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (context, solid))
            shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#%d))" % body)
            point = w.add("IFCCARTESIANPOINT((%.1f,%.1f,0.))" % ((i % 10) * 2000.0, (i // 10) * 2000.0))
            place3d = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % point)
            placement = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (storey_place, place3d))
            members.append(w.add("IFCCOLUMN(%s,$,'Column %d',$,'Fluted',#%d,#%d,'%d')"
                                 % (w.guid(), i + 1, placement, shape, i + 1)))
        w.add("IFCRELCONTAINEDINSPATIALSTRUCTURE(%s,$,$,$,(%s),#%d)"
              % (w.guid(), ",".join("#%d" % m for m in members), storey))
        write_end(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
