// The change-rates dialog: edits a staff member's dated rate rows in place, stepping through
// them with a navigator.
#pragma once

#include <QString>

#include "jobs/RateEntryForm.h"

class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Table;
}
namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace jobs {

class TChangeRatesForm : public RateEntryForm {
public:
    explicit TChangeRatesForm(QWidget* parent = nullptr);

    double dUnit = 0;
    // Set by the code-tables editor: the staff member's name, its rate rows (the cursor stands
    // on the row being changed), the grid that shows them and the connection the change is
    // written through.
    QString sFullName;
    db::Connection* Database = nullptr;
    db::Table* Rates = nullptr;
    ui::DataGrid* RatesGrid = nullptr;

    QPushButton* OkBitBtn = nullptr;
    QPushButton* CancelBitBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "Exit"
    ui::RecordNavigator* Navigator = nullptr;  // over RatesGrid
    QToolButton* FirstButton = nullptr;
    QToolButton* PriorButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;

    enum class Move { First, Prior, Next, Last };

    void FormActivate() override;
    void FormKeyDown(int key);
    void OkBitBtnClick();
    void CancelBitBtnClick();
    void BitBtn1Click();
    void RatesNavigatorClick(Move move);
    void loadRates();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace jobs
