// The stock hub of company 1 as the benchmarks open it: shown as the program shows it on
// construction, and closed on destruction.
#pragma once

#include "stock/MaterialsForm.h"

namespace bench {

struct ShownHub {
    stock::TMaterialsForm form;
    ShownHub()
    {
        form.iCoyCode = 1;
        form.runShow();
    }
    ~ShownHub()
    {
        form.runClose();
    }
    ShownHub(const ShownHub&) = delete;
    ShownHub& operator=(const ShownHub&) = delete;
};

} // namespace bench
