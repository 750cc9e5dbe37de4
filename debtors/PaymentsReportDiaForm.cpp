// The customer balance report dialog and its report.
#include "debtors/PaymentsReportDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "debtors/AgedDebtReportForm.h"
#include "debtors/OverdueStatementDia.h"
#include "debtors/Statements.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {

const QString kMoney = QStringLiteral("0.00");
const QString kLongDate = QStringLiteral("d mmmm yyyy");

const QString kInvoicesInPeriod =
    QStringLiteral("FROM DEBTORS D WHERE D.COYCODE = :sCoy AND D.CLICODE = C.CLICODE "
                   "AND D.DUEDATE >= :dStart AND D.DUEDATE <= :dEnd");
// Receipts of the customer by its own key (so of its company), never a supplier's refund.
const QString kReceiptsInPeriod =
    QStringLiteral("FROM TRANJOU T WHERE T.CLIENTCOY = C.CLIENTCOY AND COALESCE(T.PAYEE, '') <> 'S' "
                   "AND T.PAY_DATE >= :dStart AND T.PAY_DATE <= :dEnd");

} // namespace

report::Document buildClientPayments(db::Connection& connection, const PaymentsPeriod& p)
{
    const QString busName =
        connection.scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {p.coyCode}).toString().trimmed();
    // The printed customers (those with an invoice due in the period) with their two sums.
    const QString customers = QStringLiteral("SELECT C.CLICODE, C.FULLNAME, C.CLIENTCOY, "
                                             "(SELECT COALESCE(SUM(D.AMOUNT), 0) ") + kInvoicesInPeriod
                              + QStringLiteral(") AS BILLED, (SELECT COALESCE(SUM(T.AMOUNT), 0) ") + kReceiptsInPeriod
                              + QStringLiteral(") AS PAID FROM CLIENTS C WHERE C.COYCODE = :sCoy ")
                              + (p.oneCustomer ? QStringLiteral("AND C.CLICODE = :sCliCode ") : QString())
                              + QStringLiteral("AND EXISTS (SELECT 1 ") + kInvoicesInPeriod + QStringLiteral(")");
    db::Query net(connection);
    net.setSql(QStringLiteral("SELECT COALESCE(SUM(X.BILLED), 0), COALESCE(SUM(X.PAID), 0) FROM (") + customers
               + QStringLiteral(") X"));
    p.bind(net);
    net.open();
    const sys::Money owed = sys::Money::fromDouble(net.value(0).toDouble()) - sys::Money::fromDouble(net.value(1).toDouble());

    auto rows = std::make_unique<db::Query>(connection);
    rows->setSql(customers + QStringLiteral(" ORDER BY C.CLICODE"));
    p.bind(*rows);

    report::Report r;
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 10, 15, 10});
    r.setTitle(QStringLiteral("Clientdebt"));
    r.setSource(std::move(rows));
    auto& head = r.pageHeader().setHeight(12);
    head.label(QStringLiteral("Printed on : "), 0, 0, 22, 5);
    head.label(report::formatDate(sys::today(), kLongDate), 22, 0, 40, 5);
    head.pageNumber(140, 0, 40, 5, QStringLiteral("Page No. :") + QStringLiteral(" %1")).right();
    head.label(busName, 0, 5, 180, 6).size(12).bold().center();
    auto& title = r.title().setHeight(15);
    title.label(QStringLiteral("Client Invoices and Payments"), 0, 0, 180, 7).size(13).bold();
    title.label(p.fromDate ? QStringLiteral("For payments due in the period between : ") + report::shortDate(p.from)
                                 + QStringLiteral(" and ") + report::shortDate(p.to)
                           : QStringLiteral("For payments due in the period to : ") + report::shortDate(p.to),
                0, 8, 180, 5);
    // The customer printing now: its two sums, from the customer query.
    auto current = std::make_shared<std::pair<sys::Money, sys::Money>>();
    auto& byCustomer = r.group(QStringLiteral("CLICODE"));
    auto& customer = r.detail().setHeight(8);
    customer.onPrint([current](const db::Row& row) {
        *current = {row.asMoney(QStringLiteral("BILLED")), row.asMoney(QStringLiteral("PAID"))};
    });
    customer.field(QStringLiteral("CLICODE"), 0, 2, 30, 5).bold();
    customer.field(QStringLiteral("FULLNAME"), 32, 2, 148, 5).bold();

    // Invoices of the customer due in the period.
    const QString invoices = QStringLiteral(
        "SELECT D.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK) AS DESCR, "
        "D.AMOUNT, D.DUEDATE AS DAY FROM DEBTORS D WHERE D.COYCODE = :sCoy AND D.CLICODE = :sCliCode "
        "AND D.DUEDATE >= :dStart AND D.DUEDATE <= :dEnd ORDER BY D.DUEDATE, D.INVOICENO");
    // Receipts of the customer dated in the period.
    const QString receipts = QStringLiteral(
        "SELECT T.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVOICENO = T.INVOICENO "
        "AND I.CLIENTCOY = T.CLIENTCOY) AS DESCR, T.AMOUNT, T.PAY_DATE AS DAY FROM TRANJOU T "
        "WHERE T.CLIENTCOY = :sCliCoy AND COALESCE(T.PAYEE, '') <> 'S' AND T.PAY_DATE >= :dStart "
        "AND T.PAY_DATE <= :dEnd ORDER BY T.PAY_DATE, T.REF");
    struct Def {
        QString sql, heading, amountTitle, dateTitle, totalCaption;
        bool paid;
    };
    const Def defs[] = {
        {invoices, QStringLiteral("Invoice Details"), QStringLiteral("Billed"), QStringLiteral("Due date"),
         QStringLiteral("Total owing :"), false},
        {receipts, QStringLiteral("Payments "), QStringLiteral("Paid"), QStringLiteral("Pay Date"),
         QStringLiteral("Total Paid :"), true},
    };
    for (const Def& def : defs) {
        auto& s = r.subDetail([&connection, p, def](const db::Row& master) -> report::Source {
            auto q = std::make_unique<db::Query>(connection);
            q->setSql(def.sql);
            if (def.paid) {
                q->bind(QStringLiteral("sCliCoy"), master.value(QStringLiteral("CLIENTCOY")).toString().trimmed());
            } else {
                q->bind(QStringLiteral("sCoy"), QString::number(p.coyCode));
                q->bind(QStringLiteral("sCliCode"), master.value(QStringLiteral("CLICODE")).toString().trimmed());
            }
            q->bind(QStringLiteral("dStart"), p.start());
            q->bind(QStringLiteral("dEnd"), p.to);
            return report::Source(std::move(q));
        });
        auto& h = s.header().setHeight(6);
        h.label(def.heading, 5, 0, 80, 5).bold();
        h.label(def.amountTitle, 110, 0, 28, 5).bold().right();
        h.label(def.dateTitle, 145, 0, 35, 5).bold();
        auto& d = s.detail().setHeight(5);
        d.field(QStringLiteral("NUM"), 5, 0, 22, 5);
        d.field(QStringLiteral("DESCR"), 28, 0, 80, 5).clip();
        d.field(QStringLiteral("AMOUNT"), 110, 0, 28, 5).mask(kMoney).right();
        d.field(QStringLiteral("DAY"), 145, 0, 35, 5).date(kLongDate);
        auto& f = s.footer().setHeight(7);
        f.line(110, 0.5, 138, 0.5);
        f.label(def.totalCaption, 60, 1, 48, 5).right();
        f.text([current, paid = def.paid](const db::Row&) -> QVariant {
                return report::formatNumber((paid ? current->second : current->first).toDouble(), kMoney);
            }, 110, 1, 28, 5).right();
    }
    auto& balance = byCustomer.footer().setHeight(9);
    balance.label(QStringLiteral("Client's Balance :"), 60, 2, 48, 5).bold().right();
    balance.text([current](const db::Row&) -> QVariant {
            return report::formatNumber((current->first - current->second).toDouble(), kMoney);
        },
                 110, 2, 28, 5).bold().right();
    auto& summary = r.summary().setHeight(10);
    summary.line(110, 1, 138, 1).pen(0.4);
    summary.label(QStringLiteral("Net amount owed :"), 40, 3, 68, 6).bold().right();
    summary.label(report::formatNumber(owed.toDouble(), kMoney), 110, 3, 28, 6).bold().right();
    return r.build();
}

