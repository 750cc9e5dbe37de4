// The stock hub of company 1 as the benchmarks open it: shown as the program shows it (the one
// hub its satellite forms reach) on construction, and closed on destruction.
#pragma once

#include "stock/MaterialsForm.h"

namespace bench {

struct ShownHub {
    stock::TMaterialsForm form;
    ShownHub()
    {
        stock::MaterialsForm = &form;
        form.iCoyCode = 1;
        form.runShow();
    }
    ~ShownHub()
    {
        form.runClose();
        stock::MaterialsForm = nullptr;
    }
    ShownHub(const ShownHub&) = delete;
    ShownHub& operator=(const ShownHub&) = delete;
};

} // namespace bench
