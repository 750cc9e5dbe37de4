// TClientQuoteForm ("Client Estimates/Quote(s)"): the job estimates of a customer's job cards.
// The user picks a customer and one of its job cards, keeps that card's estimates (description
// and date), and works on the active one: its labour, material and plant lines, the job budget,
// posting it to the job's ledgers, supplier orders for its materials, copying or transferring it
// to another job card, and printing it.
#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class Connection;
class Query;
}
namespace ui {
class CodeBox;
class DataGrid;
}

namespace quotes {

class EstimateLineEditor;

// Messages of the estimate form.
inline const QString kNoJobCosting =
    QStringLiteral("Quotes/estimates need the job costing module, which this data folder does not have.");
inline const QString kNeedJobCard = QStringLiteral("You must create at least one job card.");
inline const QString kCustomerClosedForQuote =
    QStringLiteral("This customer has been closed. You must reopen them to add a quote.");
inline const QString kJobClosedForQuote =
    QStringLiteral("The selected job card has been closed. Reopen it to create a quote.");
inline const QString kCreateQuoteFirst = QStringLiteral("You must create the quote first.");
inline const QString kCustomerClosedForLabour =
    QStringLiteral("This customer record is closed.  You need to reopen it to add to the quote.");
inline const QString kCreateEstimateFirst = QStringLiteral("Please create a quote/estimate first.");
inline const QString kNoPlantToEdit = QStringLiteral("No plant entries to edit!");
inline const QString kUnableToDeleteAll = QStringLiteral("Unable to delete all entries!");
inline const QString kQuoteNotComplete = QStringLiteral("This quote is not complete!");
inline const QString kNoEntriesToCopy = QStringLiteral("No entries to copy!");
inline const QString kNoEntriesToTransfer = QStringLiteral("No entries to transfer!");
inline const QString kConfirmPost = QStringLiteral("Copy quote/estimate to job ledgers?");
inline const QString kPostSucceeded = QStringLiteral("Copy successfull.");
inline const QString kPostFailed = QStringLiteral("Copy not successfull!");
inline const QString kConfirmOrders = QStringLiteral("Generate orders from this quote/estimate?");
inline const QString kOrdersFailed =
    QStringLiteral("The stock orders could not be built, and none was raised.  Try again.");
inline const QString kNoOrdersRaised =
    QStringLiteral("No stock order was raised: no material line has a stock item of one of your suppliers.");
inline const QString kCustomerNotFound = QStringLiteral("Not Found!");

class TClientQuoteForm : public ui::DataForm {
public:
    explicit TClientQuoteForm(QWidget* parent = nullptr);
    ~TClientQuoteForm() override;

    // Set by the opener. sClientCoy is overwritten with each customer found.
    int iCoyCode = 0;
    QString sClientCoy;

    // Working state.
    bool bCustClosed = false;
    bool bJobClosed = false;
    QString sCliJobLink;    // the selected job card; empty when none
    sys::Money dQuoteTotal;  // the active estimate's total
    bool bTablesOpen = false;
    bool bCanClose = false;

    QGroupBox* CustomerGroup = nullptr;
    ui::CodeBox* CustCodeEdit = nullptr;
    QToolButton* CustPickBtn = nullptr;
    QLabel* CustNameLabel = nullptr;
    ui::DataGrid* JobGrid = nullptr;
    QPushButton* JobCardsBtn = nullptr;
    QPushButton* NewCustBtn = nullptr;
    QLabel* JobClosedLegend = nullptr;
    QTabWidget* PageControl = nullptr;

    // "Summary"
    QLabel* QuoteBox = nullptr;        // "Quote :" + QUOTENO
    QLabel* QuoteDescLabel = nullptr;
    QToolButton* FirstQuoteBtn = nullptr;
    QToolButton* PriorQuoteBtn = nullptr;
    QToolButton* NextQuoteBtn = nullptr;
    QToolButton* LastQuoteBtn = nullptr;
    QLabel* LabourTotalLabel = nullptr;
    QLabel* MaterialsTotalLabel = nullptr;
    QLabel* PlantTotalLabel = nullptr;
    QLabel* QuoteTotalLabel = nullptr;
    QPushButton* NewQuoteBtn = nullptr;
    QPushButton* EditQuoteBtn = nullptr;
    QPushButton* DeleteQuoteBtn = nullptr;
    QPushButton* UpdateEstimateBtn = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* TransferBtn = nullptr;
    QPushButton* PostBtn = nullptr;
    QPushButton* StockOrderBtn = nullptr;
    QPushButton* PrintBtn = nullptr;

    // "Labour", "Materials", "Plant items"
    ui::DataGrid* LabourGrid = nullptr;
    QPushButton* NewLabourBtn = nullptr;
    QPushButton* EditLabourBtn = nullptr;
    QPushButton* DeleteLabourBtn = nullptr;
    ui::DataGrid* MaterialsGrid = nullptr;
    QPushButton* NewMaterialBtn = nullptr;
    QPushButton* EditMaterialBtn = nullptr;
    QPushButton* DeleteMaterialBtn = nullptr;
    ui::DataGrid* PlantGrid = nullptr;
    QPushButton* NewPlantBtn = nullptr;
    QPushButton* EditPlantBtn = nullptr;
    QPushButton* DeletePlantBtn = nullptr;

    QPushButton* ExitBtn = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void CustCodeEditChange();
    void CustPickBtnClick();
    void NewCustBtnClick();
    void JobCardsBtnClick();
    void JobGridRowChange();
    void moveQuote(int step);  // the estimate navigator: -2 first, -1 prior, 1 next, 2 last
    void NewQuoteBtnClick();
    void EditQuoteBtnClick();
    void DeleteQuoteBtnClick();
    void UpdateEstimateBtnClick();
    void CopyBtnClick();
    void TransferBtnClick();
    void PostBtnClick();
    void StockOrderBtnClick();
    void PrintBtnClick();
    void NewLabourBtnClick();
    void EditLabourBtnClick();
    void DeleteLabourBtnClick();
    void NewMaterialBtnClick();
    void EditMaterialBtnClick();
    void DeleteMaterialBtnClick();
    void NewPlantBtnClick();
    void EditPlantBtnClick();
    void DeletePlantBtnClick();
    void ExitBtnClick();

    // The active estimate's number (empty when the selected job card has none) and the numbers
    // of the selected job card's estimates in the navigator's order.
    QString activeQuoteNo() const;
    QStringList quoteNumbers() const { return quotes_; }
    // The customer whose job cards are listed.
    QString customerCode() const { return custCode_; }

private:
    void buildLayout();
    QWidget* buildSummaryPage();
    QWidget* buildLinePage(ui::DataGrid*& grid, QPushButton*& newBtn, QPushButton*& editBtn, QPushButton*& deleteBtn);
    bool openTables();
    void listJobs();
    void jobStep();
    void refreshSummary();
    void readQuotes(const QString& keep);
    void openLines();
    QString estimateBoxText() const;
    // Shows a line editor for New (recordId 0) or Edit and reopens its grid when it was left.
    void runEditor(EstimateLineEditor& editor, const QString& caption, qint64 recordId, ui::DataGrid* grid,
                   bool toLast);
    void openTransfer(bool transfer);
    std::unique_ptr<db::Query> jobs_;
    std::unique_ptr<db::Query> labour_;
    std::unique_ptr<db::Query> materials_;
    std::unique_ptr<db::Query> plant_;
    QString custCode_;   // the customer last found
    QString custName_;
    QStringList quotes_;
    int quoteIndex_ = -1;
    bool activated_ = false;
    bool steppingJobs_ = false;
};

} // namespace quotes
