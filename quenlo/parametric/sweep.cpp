/*
 * Marks a solid as a sweep and ties it to its member.
 */
#include "parametric/sweep.h"

CSweep::CSweep(CBuJea* member)
{
    m_kind = kSweep;
    m_member = member;
}

CSweep::~CSweep() = default;
