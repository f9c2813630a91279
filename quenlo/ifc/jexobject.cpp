/*
 * Supplies the scene base class's virtual members, empty unless a class overrides them.
 */
#include "ifc/jexobject.h"

CJexObject::~CJexObject() = default;

void CJexObject::Build(Handle(AIS_InteractiveContext) /*context*/) {}

void CJexObject::Update(CStringA /*name*/, CParameterTable* /*table*/) {}
