// TGetTransForm: the asset-sale lines of a company's cash journal, from which the asset register
// picks the sale that disposes of an asset. The opener sets `iCoyCode` and the asset-sales
// account `sAcctCode` and reads back the chosen line's key `sSrchCode` after "Select".
#pragma once

#include "platform/ui/PickList.h"

namespace ledger {

class TGetTransForm : public ui::GridPickListForm {
public:
    explicit TGetTransForm(QWidget* parent = nullptr);

    QString sAcctCode;
    QString sSrchCode;

    void FormActivate() override;
    void SelectButtonClick() override;

protected:
    std::unique_ptr<db::Query> openRows(db::Connection& connection) override;
};

} // namespace ledger
