// TMatStatsForm ("Stock  statistics"): the stock card summary of one item: its details, on-hand
// quantity and value, and between two days its order lines, point-of-sale sales (when the
// point-of-sale tables are present) and invoice lines, each with totals and a list.
#pragma once

#include <memory>

#include <QDate>

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataForm.h"
#include "stock/ItemCodeCursor.h"
#include "stock/ItemMovements.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
}

namespace stock {

class TMatStatsForm : public ui::DataForm {
public:
    explicit TMatStatsForm(QWidget* parent = nullptr);
    ~TMatStatsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sMatCode;  // the item shown first
    // Kept by the form.
    bool bHasBooks = false;
    bool bQJInstalled = false;  // the point-of-sale sales tables are present
    bool bTablesOpen = false;

    void FormActivate() override;
    void FormClose() override;
    void DateChange();
    void CodeSearchChange();
    void DescSearchChange();
    void AltSearchChange();
    void LookupBtnClick();
    void AuditBtnClick();
    void ExitBtnClick();

    // Shows the company's item `matCode`; false (nothing changed) when there is none.
    bool showItem(const QString& matCode);

    struct Panel {
        QGroupBox* box = nullptr;
        ui::DataGrid* grid = nullptr;
        ui::RecordNavigator* navigator = nullptr;
        QLabel* itemsLabel = nullptr;
        QLabel* valueLabel = nullptr;
        QLabel* lastDateLabel = nullptr;
        std::unique_ptr<db::Query> rows;
    };
    Panel Orders;
    Panel Sales;
    Panel Invoiced;

    QLabel* CodeLabel = nullptr;
    QLabel* DescCaption = nullptr;
    QLabel* DescLabel = nullptr;
    QLabel* InStockLabel = nullptr;
    QLabel* StockValueLabel = nullptr;
    QLabel* CreatedLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* AuthorCaption = nullptr;
    QLabel* AuthorLabel = nullptr;
    QLabel* PublisherCaption = nullptr;
    QLabel* PublisherLabel = nullptr;
    QLabel* EditionCaption = nullptr;
    QLabel* EditionLabel = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QLabel* DescSearchCaption = nullptr;
    QLineEdit* DescSearchEdit = nullptr;
    QLineEdit* AltSearchEdit = nullptr;
    QToolButton* LookupBtn = nullptr;
    ui::RecordNavigator* ItemNavigator = nullptr;
    QPushButton* AuditBtn = nullptr;
    QPushButton* ReturnsBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void buildPanel(Panel& panel, const QString& title, const QList<ui::GridColumn>& columns,
                    const QStringList& captions);
    void fillPanel(Panel& panel, Movement movement);
    void recompute();
    void searchBy(const QString& field, const QString& text);
    ItemCodeCursor codes_;
    QString shown_;
    bool recomputing_ = false;
};

} // namespace stock
