// The stock-by-supplier dialogs: TMatAuditRptForm ("By supplier": the items of one supplier,
// or in book mode its titles by author) and TDetAuditRptForm ("Suppliers - details": the items
// with their styles). Both choose the supplier and which items by quantity on hand.
#pragma once

#include <memory>
#include <optional>

#include <QStringList>

#include "platform/report/Document.h"
#include "platform/ui/DataForm.h"
#include "stock/StockReports.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace db {
class Connection;
}

namespace ui {
class NumberBox;
class RecordNavigator;
}

namespace stock {

class SupplierReportDialog : public ui::DataForm {
public:
    // Set by the opener.
    int iCoyCode = 0;
    int iPrintIdx = 0;  // the printer of the preview (place in the printer list)

    void FormActivate() override;
    void FormClose() override;
    void SuppCodeEditChange();
    void LookupBtnClick();
    void SelectionClick();
    void PreviewBtnClick();
    void PrintBtnClick();
    void ExitBtnClick();

    // The lowest quantity on hand listed ("All": none).
    std::optional<double> minimumOnHand() const;
    // The document for the supplier in the box (nothing when it has no items or failed).
    std::optional<report::Document> build();

    QLineEdit* SuppCodeEdit = nullptr;
    QToolButton* LookupBtn = nullptr;
    QLabel* SuppNameLabel = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QGroupBox* SelectionGroup = nullptr;
    QRadioButton* AllRadio = nullptr;
    QRadioButton* InStockRadio = nullptr;
    QRadioButton* FromNumberRadio = nullptr;
    QLabel* FromLabel = nullptr;
    ui::NumberBox* FromEdit = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    struct Texts {
        QString section;
        QString titlePrefix;
        QString caption;         // the preview's caption (the single-run guard)
        QString alreadyRunning;  // refusal of a second run
        QString stillRunning;    // refusal of "Exit"
    };
    SupplierReportDialog(QWidget* parent, const Texts& texts);
    ~SupplierReportDialog() override;

    virtual SupplierLayout layout() const = 0;
    // Whether "Preview" beeps twice before saying the supplier has no items.
    virtual bool beepsOnNoStock() const = 0;

private:
    void run(bool preview);
    Texts texts_;
    QStringList suppliers_;
    int current_ = -1;
    bool activated_ = false;
};

class TMatAuditRptForm : public SupplierReportDialog {
public:
    explicit TMatAuditRptForm(QWidget* parent = nullptr);
    bool bIsBooks = false;  // set by the opener: titles by author

protected:
    SupplierLayout layout() const override { return bIsBooks ? SupplierLayout::Books : SupplierLayout::Audit; }
    bool beepsOnNoStock() const override { return true; }
};

} // namespace stock
