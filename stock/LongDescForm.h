// TLongDescForm ("Long description for : "): edits the long description of the stock hub's
// current item, up to ten lines kept in LongDesc.ini in the data folder of the hub's connection.
#pragma once

#include "platform/ui/Form.h"
#include "stock/StockHubContext.h"

class QPlainTextEdit;
class QPushButton;

namespace stock {

inline const QString kLongDescNotSaved = QStringLiteral("The long description was not saved.  Try again.");

class TLongDescForm : public ui::Form {
public:
    explicit TLongDescForm(QWidget* parent = nullptr);

    // Set by the opener: the item and company, and the connection whose data folder holds the file.
    StockHubContext context;

    void FormActivate() override;
    void MemoChange();
    void AcceptBtnClick();
    void CancelBtnClick();
    void ClearBtnClick();

    QPlainTextEdit* Memo = nullptr;
    QPushButton* AcceptBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ClearBtn = nullptr;

private:
    QString dataFolder() const;
    QStringList typedLines() const;
    bool opened_ = false;
};

} // namespace stock
