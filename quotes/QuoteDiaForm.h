// TQuoteDiaForm: chooses one estimate of one of a customer's job cards, the wording (quote or
// estimate), the detail, the letterhead, the date it is current to and a note, then previews or
// prints it in the estimate layout, with or without quantities.
#pragma once

#include <memory>

#include <QString>

#include "platform/report/ReportDialog.h"
#include "quotes/QuoteLayout.h"  // kQuotePreviewCaption, the estimate preview's running marker

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
}

namespace quotes {

class EstimateLayout;

inline const QString kNoQuotesForJob = QStringLiteral("No quotes/estimates for this job.");
inline const QString kQuoteNotFound = QStringLiteral("Quote not found.");
inline const QString kClientCodeNotFound = QStringLiteral("Client code not found.");

class TQuoteDiaForm : public report::ReportDialog {
public:
    explicit TQuoteDiaForm(QWidget* parent = nullptr);
    ~TQuoteDiaForm() override;

    // Set by the estimate form.
    QString sCliCode;
    bool bTablesOpen = false;

    QLineEdit* CustCodeEdit = nullptr;   // "Customer code :", not editable
    QLabel* CustNameLabel = nullptr;
    ui::DataGrid* JobGrid = nullptr;
    QLineEdit* QuoteNoEdit = nullptr;    // "Quote/Estimate": the estimate's own number
    QLabel* QuoteLabel = nullptr;
    QCheckBox* SummaryCheck = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* QuantitiesCheck = nullptr;
    QRadioButton* QuoteRadio = nullptr;
    QRadioButton* EstimateRadio = nullptr;
    QDateEdit* ValidDatePicker = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;

    void FormActivate() override;
    void FormClose() override;
    void CustCodeEditChange();
    void JobGridRowChange();
    void QuoteNoEditChange();

    // The layout the buttons would make now, its fields set from the dialog.
    std::unique_ptr<EstimateLayout> makeLayout() const;
    report::Document build() override;

protected:
    void resetChoices() override;

private:
    // The stored number of the estimate of the selected job card that the estimate box names,
    // by its own number or its stored one; empty when it names none of them.
    QString findQuoteNo();

    std::unique_ptr<db::Query> jobs_;
    QString jobLink_;  // the selected job card
    QString quoteNo_;  // the stored number of the estimate the box names (findQuoteNo)
};

} // namespace quotes
