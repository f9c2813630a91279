#pragma once
// An IFC model that takes a while to read: `columns` columns in a storey, each cut by a sloped
// plane of its own (a boolean cut per body), so that its bodies are still being built well after
// the file is open. For the tests that do something while a model loads.
#include <fstream>
#include <string>

namespace quenlotest {

inline bool WriteSlowModel(const std::string& path, int columns)
{
    std::ofstream out(path, std::ios::binary);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('columns cut by sloped planes'),'2;1');\n"
           "FILE_NAME('slow.ifc','2026-01-01T00:00:00',('test'),('test'),'','','');\n"
           "FILE_SCHEMA(('IFC2X3'));\nENDSEC;\nDATA;\n"
           "#1=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);\n#2=IFCUNITASSIGNMENT((#1));\n"
           "#3=IFCPROJECT('PROJ',$,'Slow',$,$,$,$,$,#2);\n"
           "#4=IFCBUILDING('BLDG',$,'Building',$,$,#20,$,$,.ELEMENT.,$,$,$);\n"
           "#5=IFCBUILDINGSTOREY('STOR',$,'Level 1',$,$,#20,$,$,.ELEMENT.,0.);\n"
           "#6=IFCRELAGGREGATES('R1',$,$,$,#3,(#4));\n#7=IFCRELAGGREGATES('R2',$,$,$,#4,(#5));\n"
           "#10=IFCCARTESIANPOINT((0.,0.,0.));\n#11=IFCDIRECTION((0.,0.,1.));\n"
           "#12=IFCAXIS2PLACEMENT3D(#10,$,$);\n#13=IFCCARTESIANPOINT((0.,0.));\n"
           "#14=IFCAXIS2PLACEMENT2D(#13,$);\n#15=IFCRECTANGLEPROFILEDEF(.AREA.,$,#14,300.,300.);\n"
           "#16=IFCEXTRUDEDAREASOLID(#15,#12,#11,3000.);\n"
           "#17=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#12,$);\n"
           "#20=IFCLOCALPLACEMENT($,#12);\n";
    int next = 100;
    std::string contained;
    for (int i = 0; i < columns; ++i) {
        const int x = (i % 100) * 600;
        const int y = (i / 100) * 600;
        // A plane through (0, 0, 2000 + i % 500) tilted about the y axis by a slope of its own.
        const int point = next++, normal = next++, axis = next++, plane = next++, half = next++, clip = next++,
                  shape = next++, product = next++, where = next++, place = next++, placement = next++,
                  column = next++;
        out << '#' << point << "=IFCCARTESIANPOINT((0.,0.," << 2000 + i % 500 << ".));\n";
        out << '#' << normal << "=IFCDIRECTION((" << -0.1 - 0.001 * (i % 300) << ",0.,1.));\n";
        out << '#' << axis << "=IFCAXIS2PLACEMENT3D(#" << point << ",#" << normal << ",$);\n";
        out << '#' << plane << "=IFCPLANE(#" << axis << ");\n";
        out << '#' << half << "=IFCHALFSPACESOLID(#" << plane << ",.F.);\n";
        out << '#' << clip << "=IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.,#16,#" << half << ");\n";
        out << '#' << shape << "=IFCSHAPEREPRESENTATION(#17,'Body','Clipping',(#" << clip << "));\n";
        out << '#' << product << "=IFCPRODUCTDEFINITIONSHAPE($,$,(#" << shape << "));\n";
        out << '#' << where << "=IFCCARTESIANPOINT((" << x << ".," << y << ".,0.));\n";
        out << '#' << place << "=IFCAXIS2PLACEMENT3D(#" << where << ",$,$);\n";
        out << '#' << placement << "=IFCLOCALPLACEMENT(#20,#" << place << ");\n";
        out << '#' << column << "=IFCCOLUMN('C" << i << "',$,'Column " << i << "',$,$,#" << placement << ",#"
            << product << ",$);\n";
        contained += (contained.empty() ? "#" : ",#") + std::to_string(column);
    }
    out << '#' << next << "=IFCRELCONTAINEDINSPATIALSTRUCTURE('C1',$,$,$,(" << contained << "),#5);\n";
    out << "ENDSEC;\nEND-ISO-10303-21;\n";
    return static_cast<bool>(out);
}

} // namespace quenlotest
