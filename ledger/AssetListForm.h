// TAssetListForm: a pick list of a company's assets by purchase date, all of them or only those
// not in a pool. The opener sets `iCoyCode` and `iPooled` (not 0: all assets) and reads back the
// chosen asset's key `sPoolCode` after "Select".
#pragma once

#include "platform/ui/PickList.h"

namespace ledger {

class TAssetListForm : public ui::GridPickListForm {
public:
    explicit TAssetListForm(QWidget* parent = nullptr);

    int iPooled = 0;
    QString sPoolCode;

    void FormActivate() override;
    void SelectButtonClick() override;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace ledger
