#pragma once
// The whole XML document object model in one include.
#include "msxml/xmldomdocument.h"
#include "msxml/xmldomnamednodemap.h"
#include "msxml/xmldomnode.h"
#include "msxml/xmldomnodelist.h"
#include "msxml/xmldomparseerror.h"
#include "msxml/xmldomtypes.h"
