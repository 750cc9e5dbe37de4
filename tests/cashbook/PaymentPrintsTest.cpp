// What payments print: the cheque on its stationery, the cheque report with and without lines,
// and the refund note of a customer refund.
#include <optional>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "cashbook/ChequePrintForm.h"
#include "cashbook/ChequeReportForm.h"
#include "cashbook/ChequeRptDiaForm.h"
#include "cashbook/PaymentPosting.h"
#include "cashbook/RefundNoteForm.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/DateRange.h"
#include "tests/cashbook/CashBookFixture.h"

namespace cashbook_tests {
namespace {

using namespace cashbook;

class PaymentPrints : public CashBookTest {
protected:
    // A payment with `lines` (account, amount, tax, invoice) posted.
    void pay(qint64 number, const QString& type, const QString& payee, bool refund, const QDate& date,
             const QList<std::tuple<QString, double, double, QString>>& lines)
    {
        const auto numbers = reservePaymentNumbers(*connection, kAccount);
        PaymentEntry e{.coyCode = 1, .bankCode = "020100", .acctNo = "1234567-00", .payType = type, .number = number,
                       .date = date, .refund = refund, .payee = payee};
        ASSERT_EQ(addPayment(*connection, e, *numbers), PaymentSave::Saved);
        for (const auto& [account, amount, tax, invoice] : lines) {
            PaymentLineEntry l{.account = account, .narrative = "Line " + account, .amount = m(amount), .tax = m(tax),
                               .invoiceNo = invoice};
            ASSERT_EQ(postPaymentLine(*connection, {1, number}, l).result, PaymentPosting::Posted);
        }
    }
    static std::optional<report::Item> itemWith(const report::Document& doc, const QString& text)
    {
        if (doc.pages.isEmpty())
            return std::nullopt;
        for (const report::Item& item : doc.pages.at(0).items)
            if (item.text == text)
                return item;
        return std::nullopt;
    }
    QString pdf(const report::Document& doc)
    {
        const QString path = dir.filePath("out.pdf");
        report::exportPdf(doc, path);
        return testing_support::pdfText(path);
    }
    void SetUp() override
    {
        CashBookTest::SetUp();
        setBalance(100000);
    }
    QTemporaryDir dir;
};

// The cheque's items stand at the stationery's places; the payee is named for a supplier, a
// payee typed by hand and a customer refund alike.
TEST_F(PaymentPrints, ChequeOnItsStationery)
{
    pay(101, paymentKind::Cheque, "ACME", false, QDate(2028, 2, 29), {{"6100", 1220.30, 0, ""}});
    pay(102, paymentKind::Cheque, "Harbour Board", false, QDate(2028, 2, 29), {{"6100", 12, 0, ""}});
    pay(103, paymentKind::Cheque, "SMI01", true, QDate(2028, 2, 29), {{"6100", 0.05, 0, "1043"}});

    TChequePrintForm cheque;
    cheque.sCoyCode = "1";
    cheque.sChequeNo = "101";
    const report::Document doc = cheque.build(*connection);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageSize, QSizeF(180, 70));
    struct Place {
        QString text;
        QRectF rect;
    };
    const Place places[] = {
        {"29 02 2028", {149.2, 12.7, 21.4, 5.3}},
        {"1220.30", {147.9, 27.5, 18.8, 5.3}},
        {"One Thousand, Two Hundred and Twenty dollars and Thirty cents.", {21.2, 29.6, 106.1, 13.0}},
    };
    for (const Place& p : places) {
        const std::optional<report::Item> item = itemWith(doc, p.text);
        ASSERT_TRUE(item) << p.text.toStdString();
        EXPECT_NEAR(item->rect.left(), p.rect.left(), 0.01) << p.text.toStdString();
        EXPECT_NEAR(item->rect.top(), p.rect.top(), 0.01) << p.text.toStdString();
        EXPECT_NEAR(item->rect.width(), p.rect.width(), 0.01) << p.text.toStdString();
        EXPECT_NEAR(item->rect.height(), p.rect.height(), 0.01) << p.text.toStdString();
        EXPECT_TRUE(item->font.bold());
        EXPECT_EQ(item->font.pointSizeF(), 12);
    }
    const std::optional<report::Item> payee = itemWith(doc, "Acme Marine Supplies");
    ASSERT_TRUE(payee);
    EXPECT_NEAR(payee->rect.left(), 25.4, 0.01);
    EXPECT_NEAR(payee->rect.top(), 23.3, 0.01);
    EXPECT_GE(payee->rect.width(), 22.0);
    EXPECT_TRUE(itemWith(doc, "One Thousand, Two Hundred and Twenty dollars and Thirty cents.")->wordWrap);
    const QString text = pdf(doc);
    EXPECT_TRUE(text.contains("Acme Marine Supplies")) << text.toStdString();
    EXPECT_TRUE(text.contains("1220.30"));

