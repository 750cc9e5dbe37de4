// TQuickQuoteForm: the quick quotes of a company's customers, one customer at a time. The
// customer is picked, found by code or name, or added; the customer's quotes are browsed,
// added (numbered from the invoice counter), changed and deleted; the lines are kept through
// the quote line editor and their extra texts; the quote is previewed, printed, e-mailed as a
// PDF file and turned into an invoice. Its writes go through the quote records unit.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "invoicing/InvoiceRecords.h"
#include "platform/ui/Form.h"
#include "quotes/QuickQuotes.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace db {
class Connection;
class Query;
class Table;
}

namespace ui {
class DataGrid;
}

namespace quotes {

// Messages of the quote form.
inline const QString kClosedNoQuote = QStringLiteral("You cannot create a new quote for a closed customer.");
inline const QString kNoClientForQuote = QStringLiteral("Create a client before creating a quote.");
inline const QString kQuoteNotSaved = QStringLiteral("Save not successful, try again.");
inline const QString kNumberNotTaken = QStringLiteral("Could not take a new quote number. Try again.");
inline const QString kNothingToDelete = QStringLiteral("Nothing to delete.");
inline const QString kConfirmDeleteQuote = QStringLiteral("Confirm you wish to delete this quote.");
inline const QString kQuoteLinesNotDeleted = QStringLiteral("Could not delete quote details!");
inline const QString kClosedNoLines = QStringLiteral("New entries may not be made. The customer is closed.");
inline const QString kClickAddForLine = QStringLiteral("Please click Add to create a new line.");
inline const QString kNoDetailsToDelete = QStringLiteral("No details to delete.");
inline const QString kNoLineForText = QStringLiteral("Please create at least one detail line to associate text with.");
inline const QString kPreviewActivePrint = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString kPreviewActiveEmail = QStringLiteral("The preview is already active.  Close it.");
inline const QString kPreviewActiveExit = QStringLiteral("The preview is still active.  Close it.");
inline const QString kClosedNoInvoice = QStringLiteral("An invoice may not be created.  The customer is closed.");
inline const QString kNoQuoteToClone = QStringLiteral("Please create a quote to clone.");
inline const QString kAlreadyCloned = QStringLiteral("This quote has already been cloned to an invoice.");
inline const QString kCannotExit = QStringLiteral("Cannot exit...cancel or save first!");
inline const QString kNotFound = QStringLiteral("Not found.");
inline const QString kCouldNotOpenTables = QStringLiteral("Could not open all tables.");

class TQuickQuoteForm : public ui::Form {
public:
    explicit TQuickQuoteForm(QWidget* parent = nullptr);
    ~TQuickQuoteForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sClientCode;  // customer to start with; empty: the company's first customer
    QString sInvNum;      // a quote number of that customer to show at once

    // Read by the satellite forms.
    int iLevel = 1;  // access level: buy prices are shown at 1 or below
    db::Connection& connection() { return *connection_; }
    invoicing::TaxSettings taxSettings() const { return tax_; }
    bool chainPriceBreaks() const { return chainInstalled_; }
    QString sCliCode;  // code of the shown customer
    QString clientCoy() const { return clientCoy_; }
    bool hasCustomer() const { return hasCustomer_; }
    bool customerClosed() const { return customerClosed_; }
    // The shown quote; its number is empty when the customer has none.
    QuoteRef quoteRef() const;
    bool hasQuote() const { return !shownKey_.isEmpty(); }
    // The lines of the shown quote: how many, the current one and its line number.
    int lineCount() const;
    int currentLine() const;
    void setCurrentLine(int row);
    int currentLineNo() const;
    int lastLineNo() const;
    bool isAdding() const { return mode_ == Mode::Adding; }
    bool isBrowsing() const { return mode_ == Mode::Browsing; }
    QString modeText() const;

    // Customer group and search
    QGroupBox* CustomerGroup = nullptr;
    QLabel* CustomerLabel = nullptr;
    QPlainTextEdit* AddressMemo = nullptr;
    QList<QToolButton*> CustomerNavigator;  // first, prior, next, last
    QPushButton* SelectClientBtn = nullptr;  // "Select from client list"
    QPushButton* NewClientBtn = nullptr;     // "New "
    QGroupBox* FindGroup = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QLineEdit* NameSearchEdit = nullptr;
    QLabel* FindResultLabel = nullptr;

