// Layout, look-ups, checks and save sequence shared by the labour and plant line editors.
#include "quotes/WorkLineEditor.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "jobs/JobListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace quotes {

namespace {

// Runs the entry form shared by the labour and plant line editors, leaving look-up, pricing and
// row writing to virtual functions. Each change to a code box repeats its look-up and updates
// bValidEntry or bValidJob, and updateButtons passes the two combined to the buttons. Changed
// units go to unitsChanged, but only once initialise has set bRunning. Saving repeats the checks,
// calls writeLine and empties the form for the next line. Because setting one box can make a
// handler change another, the order in which loading and clearing fill the boxes matters.
const QString kNotFound = QStringLiteral("Not found!");
const QString kEmptyAmount = QStringLiteral("00.00");

// Watches the units box for the moment it is entered.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> entered) : QObject(parent), entered_(std::move(entered)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            entered_();
        // The event is passed on after the callback, so the box still handles its own focus
        // change.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> entered_;
};

} // namespace

WorkLineEditor::WorkLineEditor(QWidget* parent, const QString& section, const QColor& colour, const Texts& texts,
                               const QString& codeTable, const QString& codeField)
    : EstimateLineEditor(parent, section, colour), texts_(texts)
{
    CodeEdit = new ui::CodeBox(this);
    ui::fitToColumn(CodeEdit, codeTable, codeField);
    CodePickBtn = new QToolButton(this);
    CodePickBtn->setText(QStringLiteral("..."));
    CodeNameLabel = new QLabel(this);
    ActivityEdit = new ui::CodeBox(this);
    ActivityEdit->setMaxLength(5);
    ActivityPickBtn = new QToolButton(this);
    ActivityPickBtn->setText(QStringLiteral("..."));
    ActivityLabel = new QLabel(this);
    DescrMemo = new QPlainTextEdit(this);
    // Tab moves on to the units box instead of putting a tab character into the description.
    DescrMemo->setTabChangesFocus(true);
    DescrMemo->setFixedHeight(70);
    UnitsEdit = new ui::NumberBox(this);
    CostEdit = new ui::NumberBox(this);
    ChargeEdit = new ui::NumberBox(this);
    for (ui::NumberBox* box : {UnitsEdit, CostEdit, ChargeEdit}) {
        box->setText(QStringLiteral("0.00"));
        box->setMaximumWidth(110);
        box->setAlignment(Qt::AlignRight);
    }
    CodeEdit->setMaximumWidth(170);
    ActivityEdit->setMaximumWidth(70);

    grid_ = new QGridLayout;
    grid_->addWidget(new QLabel(texts_.codeCaption, this), 0, 0);
    grid_->addWidget(CodeEdit, 0, 1);
    grid_->addWidget(CodePickBtn, 0, 2);
    grid_->addWidget(CodeNameLabel, 0, 3, 1, 3);
    grid_->addWidget(new QLabel(QStringLiteral("Activity Code"), this), 1, 0);
    grid_->addWidget(ActivityEdit, 1, 1);
    grid_->addWidget(ActivityPickBtn, 1, 2);
    grid_->addWidget(ActivityLabel, 1, 3, 1, 3);
    grid_->addWidget(new QLabel(QStringLiteral("Description"), this), 2, 0, Qt::AlignTop);
    grid_->addWidget(DescrMemo, 2, 1, 1, 5);
    grid_->addWidget(new QLabel(QStringLiteral("Units"), this), 3, 0);
    grid_->addWidget(UnitsEdit, 3, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Cost"), this), 4, 0);
    grid_->addWidget(CostEdit, 4, 1);
    grid_->addWidget(new QLabel(QStringLiteral("Charge"), this), 5, 0);
    grid_->addWidget(ChargeEdit, 5, 1);
    // Column 3 takes the spare width, so the look-up labels grow while the code boxes and pick
    // buttons keep their places.
    grid_->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addLayout(buttonRow());
    resize(560, 330);

    // Connected after the starting texts are set, so those texts reach no handler. CodeEditChange
    // calls the pure virtual lookUpCode, which must not be reached while this constructor is still
    // running.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(ActivityEdit, &QLineEdit::textChanged, this, [this] { ActivityEditChange(); });
    connect(UnitsEdit, &QLineEdit::textChanged, this, [this] { UnitsEditChange(); });
    connect(CodePickBtn, &QToolButton::clicked, this, [this] { CodePickBtnClick(); });
    connect(ActivityPickBtn, &QToolButton::clicked, this, [this] { ActivityPickBtnClick(); });
    UnitsEdit->installEventFilter(new FocusWatch(this, [this] { UnitsEditEnter(); }));
}

WorkLineEditor::~WorkLineEditor() = default;

void WorkLineEditor::initialise()
{
    updateButtons();
    // Set before the boxes are filled, because UnitsEditChange and UnitsEditEnter do nothing until
    // then. Loading and clearing therefore go through unitsChanged as typing does, and both set
    // cost and charge after the units for that reason.
    bRunning = true;
    if (bEditing)
        loadLine();
    else
        clearEntry();
}

void WorkLineEditor::updateButtons()
{
    setButtons(bValidEntry && bValidJob);
}

// Clearing a code box that holds text runs its change handler, which empties the label and drops
// the valid flag. A box that is already empty emits no textChanged, so its flag stays as it was.
void WorkLineEditor::clearEntry()
{
    CodeEdit->clear();
    ActivityEdit->clear();
    DescrMemo->clear();
    // Comes before the amounts are reset, so anything an override does to cost or charge is
    // replaced by the empty amount.
    clearOwn();
    for (ui::NumberBox* box : {UnitsEdit, CostEdit, ChargeEdit})
        box->setText(kEmptyAmount);
    if (CodeEdit->isEnabled())
        CodeEdit->setFocus();
}

// Runs at every keystroke: typing ABC looks up A, AB and ABC, and the label may say "Not found!"
// until the code is complete. Without a connection the entry counts as invalid and the label keeps
// its text.
void WorkLineEditor::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty()) {
        CodeNameLabel->clear();
        bValidEntry = false;
    } else if (!hasConnection()) {
        bValidEntry = false;
    } else if (const std::optional<QString> label = lookUpCode(code)) {
        bValidEntry = true;
        CodeNameLabel->setText(*label);
    } else {
        bValidEntry = false;
        CodeNameLabel->setText(kNotFound);
    }
    updateButtons();
}

