// TFerrowickBarCodeForm ("Creating barcode"): asks for the bar code of a chain item that has
// price breaks but no bar code; the invoice and quote line editors store what it hands back.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace stock {

class TFerrowickBarCodeForm : public ui::Form {
public:
    explicit TFerrowickBarCodeForm(QWidget* parent = nullptr);

    // Read back after an OK close: the bar code typed (four characters or more).
    QString sBarCode;

    void FormActivate() override;
    void BarCodeEditChange();
    void SaveBtnClick();
    void CancelBtnClick();

    QLineEdit* BarCodeEdit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    bool opened_ = false;
};

} // namespace stock
