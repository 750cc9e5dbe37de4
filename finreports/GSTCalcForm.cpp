// The GST return screen.
#include "finreports/GSTCalcForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "finreports/GstPrint.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportDialog.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"

namespace finreports {

namespace {

// Works out, shows, saves and prints the GST return of one company and period. Activation reads
// the company's settings, and the first one also proposes a period; the boxes are then filled, and
// worked_ remembers the period, the typed entries and the results behind them. Changing a date
// empties both the calculated boxes and worked_ until they are worked out again. Finalising, and
// printing a return that is not yet saved, check the screen's dates against worked_, so figures of
// other dates are not taken for this period's.
const QString kFinaliseQuestion = QStringLiteral("This will prevent any further changes to transactions.  Continue?");

// The red numbers mark boxes whose captions derive them from no other box. Boxes 7, 10, 14 and 15,
// for instance, are sums or differences of others and stay black.
QLabel* boxNumber(QWidget* parent, int box)
{
    auto* label = new QLabel(QString::number(box), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    const bool red = box == 5 || box == 6 || box == 9 || box == 11 || box == 13;
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QString boxText(sys::Money amount)
{
    return amount.text();
}

// The captions of the previews this screen opens: the return itself and the audit on each of the
// three bases. FormCloseQuery goes through this list, so a preview added to the screen must be
// added here too, or the screen could close while it is open.
const QStringList& previewCaptions()
{
    static const QStringList captions{GstReturnPreviewCaption, gstAuditPreviewCaption(kGstPayments),
                                      gstAuditPreviewCaption(kGstInvoice), gstAuditPreviewCaption(kGstHybrid)};
    return captions;
}

} // namespace

// Creates the controls and connects them, but reads nothing from the database; company, period and
// figures wait for FormActivate.
TGSTCalcForm::TGSTCalcForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("GSTCalcForm"))
{
    setActivation(ui::Activation::WindowReturn);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(710);
    setHelpFile(QStringLiteral("REZoda60.riz"));
    auto* outer = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("Calculate Goods and Services tax return"), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);
    CompanyLabel = new QLabel(this);
    GSTNoLabel = new QLabel(this);
    for (QLabel* l : {CompanyLabel, GSTNoLabel}) {
        l->setAlignment(Qt::AlignCenter);
        outer->addWidget(l);
    }

    auto* dates = new QGridLayout;
    DateTimePicker1 = ui::longDateEdit(this);
    DateTimePicker2 = ui::longDateEdit(this);
    DateTimePicker3 = ui::longDateEdit(this);
    dates->addWidget(new QLabel(QStringLiteral("Between : "), this), 0, 0);
    dates->addWidget(DateTimePicker1, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("and "), this), 0, 2);
    dates->addWidget(DateTimePicker2, 0, 3);
    dates->addWidget(new QLabel(QStringLiteral("Date payment due"), this), 1, 0, 1, 2, Qt::AlignRight);
    dates->addWidget(DateTimePicker3, 1, 3);
    outer->addLayout(dates);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    int row = 0;
    // Adds one line to the grid and stores the new box in the member passed by reference. The row
    // counter moves on with each call, so the order of the calls is the order on the screen.
    // Number 0 leaves the number cell empty, as for the manual adjustment. A caption label is
    // handed back where its text depends on the GST rate: Boxes 8 and 12 start blank and are
    // filled in by ReadControl.
    auto addBox = [&](ui::NumberBox*& box, const QString& caption, int number, QLabel** captionLabel = nullptr) {
        box = new ui::NumberBox(this);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(110);
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        if (captionLabel)
            *captionLabel = label;
        grid->addWidget(label, row, 0);
        if (number > 0)
            grid->addWidget(boxNumber(this, number), row, 1);
        grid->addWidget(box, row, 2);
        ++row;
    };
    addBox(TotSalesEdit, QStringLiteral("Total sales and income (includes GST and zero-rated supplies)"), 5);
    addBox(ZeroRatedEdit, QStringLiteral("Zero-rated supplies"), 6);
    addBox(SubTot1Edit, QStringLiteral("Subtotal (Box 5 minus Box 6)"), 7);
    addBox(SubTot2Edit, QString(), 8, &Label7);
    addBox(AdjustmentsEdit, QStringLiteral("Adjustments from calculation sheet (enter manually)"), 9);
    addBox(TotGSTCollEdit, QStringLiteral("Add boxes 8 and 9 - total GST collected"), 10);
    addBox(TotExpEdit, QStringLiteral("Total purchases and expenses"), 11);
    addBox(SubTot3Edit, QString(), 12, &Label24);
    addBox(CreditAdjEdit, QStringLiteral("Credit Adjustments from calculation sheet"), 13);
    addBox(ManAdjEdit, QStringLiteral("Manual adjustments (eg pre-paid tax) - added to Box 13"), 0);
    addBox(SubTot4Edit, QStringLiteral("Add boxes 12 and 13 - total GST credit"), 14);
    addBox(TotPaymentEdit, QStringLiteral("Difference between Box 10 and Box 14"), 15);
    outer->addLayout(grid);

