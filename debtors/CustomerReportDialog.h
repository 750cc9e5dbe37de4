// The base of the debtor report dialogs that work on one customer of a company: the customer
// code box with the name line beside it, the customer pick list, and the first/prior/next/last
// navigator over the company's customers.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QVariantMap>

#include "platform/report/Document.h"
#include "platform/ui/DataForm.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class RecordNavigator;
}

namespace debtors {

class CustomerReportDialog : public ui::DataForm {
public:
    CustomerReportDialog(QWidget* parent, const QString& section, ui::Placement placement = ui::Placement::None);
    ~CustomerReportDialog() override;

    int iCoyCode = 0;

    QLineEdit* ClientCodeEdit = nullptr;
    QLabel* NameLabel = nullptr;
    QToolButton* ClientListBtn = nullptr;
    ui::RecordNavigator* Navigator = nullptr;

    // The company's name (its CBCNTRL BUSNAME), read when the customers are opened.
    QString busName() const { return busName_; }
    // Opens the company's customers when they are not open (ordered by code).
    void openCustomers();
    // The code of the customer the navigator stands on; empty when there is none.
    QString currentCustomerCode() const;
    // The company's customer with `code` (trimmed), with its CLIWIP row's fields; empty when none.
    QVariantMap findCustomer(const QString& code);
    void ClientListBtnClick();
    void FormClose() override;

protected:
    // Runs whenever the code box's text changes.
    virtual void ClientCodeEditChange() = 0;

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

private:
    std::unique_ptr<db::Query> customers_;
    QString busName_;
};

} // namespace debtors
