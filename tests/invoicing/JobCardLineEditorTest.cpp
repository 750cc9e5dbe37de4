// The job-card line editor driven from the invoice form of a job card's invoice, as a user
// would: staff time at the rate in force and plant at its charge rate posted with the invoice's
// totals and receivable, the rate walk over start dates, editing, and the refusal of staff and
// plant codes that are not the company's (or not in use) leaving nothing written.
#include <gtest/gtest.h>

#include <functional>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "invoicing/BillingForm.h"
#include "invoicing/CBJCInvoiceDetailsForm.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "tests/invoicing/InvoicingFixture.h"

namespace invoicing_tests {
namespace {

using invoicing::TBillingForm;
using invoicing::TCBJCInvoiceDetailsForm;

class JobCardLineEditorTest : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addStaff("ANNA", "Anna Wright", 1);
        addStaff("GONE", "Gone Person", 0);
        addRate("ANNA", QDate(2026, 1, 1), 20.00, 12.00);
        addRate("GONE", QDate(2026, 1, 1), 20.00, 12.00);
        addPlant("DIGGER", "Small digger", "A", 45.00, "Hour");
        addPlant("OLD", "Old crane", "I", 90.00, "Day");
        // A plant code that is also a stock code: a plant line must not sell the item.
        addPlant("A", "Trailer", "A", 10.00, "Day");
        dialogs.onForm<TCBJCInvoiceDetailsForm>([this](TCBJCInvoiceDetailsForm& editor) { return editorScript(editor); });
    }

    void addStaff(const QString& code, const QString& name, int active)
    {
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", code}, {"EMPCOY", code + "-1"}, {"EMPFULLNA", name},
                           {"ACTIVE", active}});
    }
    void addRate(const QString& code, const QDate& start, double charge, double cost, double otCharge = 0,
                 double otCost = 0)
    {
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", code}, {"EMPCOY", code + "-1"}, {"STARTDATE", start},
                            {"CHRATE", charge}, {"COSTRATE", cost}, {"OTCHARGE", otCharge}, {"OTCOST", otCost}});
    }
    void addPlant(const QString& code, const QString& desc, const QString& status, double rate, const QString& type)
    {
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", code}, {"PLTDESC", desc}, {"STATUS", status},
                            {"CHARGERATE", rate}, {"TYPE", type}});
    }

    // The invoice form on a new, saved invoice of job card SMI01-3.
    std::unique_ptr<TBillingForm> openJobInvoice()
    {
        auto form = std::make_unique<TBillingForm>();
        form->iCoyCode = 1;
        form->sClientCode = "SMI01";
        form->runShow();
        form->AddBtnClick();
        form->Edit2->setText("SMI01-3");
        form->SaveBtnClick();
        EXPECT_TRUE(form->bBrowsing);
        EXPECT_TRUE(form->jobCardLines());
        ref = form->invoiceRef();
        return form;
    }

    // Opens the editor from "Add line" (or "Edit line"); `fill` works the boxes, then Save F2.
    int throughEditor(const std::function<void()>& click, const std::function<void(TCBJCInvoiceDetailsForm&)>& fill)
    {
        int result = -1;
        editorScript = [&](TCBJCInvoiceDetailsForm& editor) {
            editor.runShow();
            fill(editor);
            editor.SaveDetBitBtnClick();
            result = editor.result();
            return result;
        };
        click();
        return result;
    }

    static void typeStaff(TCBJCInvoiceDetailsForm& editor, const QString& code)
    {
        editor.PageControl->setCurrentWidget(editor.LabourTab);
        editor.EmpCodeEdit->setText(code);
        editor.EmpCodeEditChange();
    }
    static void typePlant(TCBJCInvoiceDetailsForm& editor, const QString& code)
    {
        editor.PageControl->setCurrentWidget(editor.PlantTab);
        editor.PltCodeEdit->setText(code);
        editor.PltCodeEditChange();
    }

    QVariant lineField(int lineNo, const QString& field)
    {
        return scalar("SELECT " + field + " FROM INVDETAIL WHERE INVCLICOY = ? AND INVLINENUM = ?", {ref.linkKey(), lineNo});
    }
    double receivable() { return number("SELECT AMOUNT FROM DEBTORS WHERE INVCLILNK = ?", {ref.linkKey()}); }

    std::function<int(TCBJCInvoiceDetailsForm&)> editorScript;
    invoicing::InvoiceRef ref;
};

