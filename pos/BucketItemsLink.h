// TBucketItemsLink: adds one stock item to a multi-item discount set. The opener sets iCoyCode
// and the set (its code, and the units and price its screen shows) and shows it modally; the
// item is typed as a stock code or a bar code, or picked from the stock list.
#pragma once

#include "platform/ui/Form.h"
#include "pos/DiscountSets.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace pos {

class TBucketItemsLink : public ui::Form {
public:
    TBucketItemsLink(db::Connection& connection, QWidget* parent = nullptr);

    int iCoyCode = 0;
    DiscountSet set;

    QLineEdit* edMatCode = nullptr;
    QPushButton* SearchBtn = nullptr;
    QLabel* DescLabel = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void edMatCodeChange();
    void SearchBtnClick();
    void SaveBtnClick();

private:
    db::Connection& connection_;
    LinkCandidate item_;
};

} // namespace pos
