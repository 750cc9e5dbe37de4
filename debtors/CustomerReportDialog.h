// The base of the debtor report dialogs that work on one customer of a company (the statement
// and payments dialogs): the customer choice, and the preview, print, e-mail and exit steps of
// the report the dialog makes.
#pragma once

#include <functional>

#include <QString>

#include "debtors/CustomerChoiceForm.h"
#include "platform/report/Document.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace debtors {

class CustomerReportDialog : public CustomerChoiceForm {
public:
    CustomerReportDialog(QWidget* parent, const QString& section, ui::Placement placement = ui::Placement::None);
    ~CustomerReportDialog() override;

    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* NameLabel = nullptr;
    QToolButton* ClientListBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;

    void ClientListBtnClick();
    void FormClose() override;

protected:
    // Runs whenever the code box's text changes.
    virtual void ClientCodeEditChange() = 0;
    void customerCodeChanged() override { ClientCodeEditChange(); }

    using DocumentMaker = std::function<report::Document()>;
    // Puts the opener's customer (else the navigator's) into the code box and looks it up.
    void presetCustomer(const QString& openerCode);
    // The three actions on a report the dialog makes; errors are shown, nothing escapes.
    void previewReport(const DocumentMaker& make, const QString& caption);
    void printReport(const DocumentMaker& make);
    // Mails the statement as a PDF to the customer in the code box (typed address kept).
    void emailStatement(const DocumentMaker& make, const QString& subject, const QString& type, bool standardText);
    // Exit: refused with `message` while a preview captioned `caption` is open.
    void exitUnlessPreviewing(const QString& caption, const QString& message);
};

// The two statement dialogs (one customer's statement, its overdue invoices): the date, the
// slip, letterhead and notes choices, the customer found with whether it has invoices for a
// statement, and the buttons. A dialog says its texts and its rule for a closed customer.
class CustomerStatementDialog : public CustomerReportDialog {
public:
    QString sClientCode;        // customer to preselect, set by the opener
    bool bHasInvoices = false;  // the customer found last has invoices for the statement
    bool bValidClient = false;  // the typed code was found

    QDateEdit* DatePicker = nullptr;
    QComboBox* SlipCombo = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* NotesCheck = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* EmailBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // Resets the choices, then shows the company and the opener's customer.
    void FormActivate() override;
    void PreviewBtnClick();
    void PrintBtnClick();
    virtual void EmailBtnClick() = 0;
    void ExitBtnClick();

protected:
    struct Texts {
        QString titlePrefix;   // the company's name follows
        QString notFoundText;  // the name line and the refusal for a code not on file
    };
    CustomerStatementDialog(QWidget* parent, const QString& section, ui::Placement placement, const Texts& texts);

    void ClientCodeEditChange() override;
    // The dialog's own choices, reset on activation.
    virtual void resetChoices() = 0;
    // Whether the name line of the customer found says it is closed.
    virtual bool isClosed(const QVariantMap&) const { return false; }
    // Lays the dialog out: the date with `dateLabel`, the customer code with `codeCaption`, the
    // navigator, then `ownRows` empty rows for the dialog's own choices (from row 3), the slip,
    // letterhead and notes choices, and the buttons. The grid, for the dialog's own rows.
    QGridLayout* layOut(QWidget* dateLabel, const QString& codeCaption, int ownRows);
    // Whether the customer in the code box has invoices for the statement.
    virtual bool countInvoices() = 0;
    virtual report::Document buildStatement() = 0;
    // Whether the statement may be made: no preview open, a customer found that has invoices
    // (refused with `noInvoicesText` when it has none).
    bool mayRun(const QString& noInvoicesText);
    QComboBox* yesNoBox();
    static bool isYes(const QComboBox* box);

private:
    Texts texts_;
};

} // namespace debtors
