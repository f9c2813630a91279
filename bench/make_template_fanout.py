#!/usr/bin/env python3
"""Writes a template that fans out: fanout_0.xml inserts fanout_1.xml ten times (as
sub-templates), fanout_1.xml inserts fanout_2.xml ten times, fanout_2.xml inserts the post part
fanout_post.xml ten times: four files of under 1.7 KB that make 1,000 posts on a grid, each post
a member of its own (one square sketch extruded by a parameter).

Usage: bench/make_template_fanout.py FOLDER [fan-out, 10 by default] [levels, 3 by default]
Open FOLDER/fanout_0.xml.
"""
import os
import sys

POST = """<?xml version="1.0" encoding="UTF-8"?>
<Zed-Ev_PARAMETRICS>
<SKETCH_Open><result_object_name>Foot</result_object_name></SKETCH_Open>
<CONSTRAINTS_Create_3DReference_CoordSys>
<origin><x>0</x><y>0</y><z>0</z></origin>
<first_direction><x>1</x><y>0</y><z>0</z></first_direction>
<second_direction><x>0</x><y>1</y><z>0</z></second_direction>
</CONSTRAINTS_Create_3DReference_CoordSys>
<SKETCH_Create_2D_Polyline>
<result_object_name>Square</result_object_name>
<point><x>-100</x><y>-100</y><z>0</z></point>
<point><x>100</x><y>-100</y><z>0</z></point>
<point><x>100</x><y>100</y><z>0</z></point>
<point><x>-100</x><y>100</y><z>0</z></point>
</SKETCH_Create_2D_Polyline>
<SKETCH_Close/>
<SELECT_Object><result_object_name>FootProfile</result_object_name><selected_entity>Foot</selected_entity></SELECT_Object>
<SOLID_Create_Protrusion_Extrude>
<result_object_name>Body</result_object_name>
<profile_sketch>FootProfile</profile_sketch>
<start_depth>0</start_depth>
<end_depth expr="H">3000</end_depth>
</SOLID_Create_Protrusion_Extrude>
<ATTRIBUTE name="Post"><H min="1000" max="6000">3000</H></ATTRIBUTE>
</Zed-Ev_PARAMETRICS>
"""


def main():
    folder = sys.argv[1]
    fan_out = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    levels = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "fanout_post.xml"), "w") as f:
        f.write(POST)
    # Even levels go along x, odd ones along y, each spaced by what one insert of it covers.
    for level in range(levels):
        last = level + 1 == levels
        step = 400 * fan_out ** ((levels - 1 - level) // 2)
        lines = ["<Zed-Ev_PARAMETRICS>"]
        for i in range(fan_out):
            x, y = (i * step, 0) if level % 2 == 0 else (0, i * step)
            part = "fanout_post.xml" if last else "fanout_%d.xml" % (level + 1)
            kind = "" if last else "<TYPE>TEMPLATE</TYPE>"
            lines.append(
                "<INSERT>%s<result_object_name>P%d</result_object_name><selected_part>%s</selected_part>"
                "<point><x>%d</x><y>%d</y><z>0</z></point></INSERT>" % (kind, i, part, x, y))
        lines.append("</Zed-Ev_PARAMETRICS>")
        with open(os.path.join(folder, "fanout_%d.xml" % level), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