TEST_F(JobCardLineEditorTest, StaffTimeAndPlantArePostedWithTheInvoicesTotalsAndReceivable)
{
    sys::FixedClock clock(QDate(2026, 3, 2));
    auto form = openJobInvoice();
    auto* f = form.get();

    // Four charge units an hour (NOMINUTES 15) at 20.00: 2.5 hours are 200.00, less 10 % 180.00.
    EXPECT_EQ(throughEditor([f] { f->AddLineBtnClick(); },
                            [](TCBJCInvoiceDetailsForm& editor) {
                                EXPECT_EQ(editor.windowTitle(), "Invoice details maintenance for : HM Harbour Marine");
                                EXPECT_EQ(editor.DetailsGroup->title(), " Adding ");
                                EXPECT_EQ(editor.PageControl->tabText(0), "General and stock ");
                                EXPECT_EQ(editor.PageControl->tabText(1), " Labour  ");
                                EXPECT_EQ(editor.PageControl->tabText(2), " Plant");
                                EXPECT_TRUE(editor.PageControl->isTabEnabled(1));
                                EXPECT_EQ(editor.TimeTypeCombo->currentText(), "Normal time");
                                typeStaff(editor, "ANNA");
                                EXPECT_EQ(editor.EmpNameLabel->text(), "Anna Wright");
                                editor.LabDescEdit->setText("Engine rebuild");
                                editor.HoursEdit->setText("2.5");
                                EXPECT_EQ(editor.LabChargeEdit->text(), "200.00");
                                editor.LabDiscEdit->setText("10");
                                EXPECT_EQ(editor.LabChargeEdit->text(), "180.00");
                                EXPECT_EQ(editor.LabTaxEdit->text(), "23.48");
                            }),
              QDialog::Accepted);
    EXPECT_EQ(lineField(1, "DETTYPE").toString(), "E");
    EXPECT_EQ(lineField(1, "STOCKNO").toString(), "ANNA");
    EXPECT_EQ(lineField(1, "LINEDESC").toString(), "Engine rebuild");
    EXPECT_EQ(lineField(1, "LINEITEM").toString(), "Hr");
    EXPECT_DOUBLE_EQ(lineField(1, "UNITCHAR").toDouble(), 80.00);
    EXPECT_DOUBLE_EQ(lineField(1, "LINEUNITS").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(lineField(1, "LINEAMT").toDouble(), 180.00);
    EXPECT_DOUBLE_EQ(lineField(1, "LINEDISC").toDouble(), 10);
    EXPECT_DOUBLE_EQ(lineField(1, "LINEGST").toDouble(), 23.48);
    EXPECT_EQ(lineField(1, "CLIJOBNO").toString(), "SMI01-3");
    EXPECT_EQ(lineField(1, "CLIJOBCOY").toString(), "SMI01-3-1");

    // Plant "A" is also a stock code: the plant line charges 2 days at 10.00 and sells no stock.
    EXPECT_EQ(throughEditor([f] { f->AddLineBtnClick(); },
                            [](TCBJCInvoiceDetailsForm& editor) {
                                typePlant(editor, "A");
                                EXPECT_EQ(editor.PltDescLabel->text(), "Trailer");
                                EXPECT_EQ(editor.PltDescEdit->text(), "");  // not filled from the item
                                editor.PltDescEdit->setText("Trailer hire");
                                editor.PltUnitsEdit->setText("2");
                                EXPECT_EQ(editor.PltChargeEdit->text(), "20.00");
                                EXPECT_EQ(editor.PltTaxEdit->text(), "2.61");
                            }),
              QDialog::Accepted);
    EXPECT_EQ(lineField(2, "DETTYPE").toString(), "P");
    EXPECT_EQ(lineField(2, "LINEITEM").toString(), "Day");
    EXPECT_DOUBLE_EQ(lineField(2, "UNITCHAR").toDouble(), 10.00);
    EXPECT_DOUBLE_EQ(onHand("A"), 100);
    EXPECT_DOUBLE_EQ(sold("A"), 0);

    // A stock line on the general tab sells its item.
    EXPECT_EQ(throughEditor([f] { f->AddLineBtnClick(); },
                            [](TCBJCInvoiceDetailsForm& editor) {
                                editor.CodeEdit->setText("B");
                                editor.CodeEditChange();
                                EXPECT_EQ(editor.ChargeEdit->text(), "5.00");
                            }),
              QDialog::Accepted);
    EXPECT_EQ(lineField(3, "DETTYPE").toString(), "");
    EXPECT_DOUBLE_EQ(onHand("B"), 99);
    EXPECT_DOUBLE_EQ(invAmount(ref), 205.00);
    EXPECT_DOUBLE_EQ(invGst(ref), 23.48 + 2.61 + 0.65);
    EXPECT_DOUBLE_EQ(receivable(), 205.00);
    EXPECT_DOUBLE_EQ(sys::readNumber(form->TotalEdit->text()), 205.00);

    // Editing the staff line: only its tab, shown at normal time with its stored charge; new
    // hours re-price it.
    form->setCurrentLine(0);
    EXPECT_EQ(throughEditor([f] { f->EditLineBtnClick(); },
                            [](TCBJCInvoiceDetailsForm& editor) {
                                EXPECT_EQ(editor.DetailsGroup->title(), " Editing ");
                                EXPECT_EQ(editor.PageControl->currentWidget(), editor.LabourTab);
                                EXPECT_FALSE(editor.PageControl->isTabEnabled(0));
                                EXPECT_FALSE(editor.PageControl->isTabEnabled(2));
                                EXPECT_EQ(editor.EmpCodeEdit->text(), "ANNA");
                                EXPECT_EQ(editor.LabChargeEdit->text(), "180.00");
                                editor.HoursEdit->setText("1");
                                EXPECT_EQ(editor.LabChargeEdit->text(), "72.00");
                            }),
              QDialog::Accepted);
    EXPECT_DOUBLE_EQ(lineField(1, "LINEAMT").toDouble(), 72.00);
    EXPECT_EQ(lineField(1, "DETTYPE").toString(), "E");
    EXPECT_DOUBLE_EQ(invAmount(ref), 97.00);
    EXPECT_DOUBLE_EQ(receivable(), 97.00);

    // Taking the plant line off gives back no stock of item A either.
    form->setCurrentLine(1);
    form->DeleteLineBtnClick();
    EXPECT_EQ(count("INVDETAIL", "INVCLICOY = ?", {ref.linkKey()}), 2);
    EXPECT_DOUBLE_EQ(onHand("A"), 100);
    EXPECT_DOUBLE_EQ(invAmount(ref), 77.00);
}

// Staff and plant lines go on the invoice only with a code of the company's staff or plant, a
// new line only with one still in use: typing over a priced line's code does not slip past.
TEST_F(JobCardLineEditorTest, CodesNotOfTheCompanyOrNotInUseAreRefusedAndNothingIsWritten)
{
    addStaff("BEN", "Ben Other", 1);
    connection->exec("UPDATE TIMCODE SET COYCODE = 2 WHERE EMPCODE = 'BEN'");
    const QString fullWidth = QString(30, QLatin1Char('W'));
    addPlant(fullWidth, "Wide plant", "A", 5.00, "Day");
    struct Case {
        bool staff;
        QString code;
        QString message;
    };
    const QList<Case> cases = {
        {true, "NOBODY", "Could not find the selected employee!"},
        {true, "BEN", "Could not find the selected employee!"},  // another company's
        {true, "", "Could not find the selected employee!"},
        {true, "GONE", "Employee  Gone Person is inactive."},
        {false, "NOPLANT", "Could not find the selected plant item!"},
        {false, "OLD", "Plant item:  Old crane is inactive."},
    };
    sys::FixedClock clock(QDate(2026, 3, 2));
    auto form = openJobInvoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.code));
        dialogs.clear();
        const int result = throughEditor([&form] { form->AddLineBtnClick(); },
                                         [&c](TCBJCInvoiceDetailsForm& editor) {
                                             // Priced with a good code, then the box typed over.
                                             if (c.staff) {
                                                 typeStaff(editor, "ANNA");
                                                 editor.HoursEdit->setText("1");
                                                 editor.EmpCodeEdit->setText(c.code);
                                             } else {
                                                 typePlant(editor, "DIGGER");
                                                 editor.PltUnitsEdit->setText("1");
                                                 editor.PltCodeEdit->setText(c.code);
                                             }
                                         });
        EXPECT_NE(result, QDialog::Accepted);
        EXPECT_TRUE(dialogs.saw(c.message)) << qPrintable(dialogs.texts().join("|"));
        EXPECT_EQ(count("INVDETAIL"), 0);
        EXPECT_DOUBLE_EQ(invAmount(ref), 0);
        EXPECT_DOUBLE_EQ(receivable(), 0);
    }

    // Looking the codes up says the same at once.
    throughEditor([&form] { form->AddLineBtnClick(); }, [this](TCBJCInvoiceDetailsForm& editor) {
        dialogs.clear();
        typeStaff(editor, "GONE");
        EXPECT_FALSE(editor.validCode());
        EXPECT_EQ(dialogs.log(), QStringList({"<beep>", "Employee  Gone Person is inactive."}));
        typePlant(editor, "OLD");
        EXPECT_TRUE(dialogs.saw("Plant item:  Old crane is inactive."));
        // Nothing priced: the save asks for a charge.
        editor.PageControl->setCurrentWidget(editor.LabourTab);
        editor.SaveDetBitBtnClick();
        EXPECT_TRUE(dialogs.saw("There must be a charge amount. Please enter employee hours."));
        editor.PageControl->setCurrentWidget(editor.PlantTab);
        editor.SaveDetBitBtnClick();
        EXPECT_TRUE(dialogs.saw("There must be a charge amount. Please enter plant charge units"));
        editor.PageControl->setCurrentWidget(editor.GenTab);
        editor.SaveDetBitBtnClick();
        EXPECT_TRUE(dialogs.saw("Please enter a charge amount."));
    });
    EXPECT_EQ(count("INVDETAIL"), 0);

    // An existing line keeps a staff member who has since stopped.
    throughEditor([&form] { form->AddLineBtnClick(); }, [](TCBJCInvoiceDetailsForm& editor) {
        typeStaff(editor, "ANNA");
        editor.HoursEdit->setText("1");
    });
    connection->exec("UPDATE TIMCODE SET ACTIVE = 0 WHERE EMPCODE = 'ANNA'");
    form->setCurrentLine(0);
    EXPECT_EQ(throughEditor([&form] { form->EditLineBtnClick(); },
                            [](TCBJCInvoiceDetailsForm& editor) {
                                EXPECT_TRUE(editor.validCode());
                                EXPECT_EQ(editor.EmpNameLabel->text(), "Anna Wright");
                                editor.LabDescEdit->setText("Callout");
                            }),
              QDialog::Accepted);
    EXPECT_EQ(lineField(1, "LINEDESC").toString(), "Callout");

    // A plant code of the whole width plant codes take goes onto its line whole.
    EXPECT_EQ(throughEditor([&form] { form->AddLineBtnClick(); },
                            [&fullWidth](TCBJCInvoiceDetailsForm& editor) {
                                typePlant(editor, fullWidth);
                                editor.PltUnitsEdit->setText("1");
                            }),
              QDialog::Accepted);
    EXPECT_EQ(lineField(2, "STOCKNO").toString(), fullWidth);
}

