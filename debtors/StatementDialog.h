// The two statement dialogs (one customer's statement, its overdue invoices) on the report
// dialog: the date, the customer found with whether it has invoices for a statement, the slip,
// letterhead and notes choices, and Print, Preview, E-mail and Exit. A dialog says its texts,
// its own choices, its rule for a closed customer and how the statement is mailed.
#pragma once

#include <QString>
#include <QVariantMap>

#include "debtors/Statements.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class RecordNavigator;
}

namespace debtors {

class CustomerStatementDialog : public report::ReportDialog {
public:
    QString sClientCode;        // customer to preselect, set by the opener
    bool bHasInvoices = false;  // the customer found last has invoices for the statement
    bool bValidClient = false;  // the typed code was found

    ui::CodeChoice* Customer = nullptr;
    QDateEdit* DatePicker = nullptr;
    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* NameLabel = nullptr;
    QToolButton* ClientListBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;
    QComboBox* SlipCombo = nullptr;
    QCheckBox* LetterheadCheck = nullptr;
    QCheckBox* NotesCheck = nullptr;

    void ClientListBtnClick();
    void ClientCodeEditChange();

protected:
    struct Texts {
        QString section;
        ui::Placement placement;
        QString title;
        QString titlePrefix;   // the company's name follows
        QString dateCaption;
        QString codeCaption;
        QString notFoundText;  // the name line and the refusal for a code not on file
        QString noInvoicesToMailText;
        // The mail: its subject, the standard text's type and whether the message starts from it.
        QString mailSubject;
        QString mailType;
        bool standardText = true;
    };
    CustomerStatementDialog(QWidget* parent, const Texts& texts);

    // The slip, letterhead and notes choices, after the dialog's own.
    void addStatementChoices();
    QComboBox* yesNoBox();
    static bool isYes(const QComboBox* box);

    // Whether the name line of the customer found says it is closed.
    virtual bool isClosed(const QVariantMap&) const { return false; }
    // Whether the customer in the code box has invoices for the statement.
    virtual bool countInvoices() = 0;
    // The dialog's own choices at their defaults.
    virtual void resetOwnChoices() {}

    void resetChoices() override;
    // No statement for a code not on file, nor for a customer without invoices.
    bool mayRun(Run how) override;
    void email(const report::Document& doc) override;

private:
    Texts texts_;
};

} // namespace debtors
