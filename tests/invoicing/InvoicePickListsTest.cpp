// The two invoice pick lists as the screens that open them use them: a customer's invoices
// found by number, by date and by customer, the sort by title (numbers are text), invoices
// without a receivable, and a customer code of full width.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "invoicing/ClientInvoiceListForm.h"
#include "invoicing/InvoiceSrchForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

const QString kWideCode = QStringLiteral("WHARFSIDE1");  // a customer code of the column's full width

class InvoicePickListsTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addCustomer(kWideCode, "Wharfside Boats");
        add("SMI01", "1042", {2026, 3, 2}, "Annual service", 115.00);
        add("SMI01", "999", {2025, 11, 28}, "Hull clean", 57.50);
        add("SMI01", "10000", {2026, 2, 28}, "Trailer bearings", 80.00);
        add("SMI01", "1050", {2026, 3, 9}, "Not yet billed", 0, false);
        add(kWideCode, "1043", {2026, 3, 3}, "Mooring", 200.00);
        balancesFollowRows = false;  // a payment staged on the receivable by hand, without its receipt
        connection->exec("UPDATE DEBTORS SET AMTPAID = 20 WHERE INVOICENO = '1042'");
    }

    void add(const QString& customer, const QString& number, const QDate& billed, const QString& description,
             double amount, bool receivable = true)
    {
        invoicing::NewInvoice i;
        i.ref = {1, customer, number};
        i.status = "U";
        i.billingDate = billed;
        i.dueDate = billed.addDays(30);
        i.description = description;
        i.orderNo = "J" + number;
        i.totals = std::make_pair(sys::Money::fromDouble(amount), sys::Money());
        i.writeReceivable = receivable;
        invoicing::createInvoice(*connection, i);
    }

    static QStringList column(const ui::DataGrid& grid, const QString& field)
    {
        QStringList values;
        for (int row = 0; row < grid.rowCount(); ++row)
            values << grid.value(row, field).toString().trimmed();
        return values;
    }

    // The text of a cell as the grid draws it.
    static QString shown(const ui::DataGrid& grid, int row, int column)
    {
        const QVariant value = grid.model()->data(grid.model()->index(row, column));
        if (auto* delegate = dynamic_cast<QStyledItemDelegate*>(grid.itemDelegateForColumn(column)))
            return delegate->displayText(value, QLocale());
        return value.toString();
    }
};

TEST_F(InvoicePickListsTest, TheSearchListFindsACustomersInvoicesByNumberAndDate)
{
    invoicing::TInvoiceSrchForm list;
    list.iCoyCode = 1;
    list.sCliCode = "SMI01";
    list.runShow();
    // Every invoice of the customer, a receivable or not, by number as text.
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"10000", "1042", "1050", "999"}));
    EXPECT_EQ(shown(*list.DBGrid1, 1, 2), "2 March 2026");
    EXPECT_EQ(shown(*list.DBGrid1, 1, 3), "1 April 2026");
    EXPECT_EQ(shown(*list.DBGrid1, 1, 4), "115.00");
    EXPECT_EQ(shown(*list.DBGrid1, 1, 6), "J1042");
    EXPECT_EQ(list.DatePicker->date(), sys::today());

    list.NumberEdit->setText(" 1050 ");
    list.NumberBtnClick();
    EXPECT_EQ(list.currentRow(), 2);
    // A number not in the list, or only the start of one, leaves the cursor where it was.
    for (const QString& typed : {QStringLiteral("77"), QStringLiteral("10"), QStringLiteral("1043")}) {
        list.NumberEdit->setText(typed);
        list.NumberBtnClick();
        EXPECT_EQ(list.currentRow(), 2) << typed.toStdString();
    }
    list.DatePicker->setDate({2025, 11, 28});
    list.DateBtnClick();
    EXPECT_EQ(list.currentRow(), 3);
    list.DatePicker->setDate({2025, 11, 29});
    list.DateBtnClick();
    EXPECT_EQ(list.currentRow(), 3);

    // The first click on "Invoice No." gives the highest number (as text) first; then dates.
    list.DBGrid1TitleClick(0);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "1050", "1042", "10000"}));
    list.DBGrid1TitleClick(2);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "10000", "1042", "1050"}));
    list.DBGrid1TitleClick(1);  // "Description" sorts nothing but turns the order for the next click
    list.DBGrid1TitleClick(3);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "10000", "1042", "1050"}));

    list.NumberEdit->setText("1042");
    list.NumberBtnClick();
    list.SelectButtonClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.sInvoiceNo, "1042");
    EXPECT_EQ(list.sClientCode, "SMI01");
    EXPECT_EQ(list.result(), QDialog::Accepted);
}

