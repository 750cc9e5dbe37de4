// The department pick list.
#include "shell/DeptViewForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace shell {

// Lists the departments of one company in ROW_ID order and returns the DEPTCODE of the chosen row
// through selectCode. FormActivate clears the previous result, settles the company and runs the
// query; FormClose releases grid source, query and connection in that order. Unlike the account
// list, it can be accepted without a row, so a caller must be ready for an empty code.
TDeptViewForm::TDeptViewForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("DeptViewForm"))
{
    setHelpContext(1270);
    setWindowTitle(QStringLiteral("View/Select Company departments"));
    // There is no close button in the title, so the form is left through Select or Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(360, 360);
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("BUSNAME"), QStringLiteral("Department"), 300}});
    DBGrid1->setTitleClicked([](int) {});
    outer->addWidget(DBGrid1);
    outer->addWidget(new ui::RecordNavigator(this, DBGrid1));
    auto* buttons = new QHBoxLayout;
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectBtn);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TDeptViewForm::~TDeptViewForm() = default;

void TDeptViewForm::FormActivate()
{
    // Reset on activation so that leaving through Close does not return the choice of an earlier
    // showing.
    CodeHolder.clear();
    bSelected = false;
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>();
        // Must run before iCoyCode is bound to the query below.
        companyCode(*connection_);
        // Detached first because the assignment to query_ destroys the query that the grid was
        // reading.
        DBGrid1->clearSource();
        query_ = std::make_unique<db::Query>(*connection_);
        query_->add(QStringLiteral("SELECT * FROM CBCOY WHERE COYCODE =:iCoyCode ORDER BY ROW_ID"));
        query_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        query_->open();
        DBGrid1->setSource(query_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TDeptViewForm::FormClose()
{
    // From here on the grid no longer refers to the query, which can then be destroyed ahead of
    // its connection.
    DBGrid1->clearSource();
    query_.reset();
    connection_.reset();
}

void TDeptViewForm::SelectBtnClick()
{
    // An empty list still selects: the caller then receives an empty code.
    const QString code = DBGrid1->currentRow() < 0
            ? QString() : DBGrid1->currentValue(QStringLiteral("DEPTCODE")).toString().trimmed();
    selectCode(code);
}

} // namespace shell