void WorkLineEditor::ActivityEditChange()
{
    const QString code = ActivityEdit->text().trimmed();
    // Starts as invalid so that an empty box, a lost connection, an unknown code or an exception
    // from the query all leave it false. Only a row that is found sets it.
    bValidJob = false;
    if (code.isEmpty()) {
        ActivityLabel->clear();
    } else if (hasConnection()) {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT JOBDESC FROM JOBCODE WHERE COYCODE =:iCoyCode AND JOBCODE =:sJobCode"));
        q.bind(QStringLiteral("iCoyCode"), iCoyCode);
        q.bind(QStringLiteral("sJobCode"), code);
        q.open();
        if (q.eof()) {
            ActivityLabel->setText(kNotFound);
        } else {
            bValidJob = true;
            const QString desc = q.asString(QStringLiteral("JOBDESC"));
            ActivityLabel->setText(desc);
            // A found activity replaces whatever the description holds, so code that sets both
            // boxes must set the activity first.
            DescrMemo->setPlainText(desc);
        }
    }
    updateButtons();
}

void WorkLineEditor::pickCode(jobs::CodePickList& list, ui::CodeBox* box)
{
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(true);
    // Closing the list with Accepted is not enough; bSelected must be set as well. Setting the box
    // fires textChanged, so a newly picked code is looked up just like a typed one.
    if (ui::showModal(list) == QDialog::Accepted && list.bSelected)
        box->setText(list.CodeHolder);
}

void WorkLineEditor::ActivityPickBtnClick()
{
    jobs::TJobListForm list(this);
    pickCode(list, ActivityEdit);
}

