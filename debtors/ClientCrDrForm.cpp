// The credit and debit notes of one invoice, and the printed credit note.
#include "debtors/ClientCrDrForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "company/NoteEntryPanel.h"
#include "debtors/CustomerNotes.h"
#include "debtors/ReportRows.h"
#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"

namespace debtors {

namespace {

// Shared by the check hook, when typed values are refused, and by saveEntry, when the database or
// the save routine turns the note down.
const QString kSaveFailed = QStringLiteral("Save was not successful....try again!");
// This text and the next are handed to the entry panel as its pair of G.S.T. words.
const QString kGstCalculated = QStringLiteral("G.S.T. calculated.");
const QString kGstNotCalculated = QStringLiteral("G.S.T. not calculated.");

} // namespace

// ---- The printed credit note

report::Document TCreditNoteForm::build(db::Connection& connection) const
{
    // The note, invoice and customer queries bind the company as text, while the CBCNTRL query
    // binds the number itself.
    const QString coy = QString::number(iCoyCode);
    db::Query company(connection);
    company.setSql(QStringLiteral("SELECT * FROM CBCNTRL WHERE COYCODE =:iCoyCode"));
    company.bind(QStringLiteral("iCoyCode"), iCoyCode);
    company.open();
    const QVariantMap c = firstRowValues(company);

    // Filtering on CR keeps debit notes out of the lines, the totals and the reasons, so a debit
    // note does not change the revised value printed below.
    db::Query note(connection);
    note.add(QStringLiteral("SELECT * FROM CBNOTES"));
    note.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    note.add(QStringLiteral("AND INVCODLINE =:sInvoiceNo"));
    note.add(QStringLiteral("AND CRDR =:sCr"));
    note.add(QStringLiteral("AND CLICODE =:sCliCode"));
    note.bind(QStringLiteral("sCoyCode"), coy);
    note.bind(QStringLiteral("sInvoiceNo"), sInvNum);
    note.add(QStringLiteral("ORDER BY CRDR_DATE"));
    note.bind(QStringLiteral("sCr"), QStringLiteral("CR"));
    note.bind(QStringLiteral("sCliCode"), sCliCode);
    note.open();
    // Every credit note of the invoice, in the order they were given.
    struct Note {
        // Counted with its G.S.T. inside, as the printed caption says; the sum of these is what
        // comes off the invoice.
        sys::Money amount;
        // The G.S.T. part of the amount, totalled separately and not subtracted again from the
        // invoice.
        sys::Money gst;
        QString reason;
    };
    QList<Note> notes;
    sys::Money noteAmount;
    sys::Money noteGst;
    // One pass fills the list and both totals, so the printed lines and the sums come from the
    // same rows. With no rows the list stays empty and nothing is added to either total.
    for (; !note.eof(); note.next()) {
        notes.append({note.asMoney(QStringLiteral("CRDRAMOUNT")), note.asMoney(QStringLiteral("GSTAMT")),
                      note.asString(QStringLiteral("DESC")).trimmed()});
        noteAmount += notes.last().amount;
        noteGst += notes.last().gst;
    }
    note.close();

    db::Query invoice(connection);
    invoice.add(QStringLiteral("SELECT * FROM DEBTORS "));
    invoice.add(QStringLiteral("WHERE COYCODE =:sCoyCode"));
    invoice.add(QStringLiteral("AND CLICODE =:sCliCode"));
    invoice.add(QStringLiteral("AND INVOICENO =:iInvoiceNo"));
    invoice.bind(QStringLiteral("sCoyCode"), coy);
    invoice.bind(QStringLiteral("sCliCode"), sCliCode);
    // The invoice number is bound here as a number, but as text in the notes query. Text that is
    // not a whole number converts to 0.
    invoice.bind(QStringLiteral("iInvoiceNo"), sInvNum.toLongLong());
    invoice.open();
    const QVariantMap d = firstRowValues(invoice);
    // A column absent from the map gives an invalid QVariant, which converts to 0, so the amount
    // becomes nought and no error is raised.
    const auto amountOf = [](const QVariantMap& row, const char* field) {
        return sys::Money::fromDouble(row.value(QString::fromLatin1(field)).toDouble());
    };
    // The invoice amount less all its credit notes. An invoice of 500.00 with credit notes of
    // 50.00 and 30.00 leaves 420.00.
    const sys::Money dAmount = amountOf(d, "AMOUNT") - noteAmount;

    // Held by pointer because the report takes the query over and reads its rows while building.
    // The two tables are not joined to each other: each is narrowed by its own key, and the CLIWIP
    // key is the customer code, a dash and the company, such as ABC-1 for customer ABC in company
    // 1.
    auto customer = std::make_unique<db::Query>(connection);
    customer->add(QStringLiteral("SELECT * FROM CLIENTS C, CLIWIP L"));
    customer->add(QStringLiteral("WHERE C.COYCODE =:sCoyCode"));
    customer->add(QStringLiteral("AND C.CLICODE =:sCliCode"));
    customer->add(QStringLiteral("AND L.CLIENTCOY =:sClientCoy"));
    customer->bind(QStringLiteral("sCoyCode"), coy);
    customer->bind(QStringLiteral("sCliCode"), sCliCode);
    customer->bind(QStringLiteral("sClientCoy"), sCliCode + QLatin1Char('-') + coy);
    customer->open();

    report::Report r;
    // A4 is 210 mm wide, so side margins of 15 leave 180, the full width used by the title, rules
    // and reasons below.
    r.setPage(report::PageSize::A4, report::Orientation::Portrait, {15, 12, 15, 12});
    // After the move the local pointer is null; the rows can be reached from here on through the
    // report alone.
    r.setSource(std::move(customer));
    auto& title = r.title().setHeight(48);
    title.label(QStringLiteral("Credit Note"), 0, 0, 180, 9).size(16).bold().underline().center();
    double y = 11;
    // Five lines at 11, 16, 21, 26 and 31, ending at 36, just above the G.S.T. number at 38. The
    // position advances for a blank field too, so an unused address line leaves a gap.
    for (const char* field : {"BUSNAME", "COYDESC", "ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
        title.label(fieldText(c, field), 0, y, 180, 5).center();
        y += 5;
    }
    title.label(QStringLiteral("G.S.T. Number :") + QLatin1Char(' ') + fieldText(c, "GSTNUMBER"), 110, 38, 70, 5).right();
    title.line(0, 46, 180, 46);

    auto& detail = r.detail().setHeight(80);
    detail.field(QStringLiteral("FULLNAME"), 0, 0, 90, 5);
    // The line number is captured by value because the function is kept by the report and called
    // after this loop has ended; a reference would then be dangling. The three lines sit at 5, 10
    // and 15.
    for (int line = 0; line < 3; ++line)
        detail.text([line](const db::Row& row) { return layouts::customerAddress(row).value(line); }, 0, 5 + 5 * line,
                    90, 5);
    detail.label(QStringLiteral("Date printed :  ") + sys::today().toString(QStringLiteral("d MMMM yyyy")), 100, 0, 80, 5).right();
    detail.label(QStringLiteral("For invoice : ") + sInvNum, 100, 5, 80, 5).right();
    detail.label(QString(60, QLatin1Char('_')), 0, 22, 180, 5);
    // One line per credit note (none for an invoice with debit notes only), then the value the
    // invoice is left at by all of them.
    QList<std::pair<QString, sys::Money>> lines{{QStringLiteral("Invoice value  (including G.S.T.)"), amountOf(d, "AMOUNT")}};
    // Captions and values are gathered first and placed afterwards, so the number of credit notes
    // decides where everything beneath them goes.
    for (const Note& n : notes)
        lines.append({QStringLiteral("Credit note value (including G.S.T.)"), n.amount});
    // Without credit notes a single nought line keeps the layout whole, and the revised value then
    // equals the invoice value.
    if (notes.isEmpty())
        lines.append({QStringLiteral("Credit note value (including G.S.T.)"), sys::Money()});
    lines.append({QStringLiteral("Revised taxable value :"), dAmount});
    // The GST the credit notes give back, not what is left on the invoice.
    lines.append({QStringLiteral("Total G.S.T."), noteGst});
    // The lines start at 30 and step by 7. With two credit notes there are five of them, at 30,
    // 37, 44, 51 and 58, which leaves y at 65 for the reasons. Reusing y this way means the
    // reasons must be placed after this loop.
    y = 30;
    for (const auto& [caption, value] : lines) {
        detail.label(caption, 0, y, 100, 5);
        detail.label(report::formatNumber(value.toDouble(), QStringLiteral("0.00")), 110, y, 40, 5).right();
        y += 7;
    }
    // Same order as the credit note lines above, so the first reason belongs to the first value.
    QStringList reasons;
    for (const Note& n : notes)
        reasons << QStringLiteral("Reason : ") + n.reason;
    // Keeps the caption on the page when there is no credit note to give a reason.
    if (reasons.isEmpty())
        reasons << QStringLiteral("Reason : ");
    detail.label(reasons.join(QLatin1Char('\n')), 0, y, 180, 5).wrap();
    // The closing rule goes under the reasons however many lines they take.
    r.summary().setHeight(7).label(QString(60, QLatin1Char('_')), 0, 1, 180, 5);
    return r.build();
}

// ---- The notes screen

TClientCrDrForm::~TClientCrDrForm() = default;

// Builds in a fixed order: the entry panel, whose boxes the layout uses, then the navigator and
// buttons, then the mode, and last the flow, which refers to the mode. Moving a step up would make
// it use a pointer that is still null.
TClientCrDrForm::TClientCrDrForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientCrDrForm"))
{
    setHelpContext(680);
    setCloseWarning(QStringLiteral("Cannot exit, save or cancel first!"));
    entry_ = std::make_unique<company::NoteEntryPanel>(*this, this, company::NoteGstWords{kGstCalculated, kGstNotCalculated});
    // Copies the panel's box pointers into this form's own base part, so that DatePicker,
    // AmountEdit, TaxEdit and the rest can be used here by name. It has to follow the panel's
    // creation and come before the first use of a box.
    static_cast<company::NoteEntryBoxes&>(*this) = *entry_;
    entry_->onAmountTyped([this] { AmountEditChange(); });
    // The navigator keeps no position of its own here: it asks the panel for count and position
    // and moves through moveNote. That method also needs mode_, which is made further down, so a
    // move must not happen before the constructor has finished.
    auto* navigator = new ui::RecordNavigator(this, ui::RecordNavigator::Cursor{
        .count = [this] { return noteCount(); },
        .current = [this] { return entry_->current(); },
        .moveTo = [this](int index) { moveNote(index); }});
    FirstBtn = navigator->FirstButton;
    PriorBtn = navigator->PriorButton;
    NextBtn = navigator->NextButton;
    LastBtn = navigator->LastButton;
    auto button = [this](const QString& t, void (TClientCrDrForm::*handler)()) {
        auto* b = new QPushButton(t, this);
        // In a Qt dialog an auto-default button can be pressed by Enter while the user is typing
        // in a box; this turns that off for all six buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    NewBtn = button(QStringLiteral("New F2"), &TClientCrDrForm::NewBtnClick);
    EditBtn = button(QStringLiteral("Edit F3"), &TClientCrDrForm::EditBtnClick);
    SaveBtn = button(QStringLiteral("Save F4"), &TClientCrDrForm::SaveBtnClick);
    CancelBtn = button(QStringLiteral("Cancel F5"), &TClientCrDrForm::CancelBtnClick);
    DeleteBtn = button(QStringLiteral("Delete F6"), &TClientCrDrForm::DeleteBtnClick);
    PrintBtn = button(QStringLiteral("Print"), &TClientCrDrForm::PrintBtnClick);
    StatusPanel2 = new QLabel(this);

    auto* g = new QGridLayout;
    g->addWidget(entry_->Kind, 0, 0, 1, 2);
    entry_->place(*g, {{company::NoteBox::Date, 1, 0},
                       {company::NoteBox::Amount, 2, 0},
                       {company::NoteBox::Tax, 3, 0},
                       {company::NoteBox::Description, 4, 0}});
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(navigator);
    navRow->addWidget(GstLabel, 1);
    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    navRow->addWidget(help);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, PrintBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(navRow);
    layout->addLayout(buttons);
    layout->addWidget(StatusPanel2);

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .remove = DeleteBtn});
    // "Cancel F5" also leaves the screen while browsing; the F5 key only cancels an entry.
    mode_->setRule(CancelBtn, [](ui::RecordMode::State) { return true; });
    mode_->setBrowseWidgets({FirstBtn, PriorBtn, NextBtn, LastBtn});
    // Edit, Delete and Print act on the note in view.
    mode_->setRecordInView([this] { return entry_->current() >= 0; });
    mode_->addRecordWidget(PrintBtn);
    mode_->setEntryWidgets({CreditRadio, DebitRadio, DatePicker, AmountEdit, TaxEdit, DescEdit});
    mode_->setFocusTargets(NextBtn, DatePicker);
    buildFlow();
    resize(560, 330);
}

// Supplies the steps that differ for notes, while the flow object runs add, edit, save, cancel and
// delete. The button handlers just start the flow, so a rule about when a note may change belongs
// in these hooks. The flow holds a reference to *mode_, which is declared before flow_ and
// therefore destroyed after it.
void TClientCrDrForm::buildFlow()
{
    const QString counted = QStringLiteral("Cannot delete note...has been included in G.S.T. imputation!");
    flow_ = std::make_unique<ui::RecordFlow>(*mode_, ui::RecordFlow::Hooks{
        .startNew =
            [this] {
                entry_->clear();
                DatePicker->setFocus();
            },
        .mayEdit =
            [this] {
                // A negative position means no note is in view. This is tested first, because the
                // counted question makes sense for an existing note alone.
                if (entry_->current() < 0)
                    return ui::refuse(QStringLiteral("No credits/debits to edit."));
                if (entry_->counted())
                    return ui::refuse(QStringLiteral("Cannot edit. G.S.T. has been run."));
                return true;
            },
        .check =
            [this] {
                // saveEntry copies the typed values without looking at the fault, so bad input has
                // to be stopped here. Each refusal gives its particular reason first and then the
                // general save message; a fault not named by a case gets the greater-than-zero
                // text.
                switch (entry_->typed().fault) {
                case company::NoteFault::None:
                    return true;
                case company::NoteFault::NoAmount:
                    ui::showMessage(QStringLiteral("You must enter an amount!"));
                    return ui::refuse(kSaveFailed);
                case company::NoteFault::TaxNotNumber:
                    // A tax that is no number is never stored as nought.
                    ui::refuse(ui::NotANumberPartText);
                    return ui::refuse(kSaveFailed);
                default:
                    ui::refuse(QStringLiteral("The amount must be greater than zero!"));
                    return ui::refuse(kSaveFailed);
                }
            },
        .save = [this] { return saveEntry(); },
        .reread =
            [this](const QVariant& id, ui::RecordMode::State) {
                // The list must be read again before the search, since a new note is not in it yet
                // and a changed date can move an old one. If the first of two notes is re-dated
                // after the second, its position goes from 0 to 1. An id that is not found gives
                // -1.
                readNotes();
                moveNote(int(entry_->notes().indexOf(id.toLongLong())));
            },
        .show = [this] { showNote(); },
        .mayDelete = [this, counted] { return entry_->current() >= 0 && (!entry_->counted() || ui::refuse(counted)); },
        .deleteQuestion = QStringLiteral("Confirm deletion of this note."),
        .remove =
            [this, counted] {
                // mayDelete has already asked whether the note was counted, but deleteNote can
                // still answer Counted, so the same refusal is repeated here. Both that and a
                // database error end before the list is read again.
                try {
                    if (deleteNote(connection(), iCoyCode, entry_->notes().at(entry_->current())) == NoteDeletion::Counted)
                        return ui::refuse(counted);
                } catch (const db::Error& err) {
                    ui::showWriteFailure(err, QStringLiteral("The note could not be deleted.  Please try again."));
                    return false;
                }
                // Drops the deleted id from the panel's list, which later positions are looked up
                // in.
                readNotes();
                return true;
            },
    });
}

bool TClientCrDrForm::isEditing() const
{
    return mode_->changing();
}

// Loads the notes on the first activation; the flag makes later ones return at once, so coming
// back to the window does not reset the position or an entry in progress.
void TClientCrDrForm::FormActivate()
{
    if (bTablesOpen)
        return;
    bTablesOpen = true;
    StatusPanel2->setText(sys::today().toString(QStringLiteral("d MMMM yyyy")));
    readNotes();
    mode_->setMode(ui::RecordMode::Browse);
    moveNote(0);
}

void TClientCrDrForm::FormClose()
{
    closeConnection();
}

// Collects record ids in date order, not the notes themselves; a position in this list is what the
// navigator, the save and the delete work with. On a database error the message is shown and the
// panel still gets the ids read up to then, possibly none.
void TClientCrDrForm::readNotes()
{
    QList<qint64> ids;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CRDR_DATE FROM CBNOTES WHERE INVCODECOY = :sKey AND COYCODE = :sCoy "
                                "ORDER BY CRDR_DATE"));
        q.bind(QStringLiteral("sKey"), sInvCliCoy);
        q.bind(QStringLiteral("sCoy"), QString::number(iCoyCode));
        q.open();
        for (; !q.eof(); q.next())
            ids.append(q.recordId());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    entry_->setNotes(ids);
}