// The rate in force is the latest row started on or before today; hours at other time types
// take their own rates.
TEST_F(JobCardLineEditorTest, TheRateInForceFollowsTheStartDates)
{
    connection->exec("DELETE FROM EMPRATES");
    addRate("ANNA", QDate(2026, 1, 1), 20.00, 12.00, 30.00, 18.00);
    addRate("ANNA", QDate(2026, 7, 1), 22.00, 13.00);  // no overtime rate from July
    addRate("ANNA", QDate(2027, 1, 1), 99.00, 50.00);  // not yet
    addRate("GONE", QDate(2026, 9, 1), 20.00, 12.00);
    struct Case {
        QDate today;
        QString employee;
        int timeType;
        QString hours;
        QString charge;   // the charge amount box after pricing
        QString message;  // what the pricing said, if anything
    };
    const QList<Case> cases = {
        {QDate(2026, 6, 30), "ANNA", 0, "1", "80.00", ""},
        {QDate(2026, 7, 1), "ANNA", 0, "1", "88.00", ""},
        {QDate(2026, 12, 31), "ANNA", 0, "1", "88.00", ""},
        {QDate(2026, 6, 30), "ANNA", 1, "1", "120.00", ""},
        {QDate(2026, 7, 1), "ANNA", 1, "1", "0.00", "Employee does not have an overtime rate entered!"},
        {QDate(2026, 7, 1), "ANNA", 2, "1", "0.00", "Employee does not have a double time rate entered."},
        {QDate(2026, 6, 30), "ANNA", 0, "-1.5", "-120.00", ""},
        {QDate(2026, 8, 31), "GONE", 0, "1", "0.00", "Employee has not started work!"},
    };
    connection->exec("UPDATE TIMCODE SET ACTIVE = 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.today.toString(Qt::ISODate) + " " + c.hours));
        sys::FixedClock clock(c.today);
        auto form = openJobInvoice();
        dialogs.clear();
        const int result = throughEditor([&form] { form->AddLineBtnClick(); },
                                         [&c](TCBJCInvoiceDetailsForm& editor) {
                                             typeStaff(editor, c.employee);
                                             editor.TimeTypeCombo->setCurrentIndex(c.timeType);
                                             editor.HoursEdit->setText(c.hours);
                                             EXPECT_EQ(editor.LabChargeEdit->text(), c.charge);
                                         });
        if (c.message.isEmpty()) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_DOUBLE_EQ(lineField(1, "LINEAMT").toDouble(), c.charge.toDouble());
        } else {
            EXPECT_NE(result, QDialog::Accepted);
            EXPECT_TRUE(dialogs.saw(c.message)) << qPrintable(dialogs.texts().join("|"));
        }
    }
}

} // namespace
} // namespace invoicing_tests
