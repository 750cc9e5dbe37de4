// The touch tender screen: the tender's model drawn on large controls, its messages said, its
// poll timer run.
#include "pos/TSPayForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumericKeypad.h"
#include "pos/ConfirmForm.h"
#include "pos/EftposSettings.h"
#include "pos/ReceiptPrinter.h"

namespace pos {

namespace {

// `f` is a copy, so the form's own font stays as it is.
QFont sized(QFont f, int points, bool bold)
{
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

} // namespace

// Builds the controls and wires them up, but no tender exists yet: FormActivate makes it, and
// until then the handlers must cope with a null tender_. The controls are children of the form,
// which deletes them.
TTSPayForm::TTSPayForm(QWidget* parent)
    : DataForm(parent, QStringLiteral("TSPayForm"), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Tender"));
    // Customizing with only the title hint leaves the title bar without a close button. Closing by
    // other means still arrives at closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label3 = new QLabel(this);
    Label3->setFont(sized(font(), 18, true));
    Label1 = new QLabel(QStringLiteral("Cash payment :"), this);
    Label2 = new QLabel(QStringLiteral("Credit card payment :"), this);
    for (QLabel* l : {Label1, Label2})
        l->setFont(sized(font(), 14, true));
    Edit1 = new ui::NumberBox(this);
    Edit2 = new ui::NumberBox(this);
    for (ui::NumberBox* e : {Edit1, Edit2}) {
        e->setText(QStringLiteral("0.00"));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(sized(font(), 18, true));
        e->setMinimumHeight(44);
        // Lets eventFilter see the focus arrive, which is how the tender learns which box the
        // operator is in.
        e->installEventFilter(this);
    }
    // textEdited is emitted for typing only, not for setText, so the text that render() writes
    // does not come back here as an entry.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) { boxTyped(1, t); });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) { boxTyped(2, t); });
    Label4 = new QLabel(this);
    Label4->setWordWrap(true);
    Label4->setFont(sized(font(), 12, true));
    Label4->setStyleSheet(QStringLiteral("color: red"));
    edMessage = new QLineEdit(this);
    edMessage2 = new QLineEdit(this);
    for (QLineEdit* m : {edMessage, edMessage2}) {
        m->setReadOnly(true);
        // Neither Tab nor a tap can move the focus here from the amount boxes.
        m->setFocusPolicy(Qt::NoFocus);
        m->setFont(sized(font(), 14, true));
        m->setMinimumHeight(36);
        // Hidden until render() finds linesVisible set.
        m->hide();
    }

    auto button = [this](const QString& caption) {
        auto* b = new ui::TouchButton(caption, this);
        b->setMinimumSize(120, 52);
        return b;
    };
    EnterFirstBtn = button(QStringLiteral("Enter here first"));
    Button16 = button(QStringLiteral("Cash bal."));
    YesBtn = button(QStringLiteral("Yes"));
    NoBtn = button(QStringLiteral("No"));
    AcceptBtn = button(QStringLiteral("Accept"));
    ClearBtn = button(QStringLiteral("Clear"));
    CancelBtn = button(QStringLiteral("Cancel"));
    ToPinpadBtn = button(QStringLiteral("To pinpad"));
    ToManualBtn = button(QStringLiteral("To manual"));
    connect(EnterFirstBtn, &QPushButton::clicked, this, [this] { EnterFirstBtnClick(); });
    connect(Button16, &QPushButton::clicked, this, [this] { Button16Click(); });
    connect(YesBtn, &QPushButton::clicked, this, [this] { YesBtnClick(); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { NoBtnClick(); });
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ToPinpadBtn, &QPushButton::clicked, this, [this] { ToPinpadBtnClick(); });
    connect(ToManualBtn, &QPushButton::clicked, this, [this] { ToManualBtnClick(); });
    // "Accept F2" is what the terminal prompts tell the operator to press.
    setFunctionKeyButton(Qt::Key_F2, AcceptBtn);

    Keypad = new ui::NumericKeypad(ui::NumericKeypad::Keys::Tender, this);
    // Keypad keys go to the tender as names and not into the box as key events; the box changes
    // when render() shows the tender's new text.
    Keypad->setKeyPressed([this](const QString& key) { KeypadClick(key); });
    Keypad->setMinimumSize(250, 240);

    DPSTimer = new QTimer(this);
    // Only a starting value. The timer is not started here; render() starts it with the interval
    // the tender asks for.
    DPSTimer->setInterval(1000);
    connect(DPSTimer, &QTimer::timeout, this, [this] { DPSTimerTimer(); });

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(Edit1, 0, 1);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(Edit2, 1, 1);
    boxes->setColumnStretch(1, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label3);
    left->addLayout(boxes);
    left->addWidget(Label4);
    left->addWidget(edMessage);
    left->addWidget(edMessage2);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addWidget(Keypad, 2);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {EnterFirstBtn, Button16, YesBtn, NoBtn, ToManualBtn})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {AcceptBtn, ClearBtn, CancelBtn, ToPinpadBtn})
        row2->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(row1);
    layout->addLayout(row2);
    resize(820, 560);
}

