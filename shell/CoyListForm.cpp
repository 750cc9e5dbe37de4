// The company pick list.
#include "shell/CoyListForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace shell {

// Shows the companies in a grid and hands the chosen one back through bSelected and CodeHolder.
// FormActivate clears both and runs the query, SelectBtnClick fills them and accepts, and Close
// rejects without touching them. The grid reads from query_, which reads from connection_, so they
// are taken down in that order.
TCoyListForm::TCoyListForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("CoyListForm"))
{
    setHelpContext(1260);
    setWindowTitle(QStringLiteral("View Company List"));
    resize(560, 380);
    auto* outer = new QVBoxLayout(this);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("BUSNAME"), QStringLiteral("Business Name"), 220},
                         {QStringLiteral("COYDESC"), QStringLiteral("Company Description"), 280}});
    DBGrid1->setTitleClicked([](int) {});
    outer->addWidget(DBGrid1);
    auto* nav = new QHBoxLayout;
    nav->addWidget(new ui::RecordNavigator(this, DBGrid1));
    nav->addStretch();
    nav->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    outer->addLayout(nav);
    auto* buttons = new QHBoxLayout;
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    outer->addLayout(buttons);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TCoyListForm::~TCoyListForm() = default;

void TCoyListForm::FormActivate()
{
    // Clearing the result first means that a list left through Close, or one that failed to load,
    // does not hand back an earlier choice.
    CodeHolder.clear();
    bSelected = false;
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>();
        // The grid must let go of the old query before the next assignment destroys it.
        DBGrid1->clearSource();
        query_ = std::make_unique<db::Query>(*connection_);
        query_->setSql(QStringLiteral("SELECT * FROM CBCNTRL ORDER BY BUSNAME"));
        query_->open();
        DBGrid1->setSource(query_.get());
        // Making the first row current lets Select work at once; an empty list has no row to
        // select.
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TCoyListForm::FormClose()
{
    DBGrid1->clearSource();
    query_.reset();
    connection_.reset();
}

void TCoyListForm::SelectBtnClick()
{
    // Without a current row the form stays open and nothing is selected.
    if (DBGrid1->currentRow() < 0)
        return;
    bSelected = true;
    // BUSCODE is not a grid column, but SELECT * brings it into the query, so it can be read from
    // the current row.
    CodeHolder = DBGrid1->currentValue(QStringLiteral("BUSCODE")).toString().trimmed();
    done(QDialog::Accepted);
}

} // namespace shell