    cheque.sChequeNo = "102";
    EXPECT_TRUE(itemWith(cheque.build(*connection), "Harbour Board"));
    cheque.sChequeNo = "103";
    const report::Document refund = cheque.build(*connection);
    EXPECT_TRUE(itemWith(refund, "John Smith"));
    EXPECT_TRUE(itemWith(refund, "Five cents."));
    cheque.sChequeNo = "999";
    EXPECT_EQ(cheque.build(*connection).pageCount(), 0);
}

// The report of a period, of one supplier and of one payment; the total with lines counts an
// income line against its payment, so it equals the payments' amounts.
TEST_F(PaymentPrints, ChequeReport)
{
    pay(101, paymentKind::Cheque, "ACME", false, QDate(2028, 1, 31), {{"6100", 100, 13.04, "A77"}, {"440", 20, 0, ""}});
    pay(41, paymentKind::Electronic, "", false, QDate(2028, 2, 29), {{"6200", 30, 0, ""}});
    pay(42, paymentKind::Electronic, "NOGST", false, QDate(2028, 3, 31), {{"6100", 55.55, 0, ""}});

    TChequeReportForm report;
    report.sCoyCode = "1";
    report.dTo = QDate(2028, 2, 29);
    report.bDetails = false;
    const report::Document period = report.build(*connection);
    EXPECT_TRUE(period.texts().contains("Cheques for :  Harbour Marine"));
    QString text = pdf(period);
    EXPECT_TRUE(text.contains("Issued to : 29 February 2028"));
    EXPECT_TRUE(text.contains("Miscellaneous supplier, or none."));
    EXPECT_TRUE(text.contains("ACME Acme Marine Supplies"));
    EXPECT_FALSE(text.contains("NOGST"));
    EXPECT_TRUE(text.contains("Total Paid :"));
    EXPECT_TRUE(text.contains("110.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("0.00"));

    report.bDetails = true;
    const report::Document detailed = report.build(*connection);
    const QStringList summary = detailed.texts(report::BandKind::Summary);
    EXPECT_EQ(summary, QStringList({"Total Paid : ", "110.00", "13.04"}));
    text = pdf(detailed);
    EXPECT_TRUE(text.contains("Line 440"));
    EXPECT_TRUE(text.contains("Invoice No."));

    report.dFrom = QDate(2028, 2, 1);
    report.dTo = QDate(2028, 3, 31);
    report.sSupplier = "NOGST";
    const report::Document supplier = report.build(*connection);
    EXPECT_TRUE(supplier.texts().contains("Issued between : 1 February 2028  and 31 March 2028"));
    text = pdf(supplier);
    EXPECT_TRUE(text.contains("55.55"));
    EXPECT_FALSE(text.contains("Miscellaneous"));

    TChequeReportForm one;
    one.sCoyCode = "1";
    one.sChequeNo = "41";
    one.bDetails = true;
    EXPECT_EQ(one.build(*connection).texts(report::BandKind::Summary), QStringList({"Total Paid : ", "30.00", "0.00"}));
}

// The refund note finds the refund by the payment's number, also for a transfer, and takes only
// the lines that refund this invoice.
TEST_F(PaymentPrints, RefundNote)
{
    // Paid, and credit notes for the two refunds: the customer is owed what they pay back.
    balancesFollowRows = false;  // the invoice's receipts and notes are set here without their rows
    connection->exec("UPDATE DEBTORS SET AMOUNT = 230, GSTAMOUNT = 30, AMTPAID = 230, TOTCREDIT = 155 "
                     "WHERE INVCLILNK = '1042-SMI01-1'");
    pay(41, paymentKind::Electronic, "SMI01", true, QDate(2028, 2, 29),
        {{"6100", 115, 15, "1042"}, {"6100", 50, 6.52, "1043"}});
    pay(101, paymentKind::Cheque, "SMI01", true, QDate(2028, 2, 29), {{"6100", 40, 35, "1042"}});

    TRefundNoteForm note;
    note.iCoyCode = 1;
    note.sInvNum = "1042";
    note.sChequeNo = "41";
    note.sCliCode = "SMI01";
    report::Document doc = note.build(*connection);
    ASSERT_EQ(doc.pageCount(), 1);
    QString text = pdf(doc);
    for (const char* expected : {"Client Refund", "Harbour Marine", "John Smith", "For invoice : 1042",
                                 "Refund total (including G.S.T.)",
                                 "Revised taxable value :", "Total G.S.T."})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    QStringList texts = doc.texts();
    EXPECT_TRUE(texts.contains("Invoice value  (including G.S.T.)"));
    EXPECT_TRUE(texts.contains("230.00"));
    EXPECT_EQ(texts.count("115.00"), 2);  // the refund, and the value it leaves
    EXPECT_EQ(texts.count("15.00"), 1);   // 30.00 less 15.00

    // A cheque whose GST is above the invoice's leaves no GST.
    note.sChequeNo = "101";
    texts = note.build(*connection).texts();
    EXPECT_TRUE(texts.contains("40.00"));
    EXPECT_TRUE(texts.contains("190.00"));
    EXPECT_FALSE(texts.contains("-5.00"));
    EXPECT_TRUE(texts.contains("0.00"));
}

// The dialog: one payment by number, printed as a cheque when its lines are not wanted; a
// supplier without payments refuses both runs; leaving is refused while the preview is open.
TEST_F(PaymentPrints, ChequeReportDialog)
{
    TChequeRptDiaForm empty;
    empty.iCoyCode = 1;
    empty.runShow();
    EXPECT_EQ(empty.windowTitle(), "Cheque reports for : Harbour Marine");
    empty.PreviewBtnClick();
    empty.PrintBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "There are no cheques.", "<beep>", "This Company has no cheques."}));
    empty.ExitBtnClick();

