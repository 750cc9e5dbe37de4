// The stock-by-supplier dialogs: TMatAuditRptForm ("By supplier": the items of one supplier,
// or in book mode its titles by author) and TDetAuditRptForm ("Suppliers - details": the items
// with their styles). Both choose the supplier and which items by quantity on hand.
#pragma once

#include <optional>

#include "platform/report/ReportDialog.h"
#include "stock/StockReports.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace ui {
class NumberBox;
class RecordNavigator;
}

namespace stock {

class SupplierReportDialog : public report::ReportDialog {
public:
    // Set by the opener.
    int iPrintIdx = 0;  // the printer of the preview (place in the printer list)

    void SuppCodeEditChange();
    void LookupBtnClick();
    void SelectionClick();

    // The lowest quantity on hand listed ("All": none).
    std::optional<double> minimumOnHand() const;
    // The document for the supplier in the box.
    report::Document build() override;

    ui::CodeChoice* Supplier = nullptr;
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

    // Activation repeats whenever the look-up or a message closes: the choices made stay.
    void resetChoices() override;
    // A supplier without items makes no report.
    bool mayRun(Run) override;
    report::PreviewOptions previewOptions() const override;
    report::PrinterChoice printer() const override;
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
