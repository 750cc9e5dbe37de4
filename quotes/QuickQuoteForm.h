// TQuickQuoteForm: the quick quotes of a company's customers, one customer at a time. The
// customer is picked, found by code or name, or added; the customer's quotes are browsed,
// added (numbered from the invoice counter), changed and deleted; the lines are kept through
// the quote line editor and their extra texts; the quote is previewed, printed, e-mailed as a
// PDF file and turned into an invoice. Its writes go through the quote records unit.
#pragma once

#include <QList>
#include <QString>

#include "invoicing/CustomerDocumentForm.h"
#include "quotes/QuickQuotes.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace quotes {

// Messages of the quote form.
using invoicing::kCannotExit;
using invoicing::kCouldNotOpenTables;
using invoicing::kNoLineForText;
using invoicing::kNothingToDelete;
inline const QString kClosedNoQuote = QStringLiteral("You cannot create a new quote for a closed customer.");
inline const QString kNoClientForQuote = QStringLiteral("Create a client before creating a quote.");
inline const QString kQuoteNotSaved = QStringLiteral("Save not successful, try again.");
inline const QString kNumberNotTaken = QStringLiteral("Could not take a new quote number. Try again.");
inline const QString kConfirmDeleteQuote = QStringLiteral("Confirm you wish to delete this quote.");
inline const QString kQuoteLinesNotDeleted = QStringLiteral("Could not delete quote details!");
inline const QString kQuoteDeletedTextsKept =
    QStringLiteral("The quote was deleted, but the extra text of its line %1 could not be removed.");
inline const QString kQuoteDeletedCommentKept =
    QStringLiteral("The quote was deleted, but its retained comment could not be removed.");
inline const QString kLineDeletedTextKept =
    QStringLiteral("The line was deleted, but the extra text of line %1 could not be removed.");
inline const QString kClosedNoLines = QStringLiteral("New entries may not be made. The customer is closed.");
inline const QString kClickAddForLine = QStringLiteral("Please click Add to create a new line.");
inline const QString kNoDetailsToDelete = QStringLiteral("No details to delete.");
inline const QString kPreviewActivePrint = QStringLiteral("The preview is already active.  Reselect it.");
inline const QString kPreviewActiveEmail = QStringLiteral("The preview is already active.  Close it.");
inline const QString kPreviewActiveExit = QStringLiteral("The preview is still active.  Close it.");
inline const QString kClosedNoInvoice = QStringLiteral("An invoice may not be created.  The customer is closed.");
inline const QString kNoQuoteToClone = QStringLiteral("Please create a quote to clone.");
inline const QString kAlreadyCloned = QStringLiteral("This quote has already been cloned to an invoice.");
inline const QString kNotFound = QStringLiteral("Not found.");

// The opener sets iCoyCode, sClientCode and sInvNum (a quote number of that customer).
class TQuickQuoteForm : public invoicing::CustomerDocumentForm {
public:
    explicit TQuickQuoteForm(QWidget* parent = nullptr);
    ~TQuickQuoteForm() override;

    // Read by the satellite forms.
    int iLevel = 1;  // access level: buy prices are shown at 1 or below
    QString clientCoy() const { return clientCoy_; }
    bool hasCustomer() const { return hasCustomer_; }
    bool customerClosed() const { return customerClosed_; }
    // The shown quote; its number is empty when the customer has none.
    QuoteRef quoteRef() const;
    bool hasQuote() const { return !shownKey_.isEmpty(); }
    bool isAdding() const { return mode_ == Mode::Adding; }
    bool isBrowsing() const { return mode_ == Mode::Browsing; }
    QString modeText() const;

    // Search (beside the shared customer part)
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

    // Beside the shared controls: the comment's group, the invoice, the estimate print, the tax
    // total and the status
    QGroupBox* CommentGroup = nullptr;
    QPushButton* CreateInvoiceBtn = nullptr;
    QCheckBox* EstimateCheck = nullptr;     // "Print as estimate"
    QLineEdit* TaxEdit = nullptr;    // "Total tax :"
    QLabel* ModeLabel = nullptr;
    QLabel* DateLabel = nullptr;

    void FormActivate() override;
    bool FormCloseQuery() override;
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
    void QuoteSearchBtnClick();
    void CodeSearchEditChange();
    void NameSearchEditChange();
    void RetainCheckClick();
    // Print, e-mail, invoice, notes
    void PrintBtnClick();
    void EmailBtnClick();
    void CreateInvoiceBtnClick();
    void NotesBtnClick();
    // Navigator: -2 first, -1 prior, 1 next, 2 last.
    void moveQuote(int step);
    // Moves to the company's customer `code`: false (and "Not found.") when there is none.
    bool selectCustomer(const QString& code) override;
    // Shows quote `number` of the shown customer; false when the customer has none of that number.
    bool showQuoteNo(const QString& number);
    // Shows the totals of the shown quote again from its stored QUAMOUNT (after the line editor).
    void refreshTotals();

protected:
    void showDocument() override { showQuote(); }

private:
    enum class Mode { Browsing, Adding, Editing };

    void readSettings();
    void showQuote();
    void clearHeader();
    void showTotals(sys::Money total);
    void controlStates();
    void setMode(Mode mode);
    bool previewOpen(const QString& message) const;
    void findCustomer(const QString& field, const QString& parameter, const QString& text);
    void openLineEditor(const QString& actType);

    Mode mode_ = Mode::Browsing;
    QString takenNumber_;  // the number Add took for the quote being added
};

} // namespace quotes
