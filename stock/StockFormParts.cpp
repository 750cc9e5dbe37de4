// Pieces shared by the stock screens.
#include "stock/StockFormParts.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockLines.h"

namespace stock {

// Reads a company's stock lines, fills a grid with one line's groups and lays out pick lists and
// entry dialogs for the stock screens. The query behind a group grid is kept in the caller's
// pointer, which has to hold it for as long as the grid shows it. Read errors part ways:
// companyLines lets db::Error through to its caller, while showLineGroups shows the message
// itself.
CompanyLines companyLines(db::Connection& connection, int coyCode)
{
    CompanyLines lines;
    db::Query q(connection);
    q.add(QStringLiteral("SELECT CNTRLCODE, STKDESC FROM STKLINE"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    q.add(QStringLiteral("ORDER BY CNTRLCODE"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    // Both lists grow in the same pass, so index i names the same line in codes and in descs;
    // callers rely on that.
    for (q.open(); !q.eof(); q.next()) {
        lines.codes << q.asString(QStringLiteral("CNTRLCODE"));
        lines.descs << q.asString(QStringLiteral("STKDESC"));
    }
    return lines;
}

void showLineGroups(ui::DataGrid* grid, std::unique_ptr<db::Query>& rows, db::Connection& connection, int coyCode,
                    const QString& lineCode)
{
    // The grid must let go first, since the next line destroys the query it was reading from.
    grid->clearSource();
    rows = std::make_unique<db::Query>(connection);
    rows->add(QStringLiteral("SELECT * FROM STCKGRP"));
    rows->add(QStringLiteral("WHERE STKCOY =:sLineKey"));
    rows->add(QStringLiteral("ORDER BY STKGRP"));
    // The key is made from line code and company together, so the SQL has no separate company
    // condition.
    rows->bind(QStringLiteral("sLineKey"), lineCode.isEmpty() ? QString() : lineKey(lineCode, coyCode));
    try {
        rows->open();
        // Attached only once open() has succeeded; after an error the grid stays cleared.
        grid->setSource(rows.get());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

ListFoot layOutPickList(QWidget* form, QWidget* top, ui::DataGrid* grid, const std::function<void()>& select,
                        const std::function<void()>& add, const std::function<void()>& exit)
{
    ListFoot foot;
    foot.exit = new QPushButton(QStringLiteral("Exit"));
    foot.select = new QPushButton(QStringLiteral("Select"));
    foot.add = new QPushButton(QStringLiteral("New"));
    // The button pointer is captured by value because `foot` is a local that is gone when the
    // click comes. `form` as context ends the connection when the form is destroyed.
    QObject::connect(grid, &QAbstractItemView::doubleClicked, form, [button = foot.select, select] {
        if (button->isEnabled())
            select();
    });
    QObject::connect(foot.exit, &QPushButton::clicked, form, exit);
    QObject::connect(foot.select, &QPushButton::clicked, form, select);
    QObject::connect(foot.add, &QPushButton::clicked, form, add);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(form, grid));
    buttons->addStretch();
    buttons->addWidget(foot.add);
    buttons->addWidget(foot.select);
    buttons->addWidget(foot.exit);
    // Installing the layout on `form` makes the form the parent of the buttons created above
    // without one. The form must not have a layout yet, as Qt does not replace an existing one.
    auto* layout = new QVBoxLayout(form);
    if (top)
        layout->addWidget(top);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    return foot;
}

// Hands both buttons back through the reference parameters, so the dialog can keep them as its own
// members. As in layOutPickList, the dialog must come without a layout.
void layOutEntryDialog(ui::Form* dialog, QWidget* box, QPushButton*& save, QPushButton*& cancel)
{
    save = new QPushButton(QStringLiteral("Save"));
    cancel = new QPushButton(QStringLiteral("Cancel "));
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(box);
    layout->addLayout(buttons);
    dialog->setBackgroundColour(ui::WheatColour);
}

} // namespace stock