TPaymentsReportDiaForm::TPaymentsReportDiaForm(QWidget* parent)
    : PaymentsDialogBase(parent, QStringLiteral("PaymentsReportDiaForm"))
{
    setWindowTitle(QStringLiteral("Generate Client's balance report"));
    setHelpContext(820);
    FromLabel->setText(QStringLiteral("For invoices due between : "));
    ToLabel->setText(QStringLiteral("Transactions up to :"));
    PrintBtn->setText(QStringLiteral("&Print"));
    layoutControls(QStringLiteral("Customer code"), new QLabel(QStringLiteral("F1 - Help"), this));
}

void TPaymentsReportDiaForm::FormActivate()
{
    try {
        setWindowTitle(QStringLiteral("Customer's payments for  ") + companyName());
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
    resetDates();
    FromCheck->setChecked(false);
    FromCheckClick();
    CustomerCheck->setChecked(false);
    CustomerCheckClick();
    ClientCodeEdit->clear();
    NameLabel->clear();
}

void TPaymentsReportDiaForm::FromCheckClick()
{
    PaymentsDialogBase::FromCheckClick();
    ToLabel->setText(FromCheck->isChecked() ? QStringLiteral(" and :") : QStringLiteral("Transactions up to :"));
}

void TPaymentsReportDiaForm::CustomerCheckClick()
{
    const bool on = CustomerCheck->isChecked();
    showCustomerControls(on);
    ClientCodeEdit->setEnabled(on);
    if (on)
        ClientCodeEdit->setText(currentCustomerCode());
}

void TPaymentsReportDiaForm::ClientCodeEditChange()
{
    bValidClient = false;
    if (!ClientCodeEdit->isEnabled())
        return;  // emptied while the customer choice is off
    try {
        bValidClient = !showFoundCustomer(CannotFindClientText).isEmpty();
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

report::Document TPaymentsReportDiaForm::build()
{
    return buildClientPayments(connection(), period());
}

QString TPaymentsReportDiaForm::stillActiveText() const
{
    return DebtorsPreviewStillActiveText;
}

void openCustomerPaymentsReport(QWidget* parent, int coyCode)
{
    TPaymentsReportDiaForm dialog(parent);
    dialog.iCoyCode = coyCode;
    ui::showModal(dialog);
}

} // namespace debtors
