#!/usr/bin/env python3
"""Writes templates that once ran the program out of stack or memory while it checked their
parameters, each of which must now be refused with its reason:

- sixteen.xml: 153 bytes (one line and its line end), a parameter A written as A+A+...+A+1 with sixteen A's (each pass of
  putting values in would multiply its length by sixteen);
- chain.xml: a parameter A written as A=A=...=A=1, 200 KB;
- deep_parameter.xml: a parameter nesting 30,000 parentheses;
- deep_sqrt.xml: a parameter nesting 30,000 calls of sqrt;
- deep_element.xml: an insert whose x is an expression nesting 30,000 parentheses (with the
  post part post.xml it inserts).

Usage: bench/make_hostile_templates.py FOLDER
"""
import os
import sys

HEAD = '<?xml version="1.0" encoding="euc-kr"?><Zed-Ev_PARAMETRICS>'
TAIL = '</Zed-Ev_PARAMETRICS>'
DEPTH = 30000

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
<end_depth>3000</end_depth>
</SOLID_Create_Protrusion_Extrude>
</Zed-Ev_PARAMETRICS>
"""


def attribute(name, value):
    return '<ATTRIBUTE name="G"><%s>%s</%s></ATTRIBUTE>' % (name, value, name)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {
        "sixteen.xml": HEAD + attribute("A", "A+" * 16 + "1") + TAIL + "\n",
        "chain.xml": HEAD + attribute("A", "A=" * 100000 + "1") + TAIL,
        "deep_parameter.xml": HEAD + attribute("D", "(" * DEPTH + "7" + ")" * DEPTH) + TAIL,
        "deep_sqrt.xml": HEAD + attribute("S", "sqrt(" * DEPTH + "16" + ")" * DEPTH) + TAIL,
        "deep_element.xml": HEAD + '<INSERT><result_object_name>P</result_object_name>'
        '<selected_part>post.xml</selected_part><point><x e="%s">0</x><y>0</y><z>0</z></point></INSERT>'
        % ("(" * DEPTH + "1" + ")" * DEPTH) + TAIL,
        "post.xml": POST,
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(text)
    assert os.path.getsize(os.path.join(folder, "sixteen.xml")) == 153
    return 0


if __name__ == "__main__":
    sys.exit(main())
