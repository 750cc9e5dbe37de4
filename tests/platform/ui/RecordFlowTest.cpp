// The record-form flow on a small job form of real widgets over a real data folder, with a second
// connection as another workstation: a refused check or a failed save keeps the record open as
// typed; Cancel shows the record as stored again; Delete asks, and No deletes nothing; a record
// whose state says no is refused without asking; a save reads the record again, so the screen
// shows what was stored (and what another desk changed), not what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordFlow.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"
#include "support/TestFolders.h"

namespace {

const QString kNeedName = QStringLiteral("A job needs a name.");
const QString kCodeUsed = QStringLiteral("That code is already used.");
const QString kSaveFailed = QStringLiteral("The job could not be saved.");
const QString kDone = QStringLiteral("Cannot delete this job. It is done.");
const QString kDeleteQuestion = QStringLiteral("Delete this job?");

// The job's routine: the only writer of JOBS. A name is stored without its outer blanks.
struct JobRoutine {
    // The saved job's id, or 0 when its code is used by another job.
    static qint64 save(db::Connection& c, qint64 id, const QString& code, const QString& name)
    {
        db::Transaction transaction(c);
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM JOBS WHERE CODE = ? AND ROW_ID <> ?"), {code, id}).toInt() > 0)
            return 0;
        const QVariantMap values{{"CODE", code}, {"NAME", name.trimmed()}};
        if (id == 0)
            id = c.insert(QStringLiteral("JOBS"), values);
        else
            c.update(QStringLiteral("JOBS"), values, QStringLiteral("ROW_ID = ?"), {id});
        transaction.commit();
        return id;
    }
    static void remove(db::Connection& c, qint64 id)
    {
        c.remove(QStringLiteral("JOBS"), QStringLiteral("ROW_ID = ?"), {id});
    }
};

// A record form as the forms build it on the flow: its buttons call the flow, its boxes are its own.
class JobForm : public ui::Form {
public:
    explicit JobForm(db::Connection& connection)
        : c(connection)
        , mode(this)
    {
        auto* layout = new QVBoxLayout(this);
        for (QPushButton** b : {&AddBtn, &EditBtn, &SaveBtn, &CancelBtn, &DeleteBtn}) {
            *b = new QPushButton(this);
            layout->addWidget(*b);
        }
        CodeEdit = new QLineEdit(this);
        NameEdit = new QLineEdit(this);
        PriceLabel = new QLabel(this);
        layout->addWidget(CodeEdit);
        layout->addWidget(NameEdit);
        layout->addWidget(PriceLabel);
        mode.setButtons({.add = AddBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn});
        mode.setEntryWidgets({CodeEdit, NameEdit});
        mode.setFocusTargets(nullptr, CodeEdit);
        flow = std::make_unique<ui::RecordFlow>(mode, ui::RecordFlow::Hooks{
            .startNew = [this] { CodeEdit->clear(); NameEdit->clear(); PriceLabel->clear(); },
            .mayEdit = [this] { return id != 0; },
            .check = [this] { return !NameEdit->text().trimmed().isEmpty() || ui::refuse(kNeedName); },
            .save = [this]() -> std::optional<QVariant> {
                try {
                    const qint64 saved = JobRoutine::save(c, mode.adding() ? 0 : id, CodeEdit->text(), NameEdit->text());
                    if (saved == 0) {
                        ui::refuse(kCodeUsed);
                        return std::nullopt;
                    }
                    return saved;
                } catch (const db::Error& e) {
                    ui::showWriteFailure(e, kSaveFailed);
                    return std::nullopt;
                }
            },
            .reread = [this](const QVariant& key, ui::RecordMode::State) { id = key.toLongLong(); },
            .show = [this] { show(); },
            .mayDelete = [this] {
                return id != 0 && (!c.scalar(QStringLiteral("SELECT DONE FROM JOBS WHERE ROW_ID = ?"), {id}).toBool() ||
                                   ui::refuse(kDone));
            },
            .deleteQuestion = kDeleteQuestion,
            .remove = [this] {
                JobRoutine::remove(c, id);
                id = c.scalar(QStringLiteral("SELECT MIN(ROW_ID) FROM JOBS")).toLongLong();
                return true;
            }});
        QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { flow->add(); });
        QObject::connect(EditBtn, &QPushButton::clicked, this, [this] { flow->edit(); });
        QObject::connect(SaveBtn, &QPushButton::clicked, this, [this] { flow->save(); });
        QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { flow->cancel(); });
        QObject::connect(DeleteBtn, &QPushButton::clicked, this, [this] { flow->remove(); });
    }

    // The job in view, as stored.
    void show(qint64 job)
    {
        id = job;
        show();
    }
    void show()
    {
        auto field = [this](const char* name) {
            return c.scalar(QStringLiteral("SELECT %1 FROM JOBS WHERE ROW_ID = ?").arg(QLatin1String(name)), {id});
        };
        CodeEdit->setText(field("CODE").toString().trimmed());
        NameEdit->setText(field("NAME").toString().trimmed());
        PriceLabel->setText(id == 0 ? QString() : QString::number(field("PRICE").toDouble(), 'f', 2));
    }

    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(this, &event);
    }

    db::Connection& c;
    ui::RecordMode mode;
    std::unique_ptr<ui::RecordFlow> flow;
    qint64 id = 0;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QLineEdit* CodeEdit = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLabel* PriceLabel = nullptr;
};

class RecordFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = folders.makeDataFolder();
        here = db::Connection::openFolder(folder);
        there = db::Connection::openFolder(folder);
        here->createTable(db::TableDef{.name = QStringLiteral("JOBS"), .fileName = QStringLiteral("Jobs.dbf"),
                                       .fields = {{"CODE", db::Text, 10},
                                                  {"NAME", db::Text, 40},
                                                  {"PRICE", db::Money},
                                                  {"DONE", db::Logical}}});
        hull = here->insert(QStringLiteral("JOBS"), {{"CODE", "J1"}, {"NAME", "Hull clean"}, {"PRICE", 10.50}, {"DONE", false}});
        mast = here->insert(QStringLiteral("JOBS"), {{"CODE", "J2"}, {"NAME", "Mast step"}, {"PRICE", 0.05}, {"DONE", true}});
        form = std::make_unique<JobForm>(*here);
        form->mode.setMode(ui::RecordMode::Browse);
        form->show(hull);
        form->QWidget::show();
        QApplication::setActiveWindow(form.get());
    }

    int jobs() { return here->scalar(QStringLiteral("SELECT COUNT(*) FROM JOBS")).toInt(); }
    QString stored(qint64 id, const char* field)
    {
        return here->scalar(QStringLiteral("SELECT %1 FROM JOBS WHERE ROW_ID = ?").arg(QLatin1String(field)), {id})
            .toString()
            .trimmed();
    }

    testing_support::TempFolders folders;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<db::Connection> here;
    std::unique_ptr<db::Connection> there;
    std::unique_ptr<JobForm> form;
    qint64 hull = 0;
    qint64 mast = 0;
};

// Refused by the form's check or by the routine, or failed in the database: said, and the
// record stays open with the boxes as typed, nothing written.
TEST_F(RecordFlowTest, ARefusedOrFailedSaveSaysWhyAndKeepsTheRecordOpenAsTyped)
{
    struct Case {
        const char* name;
        ui::RecordMode::State state;
        QString code, typed, said;
        bool dropTable = false;  // the other desk takes the table away: the write fails
    };
    const QList<Case> cases = {
        {"check, adding", ui::RecordMode::Add, "J3", "   ", kNeedName},
        {"check, editing", ui::RecordMode::Edit, "J1", "", kNeedName},
        {"routine, adding", ui::RecordMode::Add, "J2", "Keel bolts", kCodeUsed},
        {"routine, editing", ui::RecordMode::Edit, "J2", "Hull clean", kCodeUsed},
        {"database", ui::RecordMode::Add, "J3", "Keel bolts", kSaveFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->show(hull);
        dialogs.clear();
        form->press(c.state == ui::RecordMode::Add ? Qt::Key_F2 : Qt::Key_F3);
        ASSERT_EQ(form->mode.state(), c.state);
        form->CodeEdit->setText(c.code);
        form->NameEdit->setText(c.typed);
        if (c.dropTable)
            there->dropTable(QStringLiteral("JOBS"));
        form->press(Qt::Key_F4);
        EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", c.said}));
        EXPECT_EQ(form->mode.state(), c.state);
        EXPECT_EQ(form->CodeEdit->text(), c.code);
        EXPECT_EQ(form->NameEdit->text(), c.typed);
        EXPECT_TRUE(form->NameEdit->isEnabled());
        if (c.dropTable)
            break;
        EXPECT_EQ(jobs(), 2);
        EXPECT_EQ(stored(hull, "CODE"), QStringLiteral("J1"));
        EXPECT_EQ(stored(hull, "NAME"), QStringLiteral("Hull clean"));
        form->press(Qt::Key_F5);
        EXPECT_TRUE(form->mode.browsing());
    }
}

// Saved, the record is read again: the stored name (without its blanks) and the price the other
// desk changed meanwhile are shown, the form browses at the saved record.
TEST_F(RecordFlowTest, ASaveShowsTheRecordReadAgain)
{
    form->press(Qt::Key_F3);
    form->NameEdit->setText(QStringLiteral("  Hull polish  "));
    there->update(QStringLiteral("JOBS"), {{"PRICE", 12.25}}, QStringLiteral("ROW_ID = ?"), {hull});
    form->press(Qt::Key_F4);
    EXPECT_TRUE(form->mode.browsing());
    EXPECT_EQ(form->id, hull);
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("Hull polish"));
    EXPECT_EQ(form->PriceLabel->text(), QStringLiteral("12.25"));
    EXPECT_FALSE(form->NameEdit->isEnabled());
    EXPECT_TRUE(dialogs.log().isEmpty());

    form->press(Qt::Key_F2);
    EXPECT_EQ(form->NameEdit->text(), QString());  // a new record's boxes
    form->CodeEdit->setText(QStringLiteral("J3"));
    form->NameEdit->setText(QStringLiteral(" Keel bolts"));
    form->press(Qt::Key_F4);
    EXPECT_TRUE(form->mode.browsing());
    EXPECT_EQ(jobs(), 3);
    EXPECT_EQ(stored(form->id, "NAME"), QStringLiteral("Keel bolts"));
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("Keel bolts"));
    EXPECT_EQ(form->PriceLabel->text(), QStringLiteral("0.00"));
}