TTSPayForm::~TTSPayForm() = default;

void TTSPayForm::FormActivate()
{
    // A form can be activated many times, for instance whenever a message box over it closes, and
    // a second Tender would lose the payment in progress.
    if (tender_)
        return;  // set up on the first activation only
    // The caller's fields are copied once, so they must be set before the form is first shown;
    // later changes do not reach the tender.
    Tender::Setup setup;
    setup.coyCode = iCoyCode;
    setup.total = dTotal;
    setup.isRefund = bIsRefund;
    setup.payType = sPayType;
    setup.refType = sRefType;
    setup.slipNo = dCurrSlipNo;
    setup.sale = saleKind;
    EftposSettings settings;
    try {
        // The order matters: if only the settings fail to load, tender_ already exists and is
        // opened with default settings. If the Tender itself cannot be made, tender_ stays null
        // and the next activation tries again.
        tender_ = std::make_unique<Tender>(connection(), setup);
        settings = tenderEftposSettings(connection(), iCoyCode);
    } catch (const db::Error& e) {
        // Without its settings the tender still takes cash.
        ui::showError(e.message());
    }
    if (!tender_)
        return;
    tender_->open(settings);
    render();
}

void TTSPayForm::FormClose()
{
    // The timer goes first so that no tick reaches a closed tender, and the connection last
    // because the tender was made with it.
    DPSTimer->stop();
    if (tender_)
        tender_->close();
    closeConnection();
}

// With a tender and no usable Cancel button this only beeps, so a payment cannot be abandoned at a
// moment when the tender has withdrawn Cancel.
void TTSPayForm::reject()
{
    // Escape is "Cancel", and does nothing while "Cancel" may not be pressed.
    if (!CancelBtn->isHidden() && CancelBtn->isEnabled())
        CancelBtnClick();
    else if (!tender_)
        Form::reject();
    else
        ui::beep();
}

void TTSPayForm::closeEvent(QCloseEvent* event)
{
    // The window's own close goes the way Cancel goes: what the tender took is kept or given
    // back, never dropped.
    if (closed_ || !tender_) {
        DataForm::closeEvent(event);
        return;
    }
    // The window stays open for now. It closes when the tender asks for it and render() calls
    // done(), with closed_ set by then so that a close event passes straight through.
    event->ignore();
    reject();
}

void TTSPayForm::keyPressEvent(QKeyEvent* event)
{
    // Only plain Escape is taken; with a modifier it goes to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        reject();
        return;
    }
    DataForm::keyPressEvent(event);
}

bool TTSPayForm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus set by render() passes here too, so the tender hears of it just as when the operator
    // taps a box. The event itself goes on to the box either way.
    if (event->type() == QEvent::FocusIn && tender_) {
        if (watched == Edit1)
            tender_->boxEntered(1);
        else if (watched == Edit2)
            tender_->boxEntered(2);
    }
    return DataForm::eventFilter(watched, event);
}

