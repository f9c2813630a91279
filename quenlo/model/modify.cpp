/*
 * Defines the destructor out of line, with the default behaviour.
 */
#include "model/modify.h"

CModify::~CModify() = default;
