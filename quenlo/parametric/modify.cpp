/*
 * Holds only the out-of-line destructor of the array modifiers' base.
 */
#include "parametric/modify.h"

CModify::~CModify() = default;
