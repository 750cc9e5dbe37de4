// TClientQuoteSrchForm ("Listing quotes for :  "): every quick quote of a company, whatever its
// customer, in the order the quotes were added; found by number or by date; the chosen quote's
// number and customer code go back to the quote form.
#pragma once

#include <memory>

#include <QHash>
#include <QString>

#include "platform/ui/PickList.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class KeysetList;
}
namespace ui {
class DataGrid;
}

namespace quotes {

class TClientQuoteSrchForm : public ui::PickListForm {
public:
    explicit TClientQuoteSrchForm(QWidget* parent = nullptr);
    ~TClientQuoteSrchForm() override;

    // Read back: bSelected, and the chosen quote.
    QString sQuoteNo;
    QString sCliCode;

    ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* NumberEdit = nullptr;   // "Quote Number :"
    QPushButton* NumberBtn = nullptr;  // "Number"
    QDateEdit* DatePicker = nullptr;   // "Date :"
    QPushButton* DateBtn = nullptr;    // "Date"
    QPushButton* SelectBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void NumberBtnClick();
    void DateBtnClick();
    void SelectBtnClick();
    void CloseBtnClick();

    int rowCount() const;
    int currentRow() const;
    void moveTo(int row);

private:
    // Moves to the first row whose `field` equals `value`; nothing moves when none does.
    void moveToFirst(const QString& field, const QVariant& value);

    // The row's record number (its place among the company's quotes, from 1), for its colour.
    qint64 recordNumber(qint64 id);

    std::unique_ptr<db::KeysetList> rows_;
    QHash<qint64, qint64> recordNumbers_;  // by identity, of the rows shown lately
    bool activated_ = false;
};

} // namespace quotes