    SavedLabel = new QLabel(this);
    SavedLabel->setAlignment(Qt::AlignCenter);
    outer->addWidget(SavedLabel);

    auto* buttons = new QHBoxLayout;
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    QPalette helpPalette = help->palette();
    helpPalette.setColor(QPalette::WindowText, Qt::red);
    help->setPalette(helpPalette);
    buttons->addWidget(help);
    buttons->addStretch(1);
    auto addButton = [&](QPushButton*& b, const QString& caption, const QString& hint, void (TGSTCalcForm::*click)()) {
        b = new QPushButton(caption, this);
        b->setToolTip(hint);
        // In a Qt dialog, Enter typed in a field can press an auto-default button. Switching that
        // off keeps Enter in a box from starting one of these actions.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        buttons->addWidget(b);
    };
    addButton(BitBtn5, QStringLiteral("Trans Audit"),
              QStringLiteral("List/print Journal entries between the selected dates.  Do this first."), &TGSTCalcForm::BitBtn5Click);
    addButton(BitBtn2, QStringLiteral("Finalise"),
              QStringLiteral("Update G.S.T. status in cash journal, creditors and debtors journals.  Do this second."),
              &TGSTCalcForm::BitBtn2Click);
    addButton(BitBtn4, QStringLiteral("Print Return"), QStringLiteral("Print the current return."), &TGSTCalcForm::BitBtn4Click);
    addButton(BitBtn1, QStringLiteral("Recalc"), QStringLiteral("Click this if you have changed the period dates"),
              &TGSTCalcForm::BitBtn1Click);
    addButton(BitBtn3, QStringLiteral("Exit"), QString(), &TGSTCalcForm::BitBtn3Click);
    outer->addLayout(buttons);
    setEscapeButton(BitBtn3);

    // The end follows the start, whether it is typed or picked; the due date stays. Boxes of
    // other dates are no figures of this period: they go until "Recalc".
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] {
        // Moving the end date sends that picker's own signal, which clears the boxes as well. The
        // direct call after this one is still needed, because a new start can leave the end where
        // it was and then no second signal comes.
        SetPeriodEnd();
        clearBoxes();
    });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { clearBoxes(); });
    resize(560, 620);
}

TGSTCalcForm::~TGSTCalcForm() = default;