    // Quote group
    QGroupBox* QuoteGroup = nullptr;
    QLineEdit* QuoteIdEdit = nullptr;
    QPushButton* QuoteSearchBtn = nullptr;
    QLineEdit* OrderNoEdit = nullptr;
    QDateEdit* ValidToPicker = nullptr;
    QDateEdit* DatePicker = nullptr;
    QLineEdit* DescEdit = nullptr;
    QList<QToolButton*> QuoteNavigator;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;

    // Comment, invoice and e-mail
    QGroupBox* CommentGroup = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QCheckBox* RetainCheck = nullptr;
    QPushButton* CreateInvoiceBtn = nullptr;
    QPushButton* EmailBtn = nullptr;

    // Lines
    QGroupBox* DetailsGroup = nullptr;
    QPushButton* AddLineBtn = nullptr;     // "Add F10"
    QPushButton* EditLineBtn = nullptr;    // "Edit F11"
    QPushButton* DeleteLineBtn = nullptr;  // "Delete F12"
    QPushButton* TextBtn = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;

    // Print controls
    QGroupBox* PrintGroup = nullptr;
    QPushButton* PrintBtn = nullptr;        // "Preview/print"
    QCheckBox* IncNotesCheck = nullptr;     // "Include notes "
    QCheckBox* EstimateCheck = nullptr;     // "Print as estimate"
    QCheckBox* LetterheadCheck = nullptr;   // "Leave letterhead clear"
    QCheckBox* IncTextCheck = nullptr;      // "Include text "
    QPushButton* NotesBtn = nullptr;        // "Change notes"

    // Totals, exit and status
    QLineEdit* ExclEdit = nullptr;   // "Total excl. tax. :"
    QLineEdit* TaxEdit = nullptr;    // "Total tax :"
    QLineEdit* TotalEdit = nullptr;  // "Total quote : "
    QPushButton* ExitBtn = nullptr;
    QLabel* ModeLabel = nullptr;
    QLabel* DateLabel = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool isEditing() const override { return mode_ != Mode::Browsing; }

    // Header
    void AddBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    // Lines
    void AddLineBtnClick();
    void EditLineBtnClick();
    void DeleteLineBtnClick();
    void TextBtnClick();
    // Customers and quotes
    void SelectClientBtnClick();
    void NewClientBtnClick();
    void QuoteSearchBtnClick();
    void CodeSearchEditChange();
    void NameSearchEditChange();
    void RetainCheckClick();
    // Print, e-mail, invoice, notes
    void PrintBtnClick();
    void EmailBtnClick();
    void CreateInvoiceBtnClick();
    void NotesBtnClick();
    // Navigators: -2 first, -1 prior, 1 next, 2 last.
    void moveCustomer(int step);
    void moveQuote(int step);
    // Moves to the company's customer `code`: false (and "Not found.") when there is none.
    bool selectCustomer(const QString& code);
    // Shows quote `number` of the shown customer; false when the customer has none of that number.
    bool showQuoteNo(const QString& number);
    // Shows the totals of the shown quote again from its stored QUAMOUNT (after the line editor).
    void refreshTotals();

private:
    enum class Mode { Browsing, Adding, Editing };

    void openTables();
    void readSettings();
    void showCustomer();
    void showQuote();
    void clearHeader();
    void readLines();
    void showTotals(double total);
    void controlStates();
    void setMode(Mode mode);
    bool previewOpen(const QString& message) const;
    void findCustomer(const QString& field, const QString& parameter, const QString& text);
    void openLineEditor(const QString& actType);

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<db::Table> customers_;
    std::unique_ptr<db::Table> quotes_;
    std::unique_ptr<db::Query> lines_;
    bool bTablesOpen = false;
    Mode mode_ = Mode::Browsing;
    invoicing::TaxSettings tax_;
    bool chainInstalled_ = false;
    bool hasCustomer_ = false;
    bool customerClosed_ = false;
    QString clientCoy_;
    QString shownKey_;     // CLIQUOTECO of the shown quote
    QString shownNumber_;  // its QUOTENO
    QString takenNumber_;  // the number Add took for the quote being added
};

// The quote form while it is shown, for its satellite forms.
extern TQuickQuoteForm* QuickQuoteForm;

} // namespace quotes
