// TBarCodesForm ("Setting labels to print for : " + code): queues a number of price labels of
// one stock item for the A4 sheets. Also the stock hub's openers of the queue and of the two
// sheets.
#pragma once

#include <QString>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace labels {

class TBarCodesForm : public ui::DataForm {
public:
    explicit TBarCodesForm(QWidget* parent = nullptr);

    // Set by the opener.
    int iCoyCode = 0;
    QString sBarCode;  // the item's bar code, or its stock code when it has none

    QLabel* Label1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;   // the number of labels
    QPushButton* BitBtn1 = nullptr;  // "Save"
    QPushButton* BitBtn2 = nullptr;  // "Exit"

    void FormActivate() override;
    void BitBtn1Click();
    void BitBtn2Click();
};

// The stock hub's "Set up price labels (A4)": queues labels of the item with bar code `barCode`
// and stock code `matCode`.
void openLabelQueue(QWidget* opener, int coyCode, const QString& barCode, const QString& matCode);

// The stock hub's "A4 sheet" and "A4 sheet no bar codes": the sheet of the company's queued
// labels in a preview captioned "Label", printed from the preview (the sheet without bar codes
// on the printer at `printerIndex` of the printer list, -1 the default). The labels the sheet
// shows leave the queue when it is printed, not before, through the opener's connection.
// Refused while a label preview is open.
void previewA4Sheet(ui::DataForm& opener, int coyCode, bool barCodes, int printerIndex = -1);

} // namespace labels