// The settings are read again at every activation, so a changed basis or rate takes effect on
// return to the screen. A database error anywhere in the sequence is shown and ends it.
void TGSTCalcForm::FormActivate()
{
    try {
        if (!ReadControl())
            return;
        if (!setUp_) {
            // The first activation only: coming back from a preview keeps the user's period,
            // Box 9 and manual adjustment.
            setUp_ = true;
            // The two typed boxes are included here, unlike in clearBoxes, because CalcBoxes reads
            // them back as its input.
            for (ui::NumberBox* box : {TotSalesEdit, ZeroRatedEdit, SubTot1Edit, SubTot2Edit, AdjustmentsEdit, TotGSTCollEdit,
                                       TotExpEdit, SubTot3Edit, CreditAdjEdit, SubTot4Edit, TotPaymentEdit, ManAdjEdit})
                box->setMoney({});
            // The dates come first: setting them clears worked-out boxes, the calculation reads
            // them, and the due date is derived from the period's end.
            NextPeriod();
            CalcBoxes();
            DateTimePicker3->setDate(gstDueDate(DateTimePicker2->date()));
        } else {
            CalcBoxes();
        }
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Fills iGSTPeriod, sAcctbasis and dGSTPercent, on which the period, the calculation and terms()
// depend, so it has to run before any of them. It has no path that returns false; a failed read
// leaves by exception.
bool TGSTCalcForm::ReadControl()
{
    const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
    setWindowTitle(QStringLiteral("G.S.T. calculation for : ") + company.name);
    CompanyLabel->setText(company.name);
    GSTNoLabel->setText(company.gstNumber);
    iGSTPeriod = company.gstPeriod;
    sAcctbasis = company.gstBasis;
    // With GST switched off the rate reads 0: no GST is inside any amount.
    dGSTPercent = company.rate;
    Label7->setText(box8ScreenCaption(dGSTPercent.toDouble()));
    Label24->setText(box12ScreenCaption(dGSTPercent.toDouble()));
    return true;
}

// The basis, period setting and rate as ReadControl last read them, for saving a return and for
// finding or printing one.
GstTerms TGSTCalcForm::terms() const
{
    return {sAcctbasis, iGSTPeriod, dGSTPercent.toDouble()};
}

// Takes the start from the proposed period and derives the end from it again, so the end follows
// the same rule as after a typed start. Without a proposal a start already chosen is kept;
// otherwise it becomes the first of the current month, so on 17 August the period starts on 1
// August.
void TGSTCalcForm::NextPeriod()
{
    const std::optional<GstPeriod> next = nextGstPeriod(connection(), iCoyCode, iGSTPeriod);
    if (!next) {
        // A picker still at its minimum date counts as not yet set.
        if (!DateTimePicker1->date().isValid() || DateTimePicker1->date() == DateTimePicker1->minimumDate()) {
            const QDate today = sys::today();
            DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
        }
        SetPeriodEnd();
        return;
    }
    DateTimePicker1->setDate(next->start);
    // Called directly because the picker sends no change signal when it already shows this start.
    SetPeriodEnd();
}

void TGSTCalcForm::SetPeriodEnd()
{
    DateTimePicker2->setDate(gstPeriodEnd(DateTimePicker1->date(), iGSTPeriod));
}

GstPeriod TGSTCalcForm::period() const
{
    return {DateTimePicker1->date(), DateTimePicker2->date()};
}

// Both typed entries are checked before anything changes, so an unreadable one leaves the boxes
// and worked_ as they were. After that the boxes are shown and worked_ is recorded together, which
// lets Finalise notice anything typed later.
bool TGSTCalcForm::CalcBoxes()
{
    const std::optional<sys::Money> manual = ManAdjEdit->money();
    const std::optional<sys::Money> box9 = AdjustmentsEdit->money();
    if (!manual)
        return ui::refuse(QStringLiteral("The manual adjustment is not a number."));
    if (!box9)
        return ui::refuse(QStringLiteral("Box 9 is not a number."));
    // An empty manual adjustment counts as zero and is shown as such. Box 9 needs no such step,
    // because showBoxes writes it along with the calculated boxes.
    if (ManAdjEdit->text().trimmed().isEmpty())
        ManAdjEdit->setMoney({});
    const GstEntries entries{*box9, *manual};
    const GstBoxes boxes = calculateGstBoxes(connection(), iCoyCode, sAcctbasis, period(), entries);
    showBoxes(boxes);
    worked_ = GstWorkings{period(), entries, boxes};
    return true;
}

// Box 9 and the manual adjustment are left out on purpose: they are the user's own entries and
// serve the next calculation. With nothing worked out it returns at once, so the second of two
// date signals in a row does nothing.
void TGSTCalcForm::clearBoxes()
{
    if (!worked_)
        return;
    worked_.reset();
    for (ui::NumberBox* box : {TotSalesEdit, ZeroRatedEdit, SubTot1Edit, SubTot2Edit, TotGSTCollEdit, TotExpEdit,
                               SubTot3Edit, CreditAdjEdit, SubTot4Edit, TotPaymentEdit})
        box->clear();
}

void TGSTCalcForm::showBoxes(const GstBoxes& b)
{
    TotSalesEdit->setText(boxText(b.box5));
    ZeroRatedEdit->setText(boxText(b.box6));
    SubTot1Edit->setText(boxText(b.box7));
    SubTot2Edit->setText(boxText(b.box8));
    AdjustmentsEdit->setText(boxText(b.box9));
    TotGSTCollEdit->setText(boxText(b.box10));
    TotExpEdit->setText(boxText(b.box11));
    SubTot3Edit->setText(boxText(b.box12));
    CreditAdjEdit->setText(boxText(b.box13));
    SubTot4Edit->setText(boxText(b.box14));
    TotPaymentEdit->setText(boxText(b.box15));
}

// Reads the eleven boxes back in the order 5 to 15, writing each through its pointer into the
// result. The counter starts at 5 and moves with the loop, so a failure in the fourth entry is
// reported as Box 8 and gets the focus. Nothing is returned unless all eleven could be read, and
// an empty box is refused like an unreadable one.
std::optional<GstBoxes> TGSTCalcForm::shownBoxes()
{
    GstBoxes b;
    const std::pair<ui::NumberBox*, sys::Money*> boxes[] = {
        {TotSalesEdit, &b.box5},   {ZeroRatedEdit, &b.box6},  {SubTot1Edit, &b.box7},   {SubTot2Edit, &b.box8},
        {AdjustmentsEdit, &b.box9}, {TotGSTCollEdit, &b.box10}, {TotExpEdit, &b.box11},  {SubTot3Edit, &b.box12},
        {CreditAdjEdit, &b.box13}, {SubTot4Edit, &b.box14},   {TotPaymentEdit, &b.box15}};
    int number = 5;
    for (const auto& [box, amount] : boxes) {
        const std::optional<sys::Money> value = box->text().trimmed().isEmpty() ? std::nullopt : box->money();
        if (!value) {
            ui::refuse(QStringLiteral("Box %1 is not a number.").arg(number));
            box->setFocus();
            return std::nullopt;
        }
        *amount = *value;
        ++number;
    }
    return b;
}

void TGSTCalcForm::BitBtn1Click()
{
    try {
        CalcBoxes();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Asks and checks in a fixed order, leaving at the first no or refusal: period ended, user agrees,
// figures still current, all boxes readable. Only then is the return saved, so each early exit
// leaves the database untouched.
void TGSTCalcForm::BitBtn2Click()
{
    // The end date itself still counts as not ended: a period ending 31 May brings the extra
    // question on 31 May and no longer on 1 June. An invalid end date skips it.
    const GstPeriod p = period();
    // Rows can still be entered for a period that has not ended: once it is final they are refused.
    if (p.end.isValid() && p.end >= sys::today()
        && !ui::askYesNo(QStringLiteral("This period ends on %1 and has not ended yet: nothing dated in it can be "
                                        "entered once its return is final.  Finalise it all the same?")
                             .arg(QLocale().toString(p.end, QLocale::LongFormat))))
        return;
    if (!ui::askYesNo(kFinaliseQuestion))
        return;
    // The figures on the screen are this period's as last worked out, from the Box 9 and the
    // manual adjustment typed now: one typed since would be saved without Boxes 10 to 15 taking it.
    const std::optional<sys::Money> box9 = AdjustmentsEdit->money();
    const std::optional<sys::Money> manual = ManAdjEdit->money();
    // The typed entries are compared as optionals, so one that is no longer a number differs from
    // the recorded amount and is refused here as well.
    if (!worked_ || worked_->period != p || box9 != worked_->boxes.box9 || manual != worked_->entries.manualAdjustment) {
        ui::refuse(GstFiguresChangedText);
        return;
    }
    // Every box is read before anything is written.
    const std::optional<GstBoxes> boxes = shownBoxes();
    if (!boxes)
        return;
    try {
        // Receives both the recorded workings and the boxes as read from the screen. A refusal
        // brings its own message and is shown as it is; a database error is reported as a failed
        // save.
        finaliseGstReturn(connection(), iCoyCode, *worked_, *boxes, terms());
    } catch (const GstRefusal& refusal) {
        ui::refuse(refusal.message());
        return;
    } catch (const db::Error& e) {
        ui::showFailure(QStringLiteral("The G.S.T. return could not be saved; nothing was changed.\n") + e.message());
        return;
    }
    const QString saved = QStringLiteral("The G.S.T. return for %1 to %2 has been saved.")
                              .arg(QLocale().toString(p.start, QLocale::LongFormat), QLocale().toString(p.end, QLocale::LongFormat));
    SavedLabel->setText(saved);
    ui::showMessage(saved);
}

// Saved returns come first: if any are found for this period they are printed, whatever the boxes
// show. Otherwise a working return is put together from the screen, which needs figures worked out
// for exactly these dates.
void TGSTCalcForm::BitBtn4Click()
{
    if (report::Preview::refuseIfOpen(GstReturnPreviewCaption, report::ReportAlreadyRunningText))
        return;
    try {
        QList<SavedGstReturn> returns = savedGstReturnsStarting(connection(), iCoyCode, period(), terms());
        // A period that is not finalised prints the figures on the screen, marked as working figures.
        if (returns.isEmpty()) {
            if (!worked_ || worked_->period != period()) {
                ui::refuse(QStringLiteral("There are no figures for these dates: press \"Recalc\" first."));
                return;
            }
            const std::optional<GstBoxes> boxes = shownBoxes();
            if (!boxes)
                return;
            SavedGstReturn working;
            working.period = period();
            working.boxes = *boxes;
            // With 100.00 in Box 10 and 130.00 in Box 14 the difference is -30.00, which is a
            // refund. A difference of zero sets the flag too.
            working.refund = !boxes->box15.isPositive();
            working.terms = terms();
            working.finalised = false;
            returns.append(working);
        }
        // The due date goes to the printed pages only; finalising does not pass it on.
        report::Document doc = gstReturnPages(gstCompany(connection(), iCoyCode), returns, {false, DateTimePicker3->date()});
        report::Preview::show(std::move(doc), GstReturnPreviewCaption, {.zoom = report::PreviewOptions::Zoom::FitPage}, this);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Reads the entries for the dates now on the screen straight from the database and does not use
// worked_, so it can be run before or after a recalculation.
void TGSTCalcForm::BitBtn5Click()
{
    // The accounting basis decides the caption. A basis without an audit report gives an empty
    // one, and the button then does nothing.
    const QString caption = gstAuditPreviewCaption(sAcctbasis);
    if (caption.isEmpty())
        return;
    if (report::Preview::refuseIfOpen(caption, report::ReportAlreadyRunningText))
        return;
    try {
        const GstAudit audit = gstAudit(connection(), iCoyCode, sAcctbasis, period());
        report::Preview::show(gstAuditReport(audit, CompanyLabel->text(), period(), sys::today()), caption, {}, this);
    } catch (const db::Error& e) {
        ui::showFailure(QStringLiteral("Error occurred in ") + caption + QStringLiteral("\n") + e.message());
    }
}

void TGSTCalcForm::BitBtn3Click()
{
    close();
}

bool TGSTCalcForm::FormCloseQuery()
{
    // The screen's previews read its period: it stays while one is open.
    for (const QString& caption : previewCaptions()) {
        // Stops at the first open preview, so the user is told about one at a time.
        if (report::Preview::refuseIfOpen(caption, report::PreviewStillActiveText))
            return false;
    }
    return true;
}

void TGSTCalcForm::FormClose()
{
    closeConnection();
}

} // namespace finreports
