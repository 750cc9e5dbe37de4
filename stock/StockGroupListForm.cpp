// The stock group pick list.
#include "stock/StockGroupListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockControlForm.h"
#include "stock/StockLines.h"

namespace stock {

TStockGroupListForm::TStockGroupListForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("StockGroupListForm"))
{
    setWindowTitle(QStringLiteral("Select/View stock groups of :  "));
    auto* lineBox = new QGroupBox(QStringLiteral(" Current Stock Line "));
    LineCodeEdit = new QLineEdit;
    LineCodeEdit->setReadOnly(true);
    LineCodeEdit->setMaxLength(20);
    LineDescEdit = new QLineEdit;
    LineDescEdit->setReadOnly(true);
    auto* lineLayout = new QHBoxLayout(lineBox);
    lineLayout->addWidget(LineCodeEdit);
    lineLayout->addWidget(LineDescEdit, 1);
    const auto navButton = [&](const QString& text, int step) {
        auto* b = new QToolButton;
        b->setText(text);
        connect(b, &QToolButton::clicked, this, [this, step] { moveLine(step); });
        lineLayout->addWidget(b);
    };
    navButton(QStringLiteral("|<"), -2);
    navButton(QStringLiteral("<"), -1);
    navButton(QStringLiteral(">"), 1);
    navButton(QStringLiteral(">|"), 2);
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { LineCodeEditChange(); });

    DBGrid1 = new ui::DataGrid;
    DBGrid1->setColumns({{QStringLiteral("STKGRP"), QStringLiteral("Group Code"), 110},
                         {QStringLiteral("GRPDESC"), QStringLiteral("Description"), 320, 260}});
    DBGrid1->setTitleClicked([](int) {});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (BitBtn2->isEnabled())
            BitBtn2Click();
    });
    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    BitBtn2 = new QPushButton(QStringLiteral("Select"));
    NewBtn = new QPushButton(QStringLiteral("New"));
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(NewBtn);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lineBox);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(580, 440);
}

TStockGroupListForm::~TStockGroupListForm() = default;

void TStockGroupListForm::readLines()
{
    lineCodes_.clear();
    lineDescs_.clear();
    db::Query lines(*connection_);
    lines.add(QStringLiteral("SELECT CNTRLCODE, STKDESC FROM STKLINE"));
    lines.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    lines.add(QStringLiteral("ORDER BY CNTRLCODE"));
    lines.bind(QStringLiteral("iCoyCode"), iCoyCode);
    for (lines.open(); !lines.eof(); lines.next()) {
        lineCodes_ << lines.asString(QStringLiteral("CNTRLCODE"));
        lineDescs_ << lines.asString(QStringLiteral("STKDESC"));
    }
}

void TStockGroupListForm::FormActivate()
{
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        setBackgroundColour(ui::WheatColour);
        const QString business =
            connection_->scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString();
        setWindowTitle(QStringLiteral("Select/View stock groups of :  ") + business);
        readLines();
        const QString start = !sLineCode.trimmed().isEmpty() ? sLineCode.trimmed()
                                                             : (lineCodes_.isEmpty() ? QString() : lineCodes_.first());
        if (LineCodeEdit->text() == start)
            LineCodeEditChange();
        else
            LineCodeEdit->setText(start);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockGroupListForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    connection_.reset();
}

void TStockGroupListForm::LineCodeEditChange()
{
    const QString code = LineCodeEdit->text().trimmed();
    const int index = int(lineCodes_.indexOf(code));
    if (index < 0) {
        LineDescEdit->setText(kGroupLineNotFound);
        listGroups(QString());
        return;
    }
    lineIndex_ = index;
    LineDescEdit->setText(lineDescs_.at(index));
    listGroups(code);
}

void TStockGroupListForm::listGroups(const QString& lineCode)
{
    if (!connection_)
        return;
    DBGrid1->clearSource();
    rows_ = std::make_unique<db::Query>(*connection_);
    rows_->add(QStringLiteral("SELECT * FROM STCKGRP"));
    rows_->add(QStringLiteral("WHERE STKCOY =:sLineKey"));
    rows_->bind(QStringLiteral("sLineKey"), lineCode.isEmpty() ? QString() : lineKey(lineCode, iCoyCode));
    try {
        rows_->open();
        DBGrid1->setSource(rows_.get());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockGroupListForm::moveLine(int step)
{
    if (lineCodes_.isEmpty())
        return;
    int index = lineIndex_ < 0 ? 0 : lineIndex_;
    if (step == -2)
        index = 0;
    else if (step == 2)
        index = int(lineCodes_.size()) - 1;
    else
        index = std::clamp(index + step, 0, int(lineCodes_.size()) - 1);
    LineCodeEdit->setText(lineCodes_.at(index));
}

void TStockGroupListForm::BitBtn2Click()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    sCodeHolder = DBGrid1->value(row, QStringLiteral("STKGRP")).toString();
    accept();
}

void TStockGroupListForm::ExitBtnClick()
{
    reject();
}

void TStockGroupListForm::NewBtnClick()
{
    {
        TStockControlForm maintenance(this);
        maintenance.iCoyCode = iCoyCode;
        ui::showModal(maintenance);
    }
    try {
        readLines();
        LineCodeEditChange();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

} // namespace stock
