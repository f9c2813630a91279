#pragma once
// The reader of the sketch polyline command ("SKETCH_Create_2D_Polyline") and the re-evaluation
// of its points.
#include "mfc/cstring.h"
#include "msxml/xmldomtypes.h"

class CPolyline3D;
class CParameterTable;

// Replaces the polyline's points and bulges with those of the element's children: each "point"
// appends a point, each "Bulge" gives the bulge of the point before it (0 for a point without
// one); "result_object_name" names the curve.
void ReadPolyline3D(CPolyline3D& polyline, const IXMLDOMNodeListPtr& list);
// Re-evaluates every point in order.
void UpdatePolyline3D(CPolyline3D& polyline, const CStringA& name, CParameterTable* table);
