// The IP terminal list.
#include "pos/TerminalsIdForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "pos/IpTerminals.h"
#include "pos/NewTerminalForm.h"

namespace pos {

// Lists the rows of QJIPTERM in a grid fed by a query that the form owns. The first activation
// loads it, and adding or deleting a terminal runs the whole query again instead of patching the
// grid. The grid holds only a plain pointer to the query, so it has to be detached before the
// query is replaced or destroyed; reloading, closing and destruction keep that order.
TTerminalsIdForm::TTerminalsIdForm(QWidget* parent)
    : DataForm(parent, QStringLiteral("TerminalsIdForm"))
{
    setWindowTitle(QStringLiteral("IP interfaced EFTPOS terminal cofiguration utility"));
    // With these flags the title bar carries no close button, so the Exit button is the visible
    // way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({{QStringLiteral("TERMID"), QStringLiteral("Terminal id."), 150},
                         {QStringLiteral("TERMIPADDR"), QStringLiteral("IP Address"), 150},
                         {QStringLiteral("TERMPORT"), QStringLiteral("Port"), 150}});
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background: rgb(192, 220, 192); }"));
    NewBtn = new QPushButton(QStringLiteral("New terminal"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete terminal"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(ExitBtn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(520, 320);
}

TTerminalsIdForm::~TTerminalsIdForm()
{
    // Members are destroyed before the base class deletes the child widgets, so the grid outlives
    // terminals_ and must let go of it here.
    DBGrid1->clearSource();
}

void TTerminalsIdForm::FormActivate()
{
    if (bUpdate)
        return;
    // Set before loading: an error box shown by reload() can activate the form again when it
    // closes.
    bUpdate = true;
    reload();
}

void TTerminalsIdForm::FormClose()
{
    DBGrid1->clearSource();
    terminals_.reset();
    closeConnection();
}

void TTerminalsIdForm::reload()
{
    // Creating the new query destroys the old one, which the grid may still be showing.
    DBGrid1->clearSource();
    terminals_ = std::make_unique<db::Query>(connection());
    terminals_->add(QStringLiteral("SELECT * FROM QJIPTERM ORDER BY ") + db::identity());
    try {
        terminals_->open();
        // Reached only when the query opened; after an error the grid stays without a source.
        DBGrid1->setSource(terminals_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TTerminalsIdForm::NewBtnClick()
{
    TNewTerminalForm terminal(connection(), iCoyCode, this);
    // A dismissed dialog leaves the list and its current row as they were.
    if (ui::showModal(terminal) == QDialog::Accepted)
        reload();
}

void TTerminalsIdForm::DeleteBtnClick()
{
    ui::beep();
    if (ui::confirm(ConfirmDeleteTerminalText, ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    if (DBGrid1->isEmpty()) {
        ui::refuse(NoTerminalText);
        return;
    }
    const qint64 id = DBGrid1->currentRecordId();
    try {
        deleteTerminal(connection(), id);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // Runs after a failed deletion too, so the list shows what the table holds.
    reload();
}

} // namespace pos
