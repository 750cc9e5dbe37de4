// TAddEditQuotesForm: the description and date of a job estimate, asked when one is added or
// changed. It closes only through "&Save" (with a description) and "&Cancel".
#pragma once

#include <QDate>
#include <QString>

#include "platform/ui/Form.h"

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace quotes {

inline const QString kMustIncludeDescription = QStringLiteral("Must include a description!");

class TAddEditQuotesForm : public ui::Form {
public:
    explicit TAddEditQuotesForm(QWidget* parent = nullptr);

    // Read back.
    bool bSaved = false;

    QPlainTextEdit* DescMemo = nullptr;
    QDateEdit* DatePicker = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void SaveBtnClick();
    void CancelBtnClick();
    bool FormCloseQuery() override;

    QString description() const;
    void setDescription(const QString& text);
    QDate date() const;
    void setDate(const QDate& date);

private:
    bool leaving_ = false;
};

} // namespace quotes