    pay(101, paymentKind::Cheque, "ACME", false, QDate(2028, 2, 29), {{"6100", 100, 13.04, ""}});
    pay(41, paymentKind::Electronic, "", false, QDate(2028, 2, 28), {{"6200", 30, 0, ""}});
    TChequeRptDiaForm dia;
    dia.iCoyCode = 1;
    dia.runShow();
    EXPECT_TRUE(dia.DetailsCheck->isChecked());
    EXPECT_FALSE(dia.ChequeNoEdit->isVisibleTo(&dia));
    EXPECT_EQ(dia.Dates->to(), QDate(2028, 2, 29));
    dia.SpecificCheck->click();
    EXPECT_TRUE(dia.bHasCheques);
    EXPECT_TRUE(dia.SpecificCheck->isChecked());
    EXPECT_TRUE(dia.ChequeNoEdit->isVisibleTo(&dia));
    EXPECT_FALSE(dia.Dates->ToPicker->isVisibleTo(&dia));
    // Typed digit by digit, the number is found once it is whole.
    dia.ChequeNoEdit->clear();
    for (const char* typed : {"1", "10", "101"})
        dia.ChequeNoEdit->setText(typed);
    EXPECT_TRUE(dia.bSingleCheque);
    EXPECT_EQ(dia.ChequeDescLabel->text(), "Supplier : ACME Amount 100.00  On : 29/02/2028");
    dia.DetailsCheck->setChecked(false);
    report::Document cheque = dia.build();
    EXPECT_EQ(cheque.pageSize, QSizeF(180, 70));
    EXPECT_TRUE(cheque.texts().contains("One Hundred dollars and zero cents."));

    // Print goes to the default printer and closes the dialog.
    {
        report::TestPrinters office({"Office laser"});
        dia.PrintBtnClick();
        ASSERT_EQ(office.printed.size(), 1);
        EXPECT_EQ(office.printed.first().doc.pageSize, QSizeF(180, 70));
    }

    TChequeRptDiaForm bySupplier;
    bySupplier.iCoyCode = 1;
    bySupplier.runShow();
    bySupplier.Supplier->SelectCheck->click();
    bySupplier.Supplier->setCode("NOGST");
    EXPECT_FALSE(bySupplier.bHasCheques);
    dialogs.clear();
    bySupplier.PreviewBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "There are no cheques."}));
    bySupplier.Supplier->setCode("ACME");
    EXPECT_TRUE(bySupplier.bHasCheques);
    EXPECT_EQ(bySupplier.ChequeNoEdit->text(), "101");
    EXPECT_EQ(bySupplier.build().texts(report::BandKind::Summary), QStringList({"Total Paid : ", "100.00", "13.04"}));

    // The preview's layouts read the dialog: it stays while the preview is open.
    auto* preview = report::Preview::show(bySupplier.build(), ChequeReportCaption, {}, nullptr);
    dialogs.clear();
    bySupplier.ExitBtnClick();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "<beep>", "The preview is still active.  Reselect it."}));
    preview->close();
    dialogs.clear();
    bySupplier.ExitBtnClick();
    EXPECT_TRUE(dialogs.log().isEmpty());
}

} // namespace
} // namespace cashbook_tests
