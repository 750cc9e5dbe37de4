// The financial reports menu.
#include "finreports/CBReportsForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashbook/BankStatementDiaForm.h"
#include "company/ActiveCoyForm.h"
#include "debtors/ClientAgedDebtorsForm.h"
#include "debtors/DebtReportDiaForm.h"
#include "debtors/PaymentsReportDiaForm.h"
#include "debtors/SelClientStatementDia.h"
#include "debtors/WriteOffDiaForm.h"
#include "finreports/ActualIncomeExpenseDiaForm.h"
#include "finreports/AgedCreditorsForm.h"
#include "finreports/AllJournalEntries.h"
#include "finreports/BalanceDiaForm.h"
#include "finreports/GSTRptForm.h"
#include "finreports/IncomeExpenseDiaForm.h"
#include "finreports/ProfitandLostForm.h"
#include "finreports/TaxAdjJournalEntries.h"
#include "finreports/TrialBalanceForm.h"
#include "ledger/BudgetsReportDialogForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/SuppRptDiaForm.h"

namespace finreports {

namespace {

// Shows a menu of touch buttons, most of which open one dialog for the company held in iCoyCode
// and wait until it closes. A single table gives the buttons their captions, places and click
// methods; the constructor turns it into widgets kept by number in buttons_, where the other
// methods look them up. Activation counts the companies and then names the current one, and the
// count decides whether the company can be changed. Choosing another company replaces iCoyCode, so
// dialogs opened afterwards work for that one.
const QColor SkyBlue(166, 202, 240);

// One entry of the button table. The number is the key in buttons_; row and column count from 1,
// while the layout grid counts from 0. The caption is read as Latin-1, so it must keep to those
// characters.
struct ButtonDef {
    int number;
    const char* caption;
    int row;     // 1 to 7
    int column;  // 1 to 4
    void (TCBReportsForm::*click)();
};

using F = TCBReportsForm;
// The numbers must be unique and run from 1 to 19 without a gap, because buttonCaptions looks up
// each of them and uses the result unchecked. Numbers 1 and 19 also get their own treatment by
// number elsewhere. Each place may hold one button, and columns 2 and 3 of rows 3 and 5 must stay
// free for the two text panels.
const ButtonDef kButtons[] = {
    {1, "Back", 1, 4, &F::AdvSmoothButton1Click},
    {2, "Transactions journal", 1, 1, &F::AdvSmoothButton2Click},
    {3, "Actuals vs budget", 2, 1, &F::AdvSmoothButton3Click},
    {4, "Budgets", 3, 1, &F::AdvSmoothButton4Click},
    {5, "Actuals to date", 4, 1, &F::AdvSmoothButton5Click},
    {6, "G.S.T. returns", 1, 2, &F::AdvSmoothButton6Click},
    {7, "Tax adjustments", 2, 2, &F::AdvSmoothButton7Click},
    {8, "Customer payments", 2, 4, &F::AdvSmoothButton8Click},
    {9, "Supplier invoices", 2, 3, &F::AdvSmoothButton9Click},
    {10, "Aged creditors", 1, 3, &F::AdvSmoothButton10Click},
    {11, "Customer balances", 3, 4, &F::AdvSmoothButton11Click},
    {12, "Bank statement", 5, 1, &F::AdvSmoothButton12Click},
    {13, "Profit and loss", 6, 1, &F::AdvSmoothButton13Click},
    {14, "Balance sheet", 7, 1, &F::AdvSmoothButton14Click},
    {15, "Invoice write offs", 4, 4, &F::AdvSmoothButton15Click},
    {16, "Selected statements", 5, 4, &F::AdvSmoothButton16Click},
    {17, "Aged  debtors", 6, 4, &F::AdvSmoothButton17Click},
    {18, "Trial balance", 7, 2, &F::AdvSmoothButton18Click},
    {19, "Change company", 7, 3, &F::AdvSmoothButton19Click},
};

// The sunken panel behind the buttons: a soft picture stretched over the whole panel.
class PicturePanel : public QFrame {
public:
    explicit PicturePanel(QWidget* parent) : QFrame(parent)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setLineWidth(2);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The gradient runs from corner to corner of the current rectangle, so it stretches with
        // the panel when the menu is resized.
        QLinearGradient sky(rect().topLeft(), rect().bottomRight());
        sky.setColorAt(0, QColor(214, 230, 244));
        sky.setColorAt(0.55, QColor(236, 242, 236));
        sky.setColorAt(1, QColor(200, 222, 200));
        painter.fillRect(contentsRect(), sky);
        // The painter has to end before the base class paints: QFrame opens its own painter on
        // this widget, and Qt allows one at a time. Drawing the frame last also keeps its sunken
        // edge on top.
        painter.end();
        QFrame::paintEvent(event);
    }
};

// A white panel of bold text in the middle of the menu.
QLabel* textPanel(QWidget* parent)
{
    auto* panel = new QLabel(parent);
    panel->setAlignment(Qt::AlignCenter);
    panel->setWordWrap(true);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    // A label does not fill its background by default, so without this the white set below would
    // not show and the picture would come through.
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(colours);
    QFont f = panel->font();
    f.setPointSize(13);
    f.setBold(true);
    panel->setFont(f);
    panel->setMinimumHeight(56);
    return panel;
}

} // namespace