// Cancel leaves the typing and shows the record in view as stored, changed elsewhere or not.
TEST_F(RecordFlowTest, CancelShowsTheRecordAsStored)
{
    form->press(Qt::Key_F3);
    form->NameEdit->setText(QStringLiteral("Hull polish"));
    there->update(QStringLiteral("JOBS"), {{"NAME", "Hull scrub"}}, QStringLiteral("ROW_ID = ?"), {hull});
    form->press(Qt::Key_F5);
    EXPECT_TRUE(form->mode.browsing());
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("Hull scrub"));

    form->press(Qt::Key_F2);
    form->CodeEdit->setText(QStringLiteral("J3"));
    form->press(Qt::Key_F5);
    EXPECT_EQ(form->CodeEdit->text(), QStringLiteral("J1"));
    EXPECT_EQ(jobs(), 2);
    EXPECT_TRUE(dialogs.log().isEmpty());
}

// Delete asks; No (and a closed box) deletes nothing; a done job is refused without asking;
// Yes deletes through the routine and shows the job now in view.
TEST_F(RecordFlowTest, DeleteAsksAndRefusesWhatTheRecordsStateForbids)
{
    dialogs.answer(ui::Answer::No);
    form->press(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(jobs(), 2);
    EXPECT_EQ(form->CodeEdit->text(), QStringLiteral("J1"));
    EXPECT_TRUE(form->mode.browsing());

    dialogs.clear();
    dialogs.answer(ui::Answer::Cancel);
    form->press(Qt::Key_F6);
    EXPECT_EQ(jobs(), 2);

    dialogs.clear();
    form->show(mast);
    form->press(Qt::Key_F6);
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", kDone}));
    EXPECT_EQ(jobs(), 2);

    dialogs.clear();
    form->show(hull);
    dialogs.answer(ui::Answer::Yes);
    form->press(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(jobs(), 1);
    EXPECT_EQ(form->id, mast);
    EXPECT_EQ(form->CodeEdit->text(), QStringLiteral("J2"));
}

// While a record is open Add, Edit and Delete do nothing; while browsing Save and Cancel do nothing.
TEST_F(RecordFlowTest, EachStepActsOnlyInItsMode)
{
    form->flow->save();
    form->flow->cancel();
    EXPECT_TRUE(form->mode.browsing());
    form->flow->edit();
    form->NameEdit->setText(QStringLiteral("Hull polish"));
    form->flow->add();
    EXPECT_TRUE(form->mode.editing());
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("Hull polish"));
    EXPECT_FALSE(form->flow->remove());
    EXPECT_EQ(jobs(), 2);
    EXPECT_TRUE(dialogs.log().isEmpty());
}

} // namespace