// Copies the tender's state to the controls, then shows its messages, asks its question, sets the
// timer and closes if asked, in that order. Handlers change the tender and call this, and do not
// touch the controls themselves. Messages run their own event loop, in which ticks and clicks can
// arrive; rendering_ makes a nested render() or tick do nothing.
void TTSPayForm::render()
{
    if (!tender_ || rendering_)
        return;
    rendering_ = true;
    TenderScreen& s = tender_->screen();
    auto box = [](QLabel* label, ui::NumberBox* edit, const BoxLook& look) {
        label->setText(look.caption);
        label->setVisible(look.visible);
        // setText drops the selection and moves the cursor to the end, so an unchanged text is not
        // written again while the operator is typing.
        if (edit->text() != look.text)
            edit->setText(look.text);
        edit->setVisible(look.visible);
        edit->setEnabled(look.enabled);
    };
    box(Label1, Edit1, s.box1);
    box(Label2, Edit2, s.box2);
    // Once a request is out, keypad entries are held off, so the amount on the screen cannot drift
    // from the one the terminal was given.
    Keypad->setEnabled(!tender_->requestSent());
    Label3->setText(s.dueText);
    Label4->setText(s.balanceText);
    edMessage->setText(s.line1);
    edMessage2->setText(s.line2);
    edMessage->setVisible(s.linesVisible);
    edMessage2->setVisible(s.linesVisible);
    const std::pair<TenderButton, QPushButton*> buttons[] = {
        {TenderButton::EnterFirst, EnterFirstBtn}, {TenderButton::Balance, Button16}, {TenderButton::Yes, YesBtn},
        {TenderButton::No, NoBtn},       {TenderButton::Accept, AcceptBtn},          {TenderButton::Clear, ClearBtn},
        {TenderButton::Cancel, CancelBtn}, {TenderButton::ToPinpad, ToPinpadBtn},    {TenderButton::ToManual, ToManualBtn}};
    for (const auto& [which, b] : buttons) {
        const ButtonLook& look = s.button(which);
        // An empty caption means "no change": the button keeps the text it last had, at first the
        // constructor's.
        if (!look.caption.isEmpty())
            b->setText(look.caption);
        b->setVisible(look.visible);
        b->setEnabled(look.enabled);
    }
    if (s.focusBox) {
        ui::NumberBox* focus = s.focusBox == 2 ? Edit2 : Edit1;
        focus->setFocus();
        focus->selectAll();
        // The request is good for one render. Left set, each tick would select the whole box again
        // and the next digit typed would replace the entry.
        s.focusBox = 0;
    }
    // The caller reads these from the form after it closes, so they are brought up to date before
    // anything below can call done().
    bAccept = tender_->bAccept;
    dAmtPaid = tender_->dAmtPaid;
    dEdit1 = tender_->dEdit1;
    dEdit2 = tender_->dEdit2;

    const QList<Notice> notices = tender_->takeNotices();
    if (!notices.isEmpty()) {
        // No tick while a message is up: its reply waits for the operator.
        DPSTimer->stop();
        for (const Notice& n : notices) {
            if (n.okCancel) {
                if (n.beep)
                    ui::beep();
                // The answer is not used; the operator only acknowledges the text.
                ui::confirm(n.text, ui::Buttons::OkCancel);
            } else if (n.beep) {
                ui::refuse(n.text);
            } else {
                ui::showMessage(n.text);
            }
        }
    }
    if (!s.refundQuestion.isEmpty() && !s.closeRequested) {
        // An approval the operator did not wait for: kept, unless the operator has it refunded.
        const QString question = s.refundQuestion;
        // Cleared before the question is put, so that the render() below does not ask it a second
        // time.
        s.refundQuestion.clear();
        DPSTimer->stop();
        ui::beep();
        tender_->RefundAnswered(ui::askYesNo(question));
        // The guard has to be released first, or the nested render() would return at once and the
        // effect of the answer would not be shown. That call also sets the timer and closes the
        // form if need be, hence the return after it.
        rendering_ = false;
        render();
        return;
    }
    if (s.timerOn) {
        // Starting a running QTimer begins its interval anew. With an interval of 2300 ms, an
        // operator pressing a key every two seconds would otherwise hold off the tick for as long
        // as the typing lasts.
        if (!DPSTimer->isActive() || DPSTimer->interval() != s.timerInterval)
            DPSTimer->start(s.timerInterval);
    } else {
        DPSTimer->stop();
    }
    rendering_ = false;
    // closed_ keeps done() from being called twice and lets closeEvent through. The dialog's
    // result follows bAccept as copied above.
    if (s.closeRequested && !closed_) {
        closed_ = true;
        done(bAccept ? QDialog::Accepted : QDialog::Rejected);
    }
}

