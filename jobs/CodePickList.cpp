// The family of code pick lists over the job-costing code tables.
#include "jobs/CodePickList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "jobs/CodeTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace jobs {

namespace {

const QColor kSkyBlue(166, 202, 240);

} // namespace

CodePickList::CodePickList(QWidget* parent, const Setup& setup)
    : ui::PickListForm(parent, setup.section)
    , setup_(setup)
{
    if (setup.hubBackground)
        setBackgroundColour(ui::HubColour);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns(setup.columns);
    if (setup.striped) {
        // Record numbers count from 1: odd records sky blue, even ones the window colour.
        DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
            if (row.value(QStringLiteral("RECNO")).toInt() % 2 == 1)
                return kSkyBlue;
            return std::nullopt;
        });
    }

    const auto navButton = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        return b;
    };
    FirstButton = navButton(QStringLiteral("|<"), QStringLiteral("First"));
    PriorButton = navButton(QStringLiteral("<"), QStringLiteral("Prior"));
    NextButton = navButton(QStringLiteral(">"), QStringLiteral("Next"));
    LastButton = navButton(QStringLiteral(">|"), QStringLiteral("Last"));
    connect(FirstButton, &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { moveTo(currentRow() - 1); });
    connect(NextButton, &QToolButton::clicked, this, [this] { moveTo(currentRow() + 1); });
    connect(LastButton, &QToolButton::clicked, this, [this] { moveTo(rowCount() - 1); });

    SelectButton = new QPushButton(setup.selectText, this);
    ExitButton = new QPushButton(setup.exitText, this);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    auto* nav = new QHBoxLayout;
    for (QToolButton* b : {FirstButton, PriorButton, NextButton, LastButton})
        nav->addWidget(b);
    nav->addStretch();
    nav->addWidget(SelectButton);
    nav->addWidget(ExitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(nav);
    resize(440, 380);
}

CodePickList::~CodePickList() = default;

void CodePickList::FormActivate()
{
    CodeHolder.clear();
    bSelected = false;
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        const ControlRow control = controlRow(*connection_, iCoyCode);
        setWindowTitle(captionFor(control.busName));
        const QString order = orderBy().isEmpty() ? QStringLiteral("ROW_ID") : orderBy();
        rows_ = std::make_unique<db::Query>(*connection_);
        rows_->setSql(QStringLiteral("SELECT T.*, ROW_NUMBER() OVER (ORDER BY %1) AS RECNO FROM %2 T"
                                     " WHERE COYCODE = :iCoyCode ORDER BY %1")
                          .arg(order, tableName()));
        rows_->bind(QStringLiteral("iCoyCode"), control.coyCode);
        rows_->open();
        DBGrid1->setSource(rows_.get());
        moveTo(0);
    } catch (const db::Error& e) {
        ui::beep();
        ui::showError(e.message());
    }
}

void CodePickList::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    connection_.reset();
}

void CodePickList::SelectButtonClick()
{
    selectCode(codeAt(currentRow()));
}

void CodePickList::ExitBtnClick()
{
    done(QDialog::Rejected);
}

void CodePickList::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

QString CodePickList::codeAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return DBGrid1->value(row, setup_.codeField).toString().trimmed();
}

} // namespace jobs
