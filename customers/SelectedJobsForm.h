// TSelectedJobsForm ("List Client Jobs"): the job cards of one customer, or of every customer of
// the company, closed cards in red; "Edit job" opens the job card form on the selected card.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QLabel;
class QPushButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class DataGrid;
}

namespace customers {

class TSelectedJobsForm : public ui::DataForm {
public:
    explicit TSelectedJobsForm(QWidget* parent = nullptr);
    ~TSelectedJobsForm() override;

    int iCoyCode = 0;
    QString sClientCoy;

    ui::DataGrid* DBGrid1 = nullptr;
    QLabel* ClosedLegend = nullptr;
    QPushButton* EditJobBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void EditJobBtnClick();
    void ExitBtnClick();

private:
    std::unique_ptr<db::Query> jobs_;
};

} // namespace customers
