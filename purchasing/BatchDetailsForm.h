// TBatchDetailsForm (caption "Batch details for " + item description, set by the stock hub):
// the batches of one stock item as the order lines it was received on record them: order
// number, batch identifier, manufacture and expiry dates. It changes nothing.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace purchasing {

class TBatchDetailsForm : public ui::DataForm {
public:
    explicit TBatchDetailsForm(QWidget* parent = nullptr);
    ~TBatchDetailsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sStockNo;  // the item's stock code

    void FormActivate() override;
    void FormClose() override;
    void CloseBtnClick();

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* CloseBtn = nullptr;

private:
    std::unique_ptr<db::Query> BatchQu;
};

} // namespace purchasing