TEST_F(InvoicePickListsTest, TheSearchListKeepsToItsCustomerAndListsTheCompanyWithoutOne)
{
    struct Case {
        QString customer;
        QStringList numbers;
    };
    const Case cases[] = {
        {kWideCode, {"1043"}},
        {"SMI", {}},  // the start of a code is another customer
        {"", {"10000", "1042", "1043", "1050", "999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer.toStdString());
        invoicing::TInvoiceSrchForm list;
        list.iCoyCode = 1;
        list.sCliCode = c.customer;
        list.runShow();
        EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), c.numbers);
        list.SelectButtonClick();
        EXPECT_TRUE(list.bSelected);
        EXPECT_EQ(list.sInvoiceNo, c.numbers.value(0));
        EXPECT_EQ(list.sClientCode, c.numbers.isEmpty() ? QString() : (c.customer.isEmpty() ? "SMI01" : c.customer));
    }
    invoicing::TInvoiceSrchForm list;
    list.iCoyCode = 1;
    list.sCliCode = "SMI01";
    list.runShow();
    list.CloseBtnClick();
    EXPECT_FALSE(list.bSelected);
    EXPECT_EQ(list.result(), QDialog::Rejected);
}

TEST_F(InvoicePickListsTest, TheReceivablesListShowsPaidInvoicesNewestFirstAndSortsByTitle)
{
    invoicing::TClientInvoiceListForm list;
    list.iCoyCode = 1;
    list.sCliCode = "SMI01";
    list.setWindowTitle("Invoices of John Smith");
    list.runShow();
    // Only invoices with a receivable, newest first.
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"1042", "10000", "999"}));
    EXPECT_EQ(shown(*list.DBGrid1, 0, 0), "John Smith");
    EXPECT_EQ(shown(*list.DBGrid1, 0, 4), "115.00");
    EXPECT_EQ(shown(*list.DBGrid1, 0, 6), "20.00");
    EXPECT_EQ(shown(*list.DBGrid1, 2, 6), "0.00");

    // The first title click gives the oldest first.
    list.DBGrid1TitleClick(3);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "10000", "1042"}));
    EXPECT_EQ(list.TitleRow->boldSection(), 3);
    list.DBGrid1TitleClick(1);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "1042", "10000"}));
    list.DBGrid1TitleClick(4);  // "Amount" sorts nothing and is not made bold
    EXPECT_EQ(list.TitleRow->boldSection(), -1);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"999", "1042", "10000"}));
    list.DBGrid1TitleClick(5);
    EXPECT_EQ(column(*list.DBGrid1, "INVOICENO"), (QStringList{"1042", "10000", "999"}));

    list.moveTo(1);
    list.SelectButtonClick();
    EXPECT_TRUE(list.bSelected);
    EXPECT_EQ(list.CodeHolder, "10000");
    EXPECT_EQ(list.result(), QDialog::Accepted);
}

TEST_F(InvoicePickListsTest, TheReceivablesListOfACustomerWithoutInvoicesRefusesToSelect)
{
    addCustomer("NEW01", "New Customer");
    for (const QString& customer : {QStringLiteral("NEW01"), kWideCode}) {
        SCOPED_TRACE(customer.toStdString());
        invoicing::TClientInvoiceListForm list;
        list.iCoyCode = 1;
        list.sCliCode = customer;
        list.runShow();
        dialogs.clear();
        if (customer == kWideCode) {
            EXPECT_EQ(shown(*list.DBGrid1, 0, 0), "Wharfside Boats");
            list.SelectButtonClick();
            EXPECT_EQ(list.CodeHolder, "1043");
            continue;
        }
        list.SelectButtonClick();
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "No invoices for this client. Cancel and change client."}));
        EXPECT_FALSE(list.bSelected);
        EXPECT_TRUE(list.isVisible() || list.result() != QDialog::Accepted);
    }
}

} // namespace
} // namespace invoicing_tests
