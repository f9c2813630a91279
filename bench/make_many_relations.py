#!/usr/bin/env python3
"""Writes an IFC2X3 file of many aggregation relations (IfcRelAggregates) around a small
building of four columns on one storey:

- duplicates: the building aggregates its storey through COUNT relations alike but for their
  GlobalId (70 MB for a million), as a tool that writes its relation once per export pass does;
- wide: the project aggregates COUNT sites in one relation, and each site aggregates a building
  of its own through a relation of its own (a site item and a building item each in the tree).

Usage: bench/make_many_relations.py OUT.ifc COUNT [duplicates|wide]
"""
import sys

from ifcwriter import Writer, write_end, write_header


def write_house(w):
    """The project, building, storey and four columns; answers (project, building, storey)."""
    unit = w.add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)")
    units = w.add("IFCUNITASSIGNMENT((#%d))" % unit)
    project = w.add("IFCPROJECT(%s,$,'Relations',$,$,$,$,$,#%d)" % (w.guid(), units))
    origin = w.add("IFCCARTESIANPOINT((0.,0.,0.))")
    up = w.add("IFCDIRECTION((0.,0.,1.))")
    axes = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % origin)
    world = w.add("IFCLOCALPLACEMENT($,#%d)" % axes)
    building = w.add("IFCBUILDING(%s,$,'Building',$,$,#%d,$,$,.ELEMENT.,$,$,$)" % (w.guid(), world))
    storey = w.add("IFCBUILDINGSTOREY(%s,$,'Level 1',$,$,#%d,$,$,.ELEMENT.,0.)" % (w.guid(), world))
    centre = w.add("IFCCARTESIANPOINT((0.,0.))")
    position = w.add("IFCAXIS2PLACEMENT2D(#%d,$)" % centre)
    profile = w.add("IFCRECTANGLEPROFILEDEF(.AREA.,$,#%d,300.,300.)" % position)
    solid = w.add("IFCEXTRUDEDAREASOLID(#%d,#%d,#%d,3000.)" % (profile, axes, up))
    context = w.add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#%d,$)" % axes)
    body = w.add("IFCSHAPEREPRESENTATION(#%d,'Body','SweptSolid',(#%d))" % (context, solid))
    columns = []
    for k, (x, y) in enumerate([(0, 0), (2000, 0), (0, 2000), (2000, 2000)]):
        point = w.add("IFCCARTESIANPOINT((%d.,%d.,0.))" % (x, y))
        at = w.add("IFCAXIS2PLACEMENT3D(#%d,$,$)" % point)
        place = w.add("IFCLOCALPLACEMENT(#%d,#%d)" % (world, at))
        shape = w.add("IFCPRODUCTDEFINITIONSHAPE($,$,(#%d))" % body)
        columns.append(w.add("IFCCOLUMN(%s,$,'Column %d',$,$,#%d,#%d,$)" % (w.guid(), k + 1, place, shape)))
    w.add("IFCRELCONTAINEDINSPATIALSTRUCTURE(%s,$,$,$,(%s),#%d)"
          % (w.guid(), ",".join("#%d" % c for c in columns), storey))
    return project, building, storey


def main():
    path = sys.argv[1]
    count = int(sys.argv[2])
    kind = sys.argv[3] if len(sys.argv) > 3 else "duplicates"
    with open(path, "w") as out:
        write_header(out, path, "make_many_relations.py")
        w = Writer(out)
        project, building, storey = write_house(w)
        w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), project, building))
        if kind == "duplicates":
            for _ in range(count - 1):
                w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), building, storey))
        elif kind == "wide":
            # The project's and the building's relations, one naming every site, one per site.
            w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), building, storey))
            sites = []
            for i in range(count - 3):
                sites.append(w.add("IFCSITE(%s,$,'Site %d',$,$,$,$,$,.ELEMENT.,$,$,$,$,$)" % (w.guid(), i)))
                house = w.add("IFCBUILDING(%s,$,'House %d',$,$,$,$,$,.ELEMENT.,$,$,$)" % (w.guid(), i))
                w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(#%d))" % (w.guid(), sites[-1], house))
            w.add("IFCRELAGGREGATES(%s,$,$,$,#%d,(%s))" % (w.guid(), project, ",".join("#%d" % s for s in sites)))
        else:
            sys.exit("unknown kind: " + kind)
        write_end(out)


if __name__ == "__main__":
    main()
