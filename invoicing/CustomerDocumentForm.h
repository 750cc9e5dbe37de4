// What the invoice form and the quick quote form share: one company's customers in code order
// with their navigator, the shown customer's name and postal address, the customer's documents
// (invoices or quotes) in a table ranged on that customer, the lines of the shown document in a
// grid, the connection all of them read through, and the company's settings. Each form
// builds its own document header, buttons and messages around it.
#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "company/CompanySettings.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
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

namespace invoicing {

// Messages both forms give.
inline const QString kCouldNotOpenTables = QStringLiteral("Could not open all tables.");
inline const QString kCannotExit = QStringLiteral("Cannot exit...cancel or save first!");
inline const QString kNothingToDelete = QStringLiteral("Nothing to delete.");
inline const QString kNoLineForText = QStringLiteral("Please create at least one detail line to associate text with.");

class CustomerDocumentForm : public ui::DataForm {
public:
    ~CustomerDocumentForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sClientCode;  // customer to start with; empty: the company's first customer
    QString sInvNum;      // a document of that customer to show at once

    // Read by the satellite forms.
    QString sCliCode;  // code of the shown customer
    const company::CompanySettings& company() const { return company_; }
    bool chainPriceBreaks() const { return chainInstalled_; }
    // The lines of the shown document: how many, the current one and its line number.
    int lineCount() const;
    int currentLine() const;
    void setCurrentLine(int row);
    int currentLineNo() const;

    // The customer: its name (bold), its postal address, the list and "new customer" buttons and
    // the navigator; the form lays them out.
    QGroupBox* CustomerGroup = nullptr;
    QLabel* CustomerLabel = nullptr;
    QPlainTextEdit* AddressMemo = nullptr;
    QPushButton* SelectClientBtn = nullptr;  // "Select from client list"
    QPushButton* NewClientBtn = nullptr;
    QList<QToolButton*> CustomerNavigator;   // first, prior, next, last
    // The lines of the shown document.
    ui::DataGrid* DBGrid1 = nullptr;

    // What each form builds and lays out in its own words: the document's buttons (F2 to F6),
    // the customer search by code, the comment kept with a document, the lines' buttons (F10 to
    // F12), the print controls, the totals and the way out.
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QGroupBox* FindGroup = nullptr;
    QLineEdit* CodeSearchEdit = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;
    QCheckBox* RetainCheck = nullptr;
    QGroupBox* DetailsGroup = nullptr;
    QPushButton* AddLineBtn = nullptr;
    QPushButton* EditLineBtn = nullptr;
    QPushButton* DeleteLineBtn = nullptr;
    QPushButton* TextBtn = nullptr;
    QGroupBox* PrintGroup = nullptr;
    QPushButton* PrintBtn = nullptr;
    QCheckBox* IncNotesCheck = nullptr;    // "Include notes "
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* IncTextCheck = nullptr;
    QPushButton* NotesBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QLineEdit* TotalEdit = nullptr;
    QLineEdit* ExclEdit = nullptr;        // the total excluding tax
    QPushButton* ExitBtn = nullptr;

    void FormClose() override;
    void SelectClientBtnClick();
    void NewClientBtnClick();
    // Navigator: -2 first, -1 prior, 1 next, 2 last.
    void moveCustomer(int step);
    // Shows the company's customer `code`; false, and nothing changes, when there is none.
    virtual bool selectCustomer(const QString& code);

protected:
    struct Setup {
        QString section;        // placement section of ZRCCash.ini
        QString documents;      // the documents' table, ranged on a customer by its CLIENTCOY tag
        QString lines;          // the lines' table
        QString lineKey;        // its field holding the document's key
        QString lineNo;         // its line number
        QString newClientText;  // the "new customer" button
        QString closedText;     // follows a closed customer's name
        bool closedUnlessOne = false;  // closed: CANBILL not 1 (else CANBILL 0)
    };
    CustomerDocumentForm(QWidget* parent, const Setup& setup);

    // A button of the form calling `click`.
    QPushButton* makeButton(const QString& caption, QWidget* parent, std::function<void()> click,
                            const QString& hint = {});
    // The "|<", "<", ">", ">|" buttons, appended to `buttons`, in a row; each calls `move` with its step.
    QHBoxLayout* navigatorRow(QWidget* parent, QList<QToolButton*>& buttons, std::function<void(int)> move);
    // F2 to F6 press the document's buttons, F10 to F12 the lines' (each only while enabled).
    void bindFunctionKeys();
    // A navigator step on a cursor (ui::RecordNavigator::stepTable); false when empty.
    static bool moveCursor(db::Table* cursor, int step);

    // Opens the connection, the customers of the company, the documents and the lines' query,
    // then the form's own part (openFormTables); any failure is refused with kCouldNotOpenTables
    // and leaves bTablesOpen cleared.
    void openTables();
    virtual void openFormTables() {}
    // Shows the current customer (the first when past the end) and its first document.
    void showCustomer();
    virtual void showDocument() = 0;
    // Reads the lines of the shown document (shownKey_) into the grid.
    void readLines();
    std::unique_ptr<db::Table> customers_;
    std::unique_ptr<db::Table> documents_;
    std::unique_ptr<db::Query> lines_;
    bool bTablesOpen = false;
    company::CompanySettings company_;
    bool chainInstalled_ = false;
    bool hasCustomer_ = false;
    bool customerClosed_ = false;
    QString clientCoy_;
    QString customerName_;
    QString shownKey_;     // the key of the shown document; empty when there is none
    QString shownNumber_;  // its number

private:
    Setup setup_;
};

} // namespace invoicing