void WorkLineEditor::loadLine()
{
    if (!hasConnection())
        return;
    db::Query q(connection());
    db::openRow(q, lineTable(), iLineId);
    if (q.eof())
        return;
    const sys::Money cost = q.asMoney(QStringLiteral("COSTAMT"));
    const sys::Money charge = q.asMoney(QStringLiteral("CHARAMT"));
    // The order matters from here on. Setting the activity overwrites the description with the
    // activity's own text, so the saved description has to follow it.
    CodeEdit->setText(q.asString(codeField()));
    ActivityEdit->setText(q.asString(QStringLiteral("JOBCODE")));
    DescrMemo->setPlainText(q.asString(QStringLiteral("DESCR")));
    UnitsEdit->setText(q.asQuantity(QStringLiteral("UNITS")).text(2));
    // Setting the units priced them again; the line keeps what it was saved with.
    CostEdit->setText(cost.text());
    ChargeEdit->setText(charge.text());
    // Comes after the saved cost and charge are restored, so an override that prices the line
    // again would replace them.
    loadOwn(q);
}

// Sends the user back to the first empty code box, the main code before the activity. Only
// emptiness counts here; an unknown code is left for SaveBtnClick to report.
void WorkLineEditor::UnitsEditEnter()
{
    if (!bRunning)
        return;
    if (CodeEdit->text().trimmed().isEmpty()) {
        ui::beep();
        CodeEdit->setFocus();
    } else if (ActivityEdit->text().trimmed().isEmpty()) {
        ui::beep();
        ActivityEdit->setFocus();
    }
}

void WorkLineEditor::UnitsEditChange()
{
    if (!bRunning)
        return;
    const QString text = UnitsEdit->text().trimmed();
    const std::optional<sys::Quantity> units = sys::parseQuantity(text);
    // A box holding only "-" or "." starts nothing.
    if (!text.isEmpty() && (!units || text == QLatin1String("-") || text == QLatin1String(".")))
        return;
    // An empty box gets this far and is reported with `empty` set, with zero units if the parse
    // gave nothing. Typing "2.5" reports 2.5 with `empty` false, while text that does not parse
    // has already returned.
    unitsChanged(units.value_or(sys::Quantity()), text.isEmpty());
}

void WorkLineEditor::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // Every check runs; the message of the last one that fails is shown.
    QString failure;
    const QString code = CodeEdit->text().trimmed();
    if (!code.isEmpty() && !bValidEntry)
        failure = texts_.invalidCode;
    // Later checks overwrite earlier messages: with both the code and the units empty, the user
    // sees missingUnits.
    if (code.isEmpty())
        failure = texts_.missingCode;
    const QString activity = ActivityEdit->text().trimmed();
    if (activity.isEmpty())
        failure = texts_.missingActivity;
    if (!activity.isEmpty() && !bValidJob)
        failure = texts_.invalidActivity;
    const QString unitsText = UnitsEdit->text().trimmed();
    // Text that does not parse counts as zero, so "abc", "0.00" and "-1" all give the notPositive
    // message.
    if (!unitsText.isEmpty() && sys::parseQuantity(unitsText).value_or(sys::Quantity()) <= sys::Quantity())
        failure = texts_.notPositive;
    if (unitsText.isEmpty())
        failure = texts_.missingUnits;
    if (!failure.isEmpty()) {
        ui::showWarning(failure);
        return;
    }

    try {
        bool unitsOk = false;
        bool costOk = false;
        bool chargeOk = false;
        UnitsEdit->number(&unitsOk);
        CostEdit->number(&costOk);
        ChargeEdit->number(&chargeOk);
        // Thrown as a db::Error so that a bad number takes the same path as a failed write:
        // saveFailureText words it and the entry is kept. Nothing has been written at this point.
        if (!unitsOk || !costOk || !chargeOk)
            throw db::Error(QStringLiteral("not a number"), db::ErrorKind::BadValue);
        writeLine(bEditing ? iLineId : 0);
    } catch (const db::Error& error) {
        // The entry stays on screen so that nothing typed is lost.
        ui::showError(saveFailureText(error));
        return;
    }
    // Reached only after a successful write. With bEditing off, the next save passes record id 0
    // and adds a line instead of overwriting the one just saved.
    bAdding = false;
    bEditing = false;
    updateButtons();
    clearEntry();
}

void WorkLineEditor::AnotherBtnClick()
{
    if (!AnotherBtn->isEnabled())
        return;
    bAdding = true;
    bEditing = false;
    // Reset by hand because clearEntry changes these flags only through textChanged, which a box
    // that is already empty does not emit.
    bValidEntry = false;
    bValidJob = false;
    updateButtons();
    clearEntry();
}

} // namespace quotes