// The tender may answer an entry with a different text, which render() then puts back in the box.
// `box` is 1 for Edit1 and 2 for Edit2.
void TTSPayForm::boxTyped(int box, const QString& text)
{
    if (!tender_)
        return;
    tender_->boxEdited(box, text);
    render();
}

void TTSPayForm::KeypadClick(const QString& key)
{
    if (!tender_)
        return;
    tender_->keypadPressed(key);
    render();
}

// Like the other button handlers, passes the click to the tender and then redraws, because a click
// may change captions, buttons, messages and the timer together. Without a tender it does nothing.
void TTSPayForm::EnterFirstBtnClick()
{
    if (tender_) {
        tender_->EnterFirstClick();
        render();
    }
}

void TTSPayForm::Button16Click()
{
    if (tender_) {
        tender_->BalanceToggleClick();
        render();
    }
}

void TTSPayForm::YesBtnClick()
{
    if (tender_) {
        tender_->YesClick();
        render();
    }
}

void TTSPayForm::NoBtnClick()
{
    if (tender_) {
        tender_->NoClick();
        render();
    }
}

// Reached by the F2 key as well as by the button.
void TTSPayForm::AcceptBtnClick()
{
    if (tender_) {
        tender_->AcceptClick();
        render();
    }
}

void TTSPayForm::ClearBtnClick()
{
    if (tender_) {
        tender_->ClearClick();
        render();
    }
}

void TTSPayForm::ToPinpadBtnClick()
{
    if (tender_) {
        tender_->ToPinpadClick();
        render();
    }
}

void TTSPayForm::CancelBtnClick()
{
    if (!tender_) {
        // The base class is called directly: this form's own reject() would find Cancel enabled
        // and come straight back here without end.
        Form::reject();
        return;
    }
    // True means the tender needs to know whether to refund before it can cancel. The form is not
    // closed here; the tender asks for that through closeRequested, which render() acts on.
    if (tender_->CancelClick()) {
        ui::beep();
        const bool yes = ui::askYesNo(RefundQuestionText);
        tender_->RefundAnswered(yes);
    }
    render();
}

void TTSPayForm::ToManualBtnClick()
{
    if (!tender_)
        return;
    if (tender_->ToManualClick()) {
        // Shows what the click changed before the question covers the screen.
        render();
        TConfirmForm confirm(this);
        confirm.Label1->setText(ManualQuestionText);
        confirm.SpeedButton1->setText(QStringLiteral("Ok"));
        confirm.SpeedButton2->setText(QStringLiteral("Cancel"));
        ui::showModal(confirm);
        // bOk is read after the modal form has closed, and a refusal is passed on as well, so the
        // tender hears an answer either way.
        tender_->ManualAnswered(confirm.bOk);
    }
    render();
}

void TTSPayForm::DPSTimerTimer()
{
    // A tick that falls during a render or one of its messages is dropped, not saved up; the next
    // timeout does the work.
    if (!tender_ || rendering_)
        return;
    tender_->tick();
    render();
}

int TTSPayForm::GetPrinterStatus(int index) const
{
    // The qualifier is needed: an unqualified name would find this member first, and it would call
    // itself.
    return pos::GetPrinterStatus(index);
}

void TTSPayForm::ShowPrinterStatus(int status)
{
    // An empty text means the status has nothing to report, and no box is shown. Otherwise the
    // operator's answer is ignored.
    const QString text = printerStatusMessage(status);
    if (!text.isEmpty())
        ui::confirm(text, ui::Buttons::OkCancel);
}

} // namespace pos