// Builds the whole menu once, without reading the database. The company's name and the visibility
// of button 19 wait for FormActivate, because iCoyCode is set only after construction.
TCBReportsForm::TCBReportsForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("CBReportsForm"), ui::Placement::Position)
{
    setHelpContext(720);
    setWindowTitle(QStringLiteral("Reports : "));
    // No caption buttons: "Back" leaves the menu (Escape too).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setBackgroundColour(QColor(192, 192, 192));
    // The company is counted and named again when the menu comes back from another window; a
    // report dialog closing leaves it as it was.
    setActivation(ui::Activation::WindowReturn);

    auto* outer = new QVBoxLayout(this);
    auto* panel = new PicturePanel(this);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);

    for (const ButtonDef& def : kButtons) {
        auto* b = new ui::TouchButton(QString::fromLatin1(def.caption), panel);
        b->setMinimumSize(173, 63);
        const bool back = def.number == 1;
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 3px outset %2; padding: 2px 6px; }"
                                        "QPushButton:pressed { border-style: inset; }"
                                        "QPushButton:focus { border-color: %3; }")
                             .arg((back ? SkyBlue : ui::MoneyGreenColour).name(), back ? "#4169e1" : "#2e8b57",
                                  back ? "#00008b" : "#006400"));
        // The member pointer is copied into the handler, so this one connection statement serves
        // all the buttons and a new table entry needs no further wiring.
        connect(b, &QPushButton::clicked, this, [this, click = def.click] { (this->*click)(); });
        // The table's places become grid cells by taking one off: "Back" at row 1, column 4 goes
        // to cell 0, 3.
        grid->addWidget(b, def.row - 1, def.column - 1);
        buttons_.insert(def.number, b);
    }

    auto* help = new QLabel(QStringLiteral("F1 - Help"), panel);
    help->setAlignment(Qt::AlignCenter);
    help->setAutoFillBackground(true);
    QPalette red = help->palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, Qt::white);
    help->setPalette(red);
    QFont helpFont = help->font();
    helpFont.setBold(true);
    helpFont.setPointSize(10);
    help->setFont(helpFont);
    help->setContentsMargins(10, 2, 10, 2);
    TitlePanel = textPanel(panel);
    TitlePanel->setText(QStringLiteral("Financial reports"));
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(4);
    titleBlock->addWidget(help, 0, Qt::AlignHCenter);
    titleBlock->addWidget(TitlePanel);
    // Grid row 2, columns 1 and 2, is row 3, columns 2 and 3 of the button table, which has no
    // button there. The company panel takes row 5 in the same way.
    grid->addLayout(titleBlock, 2, 1, 1, 2);
    CompanyPanel = textPanel(panel);
    grid->addWidget(CompanyPanel, 4, 1, 1, 2);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);

    // Tab follows the screen: down each column, left to right.
    QList<QPushButton*> order;
    // The table is searched once per cell, and an empty cell adds nothing. Columns 1 to 3 hold 7,
    // 3 and 3 buttons, so "Back", at the top of column 4, comes fourteenth in the tab order
    // although it is number 1.
    for (int column = 1; column <= 4; ++column)
        for (int row = 1; row <= 7; ++row)
            for (const ButtonDef& def : kButtons)
                if (def.row == row && def.column == column)
                    order << buttons_.value(def.number);
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Room for the longest caption in the buttons' bold type.
    resize(850, 545);
}

// The caption must match exactly, including the two spaces in "Aged  debtors". The result is null
// when no button carries it.
QPushButton* TCBReportsForm::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Goes by number instead of walking the hash, whose order is arbitrary, so the captions come out
// from "Back" to "Change company".
QStringList TCBReportsForm::buttonCaptions() const
{
    QStringList captions;
    for (int number = 1; number <= 19; ++number)
        captions << buttons_.value(number)->text();
    return captions;
}