// The refresh must follow the move, because the mode's rules depend on whether a note is in view.
void TClientCrDrForm::moveNote(int index)
{
    entry_->moveTo(index);
    mode_->refresh();
}

// Moves the panel to the position it already has, going round moveNote so that the mode is not
// refreshed.
void TClientCrDrForm::showNote()
{
    entry_->moveTo(entry_->current());
}

// Works out the tax from the typed amount while a note is being added or edited and G.S.T. is
// enabled. Browsing also fills the amount box, and the mode test keeps that from replacing a
// stored tax. An amount that cannot be read, or is nought or negative, leaves the tax box as it
// stands; each valid change overwrites a tax typed earlier.
void TClientCrDrForm::AmountEditChange()
{
    if (!mode_->changing() || !bGSTEnabled)
        return;
    const std::optional<sys::Money> amount = entry_->typedAmount();
    if (!amount || !amount->isPositive())
        return;
    TaxEdit->setMoney(amount->gstContent(dGSTPercent));
}

void TClientCrDrForm::NewBtnClick()
{
    flow_->add();
}

void TClientCrDrForm::EditBtnClick()
{
    flow_->edit();
}

void TClientCrDrForm::SaveBtnClick()
{
    // The screen closes after a successful save; a refused or failed one leaves it open with the
    // entry.
    if (flow_->save())
        close();
}

