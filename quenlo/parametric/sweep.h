#pragma once
// CSweep: a solid feature of kind 3. No modelling command makes one; it builds and updates as
// the base does (nothing).
#include "parametric/solid.h"

class CSweep : public CSolid {
public:
    explicit CSweep(CBuJea* member = nullptr);
    ~CSweep() override;
};
