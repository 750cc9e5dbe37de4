// The file chooser of the customer import: drives, folders, files and a path box.
#pragma once

#include "platform/ui/FileChooser.h"

namespace customers {

class TLoadCustomerFile : public ui::FileChooserForm {
public:
    explicit TLoadCustomerFile(QWidget* parent = nullptr);

    void ConfirmBtnClick() override;
    void CancelBtnClick() override;
};

} // namespace customers
