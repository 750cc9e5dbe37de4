// The booking reason pick list: the company's reasons; returns the chosen code in sServiceCode
// (empty when nothing was chosen) and can open the reasons form to add one.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace jobs {

class TListPOSServicesForm : public ui::DataForm {
public:
    explicit TListPOSServicesForm(QWidget* parent = nullptr);
    ~TListPOSServicesForm() override;

    int iCoyCode = 0;
    QString sServiceCode;

    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* NewServiceButton = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void SelectButtonClick();
    void CancelButtonClick();
    void NewServiceButtonClick();

private:
    void readList();

    std::unique_ptr<db::Query> reasons_;
};

} // namespace jobs