// The count has to be taken before nameCompany, which uses it to show or hide "Change company".
// When the count fails, the naming is skipped and the panels keep what they showed.
void TCBReportsForm::FormActivate()
{
    iNoCoys = 0;
    try {
        // An empty control table still counts as one company.
        iNoCoys = std::max(1, connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBCNTRL")).toInt());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
        return;
    }
    nameCompany();
}

void TCBReportsForm::nameCompany()
{
    // Stays empty when the lookup fails. The caption then ends after its prefix and the company
    // panel goes blank, so the name of a previous company is not left standing beside the new
    // code.
    QString name;
    try {
        QVariant found = connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode});
        // A company without a control record is named after the first company.
        if (!found.isValid())
            found = connection().scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL ORDER BY COYCODE LIMIT 1"));
        name = found.toString().trimmed();
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    TitlePanel->setText(QStringLiteral("Financial reports"));
    setWindowTitle(QStringLiteral("Reports : ") + name);
    CompanyPanel->setText(name);
    // With a count of 1 the button is hidden, with 2 it appears. Its grid cell stays reserved for
    // it either way.
    buttons_.value(19)->setVisible(iNoCoys >= 2);
}

void TCBReportsForm::FormClose()
{
    closeConnection();
}

// T needs a constructor that takes the parent widget and a public iCoyCode, which is set before
// the dialog is shown. The dialog lives on the stack and is destroyed on return, so it has to be
// shown modally.
template <class T>
void TCBReportsForm::open()
{
    T dialog(this);
    dialog.iCoyCode = iCoyCode;
    ui::showModal(dialog);
}

void TCBReportsForm::AdvSmoothButton1Click()
{
    close();
}

void TCBReportsForm::AdvSmoothButton2Click()
{
    open<TAllJournalEntries>();
}

// The dialog here and the one behind "Actuals to date" have nearly the same name:
// TIncomeExpenseDiaForm for this button, TActualIncomeExpenseDiaForm for the other. Exchanging
// them would still compile.
void TCBReportsForm::AdvSmoothButton3Click()
{
    open<TIncomeExpenseDiaForm>();
}

void TCBReportsForm::AdvSmoothButton4Click()
{
    open<ledger::TBudgetsReportDialogForm>();
}

void TCBReportsForm::AdvSmoothButton5Click()
{
    open<TActualIncomeExpenseDiaForm>();
}

void TCBReportsForm::AdvSmoothButton6Click()
{
    open<TGSTRptForm>();
}

void TCBReportsForm::AdvSmoothButton7Click()
{
    open<TTaxAdjJournalEntries>();
}

void TCBReportsForm::AdvSmoothButton8Click()
{
    open<debtors::TPaymentsReportDiaForm>();
}

void TCBReportsForm::AdvSmoothButton9Click()
{
    open<purchasing::TSuppRptDiaForm>();
}

void TCBReportsForm::AdvSmoothButton10Click()
{
    open<TAgedCreditorsForm>();
}

void TCBReportsForm::AdvSmoothButton11Click()
{
    open<debtors::TDebtReportDiaForm>();
}

void TCBReportsForm::AdvSmoothButton12Click()
{
    open<cashbook::TBankStatementDiaForm>();
}

void TCBReportsForm::AdvSmoothButton13Click()
{
    open<TProfitandLostForm>();
}

void TCBReportsForm::AdvSmoothButton14Click()
{
    open<TBalanceDiaForm>();
}

void TCBReportsForm::AdvSmoothButton15Click()
{
    open<debtors::TWriteOffDiaForm>();
}

void TCBReportsForm::AdvSmoothButton16Click()
{
    // Statements of customers chosen in the dialog: no customer is chosen beforehand.
    open<debtors::TSelClientStatementDia>();
}

void TCBReportsForm::AdvSmoothButton17Click()
{
    open<debtors::TClientAgedDebtorsForm>();
}

void TCBReportsForm::AdvSmoothButton18Click()
{
    open<TTrialBalanceForm>();
}

// Leaving the chooser without accepting keeps the current company. After a choice the name is
// refreshed here, because a dialog of the menu's own closing does not activate the menu again; the
// count from the last activation is used as it stands.
void TCBReportsForm::AdvSmoothButton19Click()
{
    company::TActiveCoyForm chooser(this);
    if (ui::showModal(chooser) != QDialog::Accepted)
        return;
    iCoyCode = chooser.iCoyCode;
    nameCompany();
}

void openFinancialReports(QWidget* parent, int coyCode)
{
    TCBReportsForm menu(parent);
    // Must be set before the menu is shown, since activation looks up the business name by this
    // code.
    menu.iCoyCode = coyCode;
    ui::showModal(menu);
}

} // namespace finreports
