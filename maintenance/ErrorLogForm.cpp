// The error log viewer.
#include "maintenance/ErrorLogForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "maintenance/InterchangeText.h"

namespace maintenance {

// Shows a text file in a read-only grid, each line beside its number. The opener sets sFileName
// after construction and before showing the form, because FormShow is where the file is read.
TErrorLogForm::TErrorLogForm(QWidget* parent) : ui::Form(parent, QStringLiteral("ErrorLogForm"))
{
    setWindowTitle(QStringLiteral("Quillfen Systems Coinmarsh - system import error log."));
    LogGrid = new QTableWidget(0, 2, this);
    LogGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Error message.")});
    LogGrid->verticalHeader()->hide();
    LogGrid->horizontalHeader()->setStretchLastSection(true);
    LogGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LogGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LogGrid->setColumnWidth(0, 60);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
    setEscapeButton(ExitBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LogGrid);
    layout->addLayout(buttons);
    resize(640, 420);
}

void TErrorLogForm::FormShow()
{
    QStringList lines;
    readExchangeLines(sFileName, lines);
    // The rows must exist before setItem can fill them. Setting the count to the new size also
    // drops surplus rows from an earlier showing, and no lines gives an empty grid.
    LogGrid->setRowCount(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        // Numbers count from 1, so index 0 is shown as 1. The grid takes ownership of both items.
        auto* number = new QTableWidgetItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LogGrid->setItem(i, 0, number);
        LogGrid->setItem(i, 1, new QTableWidgetItem(lines.at(i)));
    }
}

} // namespace maintenance