// Gathers the form's keys and the typed values into one NoteEntry and posts it. The id returned is
// what the reread hook searches for; an empty result means the user has already been told why.
std::optional<QVariant> TClientCrDrForm::saveEntry()
{
    const company::TypedNote typed = entry_->typed();
    NoteEntry e;
    e.coyCode = iCoyCode;
    e.cliCode = sCliCode;
    e.invoiceNo = sInvoiceNo;
    e.credit = typed.credit;
    e.amount = typed.amount;
    e.tax = typed.tax;
    e.date = DatePicker->date();
    e.description = DescEdit->text();
    NotePosted posted;
    try {
        // An edited note is identified by its position in the id list, so the list and the
        // position must not change while an entry is open. A new note has no id until addNote
        // gives it one.
        posted = mode_->adding() ? addNote(connection(), e) : saveNote(connection(), entry_->notes().at(entry_->current()), e);
    } catch (const db::Error& err) {
        ui::showWriteFailure(err, kSaveFailed);
        return std::nullopt;
    }
    // Tested before the general failure so the user learns that the G.S.T. run, and not a fault in
    // the entry, blocked the change.
    if (posted.result == NoteSave::Counted) {
        ui::refuse(QStringLiteral("Cannot edit. G.S.T. has been run."));
        return std::nullopt;
    }
    if (posted.result != NoteSave::Saved) {
        ui::refuse(kSaveFailed);
        return std::nullopt;
    }
    return QVariant(posted.id);
}

void TClientCrDrForm::CancelBtnClick()
{
    // The button cancels an entry and leaves the screen.
    flow_->cancel();
    close();
}

void TClientCrDrForm::keyPressEvent(QKeyEvent* event)
{
    // F5 together with Ctrl, Shift or Alt is not taken here and goes to the base form, as does
    // every other key. Returning after the accept keeps the base from handling the plain F5 a
    // second time.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        // F5 cancels an entry and stays; the button also leaves the screen.
        flow_->cancel();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

void TClientCrDrForm::DeleteBtnClick()
{
    if (flow_->remove())
        close();
}

// The printed note is built from the database by company, invoice and customer, so it covers all
// credit notes of the invoice, not just the one in view, and leaves out anything typed but
// unsaved. Reading errors and report errors are separate types, and each is shown to the user.
void TClientCrDrForm::PrintBtnClick()
{
    TCreditNoteForm note;
    note.iCoyCode = iCoyCode;
    note.sInvNum = sInvoiceNo;
    note.sCliCode = sCliCode;
    try {
        report::print(note.build(connection()));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    } catch (const report::Error& e) {
        ui::showFailure(e.message());
    }
}

} // namespace debtors
