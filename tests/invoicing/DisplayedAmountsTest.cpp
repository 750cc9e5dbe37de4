// One amount shows the same digits everywhere: typed on a workstation with a decimal point or a
// decimal comma, a line's unit price, charge and GST and the document's totals read the same on
// the invoice form, its line grid and its print, and on the quote form and its print.
#include <gtest/gtest.h>

#include <functional>

#include <QLineEdit>
#include <QLocale>

#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "layouts/ClientInvoice.h"
#include "platform/report/Document.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "quotes/CBQuoteDetailsForm.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuickQuotes.h"
#include "quotes/QuoteLayout.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

// The workstation's locale for the scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// The digits of a shown amount, whatever its decimal separator.
QString digits(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// The text a grid shows in `field` of its first row.
QString gridText(const ui::DataGrid* grid, const QString& field)
{
    const QList<ui::GridColumn> columns = grid->columns();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == field)
            return grid->model()->data(grid->model()->index(0, i)).toString();
    ADD_FAILURE() << "no column " << field.toStdString();
    return {};
}

class DisplayedAmounts : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        dialogs.onForm<invoicing::TCBInvoiceDetailsForm>([this](invoicing::TCBInvoiceDetailsForm& e) {
            e.runShow();
            typeLine(e.DescEdit, e.UnitPriceEdit, e.UnitsEdit);
            checkBoxes(e.UnitPriceEdit, e.ChargeEdit, e.TaxEdit);
            e.SaveDetBitBtnClick();
            return e.result();
        });
        dialogs.onForm<quotes::TCBQuoteDetailsForm>([this](quotes::TCBQuoteDetailsForm& e) {
            e.runShow();
            typeLine(e.DescEdit, e.UnitPriceEdit, e.UnitsEdit);
            checkBoxes(e.UnitPriceEdit, e.ChargeEdit, e.TaxEdit);
            e.SaveBtnClick();
            return e.result();
        });
    }

    // A free line of 3 at 2.675 (read as 2.68, halves away from zero), typed with the
    // workstation's separator: 8.04, with 1.05 of GST inside it.
    void typeLine(QLineEdit* desc, QLineEdit* price, QLineEdit* units)
    {
        desc->setText("Shackles");
        price->setText(QStringLiteral("2") + point + QStringLiteral("675"));
        units->setText("3");
    }
    void checkBoxes(const QLineEdit* price, const QLineEdit* charge, const QLineEdit* tax)
    {
        EXPECT_EQ(digits(price->text()), "2.675") << "as typed";
        EXPECT_EQ(charge->text(), shown("8.04"));
        EXPECT_EQ(tax->text(), shown("1.05"));
    }
    // An amount as a screen of this workstation shows it.
    QString shown(QString amount) const { return amount.replace(QLatin1Char('.'), point); }

    QChar point = QLatin1Char('.');
};

TEST_F(DisplayedAmounts, OnScreenAndOnPaperInAPointAndACommaLocale)
{
    for (const bool comma : {false, true}) {
        LocaleScope locale(comma ? QLocale(QLocale::German, QLocale::Germany)
                                 : QLocale(QLocale::English, QLocale::NewZealand));
        point = comma ? QLatin1Char(',') : QLatin1Char('.');
        SCOPED_TRACE(comma ? "decimal comma" : "decimal point");

        // The invoice form, its line grid and its print.
        invoicing::TBillingForm form;
        form.iCoyCode = 1;
        form.sClientCode = "SMI01";
        form.runShow();
        form.AddBtnClick();
        form.ChargesDescrEdit->setText("Rigging");
        form.SaveBtnClick();
        form.AddLineBtnClick();
        EXPECT_EQ(form.TotalEdit->text(), shown("8.04"));
        EXPECT_EQ(form.GSTEdit->text(), shown("1.05"));
        EXPECT_EQ(form.ExclEdit->text(), shown("6.99"));
        EXPECT_EQ(gridText(form.DBGrid1, "LINEAMT"), shown("8.04"));
        layouts::TClientInvoice invoice;
        invoice.iCoyCode = 1;
        invoice.sInvoiceNo = form.invoiceRef().invoiceNo;
        invoice.sCliCode = "SMI01";
        const QStringList printed = invoice.build().texts();
        for (const char* amount : {"2.68", "8.04", "1.05"})
            EXPECT_TRUE(printed.contains(amount)) << amount << ": " << printed.join('|').toStdString();

        // The quote form and its print.
        const quotes::QuoteRef quote{1, "SMI01", quotes::takeQuoteNumber(*connection, 1)};
        quotes::saveQuoteHeader(*connection, quote, {{}, QDate(2026, 4, 30), QDate(2026, 3, 2), "Rigging"}, true);
        quotes::TQuickQuoteForm quoteForm;
        quoteForm.iCoyCode = 1;
        quoteForm.sClientCode = "SMI01";
        quoteForm.sInvNum = quote.quoteNo;
        quoteForm.runShow();
        quoteForm.AddLineBtnClick();
        EXPECT_EQ(quoteForm.TotalEdit->text(), shown("8.04"));
        EXPECT_EQ(quoteForm.TaxEdit->text(), shown("1.05"));
        EXPECT_EQ(quoteForm.ExclEdit->text(), shown("6.99"));
        quotes::TPrintQuickQuoteForm quotePrint(*connection);
        quotePrint.iCoyCode = 1;
        quotePrint.sQuoteNo = quote.quoteNo;
        quotePrint.sClientCoy = "SMI01-1";
        const QStringList quoted = quotePrint.build().texts();
        for (const char* amount : {"2.68", "8.04", "1.05"})
            EXPECT_TRUE(quoted.contains(amount)) << amount << ": " << quoted.join('|').toStdString();
    }
}

} // namespace
} // namespace invoicing_tests
