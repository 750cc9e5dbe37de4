// The pick-list contract and the usual grid pick list.
#include "platform/ui/PickList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/KeysetList.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace ui {

int firstCompanyCode(db::Connection& connection)
{
    // The lowest company code, or 0 when the table has no row.
    const QVariant code = connection.scalar(QStringLiteral("SELECT COYCODE FROM CBCNTRL ORDER BY COYCODE LIMIT 1"));
    return code.isValid() ? code.toInt() : 0;
}

PickListForm::PickListForm(QWidget* parent, const QString& section, Placement placement)
    : DataForm(parent, section, placement)
{
    setFailureText(this, QStringLiteral("the list was not read"));
}

int PickListForm::companyCode(db::Connection& connection)
{
    // The code is looked up while iCoyCode is still NoCompany and then kept; a code set beforehand
    // is used without a query.
    if (iCoyCode == NoCompany)
        iCoyCode = firstCompanyCode(connection);
    return iCoyCode;
}

void PickListForm::selectCode(const QString& code)
{
    // The result is stored before done(), so whoever is told that the form has finished can
    // already read it.
    bSelected = true;
    CodeHolder = code;
    done(QDialog::Accepted);
}

void PickListForm::cancelPick()
{
    bSelected = false;
    CodeHolder.clear();
    done(QDialog::Rejected);
}

void PickListForm::setSelectButton(QPushButton* button)
{
    SelectButton = button;
    if (button) {
        button->setAutoDefault(true);
        button->setDefault(true);
    }
}

void PickListForm::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through. With Ctrl,
    // Shift or Alt held the key goes to the base form.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        DataForm::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        // Escape takes the same path as Exit, so the code is cleared as well as the form rejected.
        cancelPick();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // Enter on another button presses that button; anywhere else it selects.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        // With the focus on New, Enter presses New. If that button is disabled the key is
        // swallowed, so it does not select a row by surprise.
        if (focused && focused != SelectButton && isAncestorOf(focused)) {
            if (focused->isEnabled())
                focused->click();
            return;
        }
        if (SelectButton && SelectButton->isEnabled())
            SelectButton->click();
        return;
    }
    DataForm::keyPressEvent(event);
}

GridPickListForm::GridPickListForm(QWidget* parent, const Setup& setup)
    : PickListForm(parent, setup.section)
    , setup_(setup)
{
    DBGrid1 = new DataGrid(this);
    DBGrid1->setColumns(setup.columns);
    Navigator = new RecordNavigator(this, DBGrid1);
    FirstButton = Navigator->FirstButton;
    PriorButton = Navigator->PriorButton;
    NextButton = Navigator->NextButton;
    LastButton = Navigator->LastButton;

    if (!setup.newText.isEmpty()) {
        NewButton = new QPushButton(setup.newText, this);
        NewButton->setAutoDefault(false);
        connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    }
    auto* select = new QPushButton(setup.selectText, this);
    ExitButton = new QPushButton(setup.exitText, this);
    ExitButton->setAutoDefault(false);
    // Sets SelectButton, so it must come before the connection below that uses it.
    setSelectButton(select);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // A double click calls the handler directly and not through the button, so it has to test for
    // itself that selecting is allowed.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    ButtonRow = new QHBoxLayout;
    ButtonRow->addWidget(Navigator);
    ButtonRow->addStretch();
    if (NewButton)
        ButtonRow->addWidget(NewButton);
    ButtonRow->addWidget(SelectButton);
    ButtonRow->addWidget(ExitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(ButtonRow);
    resize(440, 380);
}

GridPickListForm::~GridPickListForm()
{
    // rows_ and list_ are destroyed before the base class deletes the grid, so the grid must stop
    // using them here.
    DBGrid1->clearSource();
}

void GridPickListForm::FormActivate()
{
    // Remembers from the first activation whether the form wants Select enabled. Read again later,
    // the state could be the one an empty list had set, and Select would stay off even once rows
    // appeared.
    if (!activated_) {
        selectWanted_ = SelectButton->isEnabled();
        activated_ = true;
    }
    CodeHolder.clear();
    bSelected = false;
    try {
        readRows();
        DBGrid1->setFocus();
    } catch (const db::Error& e) {
        // Returns before the test for an empty list, so a failed read is not also reported as an
        // empty one and Select keeps its state.
        showFailure(e.message());
        return;
    }
    // Without an empty-list text, an empty list is shown silently and Select is left as it is.
    if (setup_.emptyText.isEmpty())
        return;
    SelectButton->setEnabled(selectWanted_ && !DBGrid1->isEmpty());
    if (DBGrid1->isEmpty())
        refuse(setup_.emptyText);
}

// A derived form overrides this or openList to supply its rows. readRows asks openList first and
// comes here only when that gives null.
std::unique_ptr<db::Query> GridPickListForm::openRows(db::Connection&)
{
    return nullptr;
}

std::unique_ptr<db::KeysetList> GridPickListForm::openList(db::Connection&)
{
    return nullptr;
}

void GridPickListForm::readRows()
{
    // The new rows are read first: when they cannot be, the list shows what it showed.
    std::unique_ptr<db::KeysetList> list = openList(connection());
    if (list) {
        // Asks for one row while the old list is still in place: if the read throws, the grid and
        // its rows are untouched. The row found is also where the grid starts.
        const QList<QVariantList> first = list->rowsBeside(nullptr, 1, true);
        // The grid lets go before its source is replaced; in the other order it would point at a
        // destroyed list.
        DBGrid1->clearSource();
        rows_.reset();
        list_ = std::move(list);
        DBGrid1->setSource(list_.get(), first.isEmpty() ? QVariantList() : first.first());
        return;
    }
    std::unique_ptr<db::Query> rows = openRows(connection());
    DBGrid1->clearSource();
    // Just one of list_ and rows_ is kept, so a form that changes from one kind to the other
    // leaves no old source behind.
    list_.reset();
    rows_ = std::move(rows);
    DBGrid1->setSource(rows_.get());
    moveTo(0);
}

void GridPickListForm::FormClose()
{
    // Taken apart from the user down: the grid, then the rows it reads, then the connection they
    // are read through.
    DBGrid1->clearSource();
    rows_.reset();
    list_.reset();
    closeConnection();
}

void GridPickListForm::SelectButtonClick()
{
    selectCode(codeAt(currentRow()));
}

void GridPickListForm::ExitBtnClick()
{
    cancelPick();
}

void GridPickListForm::moveTo(int row)
{
    // The grid reads only as far as the row (never the whole list to count it).
    if (row >= 0)
        DBGrid1->setCurrentRow(row);
}

QString GridPickListForm::codeAt(int row) const
{
    // No current row (-1) gives an empty code and reads nothing from the grid.
    if (row < 0)
        return QString();
    // Trimmed, so a code padded to its field's width, such as "AB  ", is handed on as "AB".
    return DBGrid1->value(row, setup_.codeField).toString().trimmed();
}

} // namespace ui
