// One code of a company's table: code box, name line, pick list and navigator.
#include "platform/ui/CodeChoice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/RecordNavigator.h"

namespace ui {

// Keeps one code in a text box that typing, the navigator and the pick list can change. The
// navigator and the list pass their code to show, which by default puts it into the box; the text
// change then runs changed, where the owner can look the row up with showFound. Each lookup or
// step queries the form's connection anew for the company number current at that moment. The
// signal handlers capture this object, so it must exist as long as the form's controls can signal.
CodeChoice::CodeChoice(DataForm& form, std::function<int()> company, CodeTable table, BoxKind kind,
                       const QString& tickText)
    : form_(form), company_(std::move(company)), table_(std::move(table))
{
    if (!tickText.isEmpty())
        SelectCheck = new QCheckBox(tickText, &form);
    CodeLabel = new QLabel(table_.caption, &form);
    CodeBox = kind == BoxKind::Capitals ? new ui::CodeBox(&form) : new QLineEdit(&form);
    fitToColumn(CodeBox, table_.table, table_.codeField);
    CodeLabel->setBuddy(CodeBox);
    ListButton = new QToolButton(&form);
    ListButton->setText(QStringLiteral("..."));
    ListButton->setToolTip(QStringLiteral("List/Select"));
    ListButton->setEnabled(bool(table_.pick));
    NameLabel = new QLabel(&form);
    NameLabel->setMinimumWidth(220);
    Navigator = new RecordNavigator(&form, RecordNavigator::Step([this](int s) {
                                        if (!readable())
                                            return;
                                        // From an empty box every step but the last lands on the first.
                                        const QString shown = code();
                                        const QString code = shown.isEmpty() && s != RecordNavigator::LastStep
                                                                 ? first()
                                                                 : step(shown, s);
                                        // At either end of the table the step finds no code, and
                                        // the box keeps the one it shows.
                                        if (!code.isEmpty())
                                            show(code);
                                    }));
    show = [this](const QString& code) { setCode(code); };
    // The callback is tested when the signal comes, so the owner may assign it after construction.
    QObject::connect(CodeBox, &QLineEdit::textChanged, &form, [this] {
        if (changed)
            changed();
    });
    QObject::connect(ListButton, &QToolButton::clicked, &form, [this] { chooseFromList(); });
    if (SelectCheck)
        QObject::connect(SelectCheck, &QCheckBox::toggled, &form, [this](bool on) {
            setVisible(on);
            if (ticked)
                ticked();
        });
}

QString CodeChoice::code() const
{
    return CodeBox->text().trimmed();
}

bool CodeChoice::selected() const
{
    return !SelectCheck || SelectCheck->isChecked();
}

void CodeChoice::setVisible(bool on)
{
    // The tick box is left out, so the user can always bring the hidden controls back.
    for (QWidget* w : std::initializer_list<QWidget*>{CodeLabel, CodeBox, ListButton, NameLabel, Navigator})
        w->setVisible(on);
}

bool CodeChoice::readable() const
{
    return form_.hasConnection();
}

QVariantMap CodeChoice::find(const QString& code) const
{
    QVariantMap row;
    if (code.trimmed().isEmpty())
        return row;
    db::Query q(form_.connection());
    // Table and field names cannot be bound as parameters, so they are put into the text from the
    // table's description; the company and the code are bound.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :sCoy AND %3 = :sCode")
                 .arg(table_.table, table_.companyField, table_.codeField));
    q.bind(QStringLiteral("sCoy"), QString::number(company_()));
    q.bind(QStringLiteral("sCode"), code.trimmed());
    q.open();
    // Only the first row is read. Its keys are put in capitals so that a lookup does not depend on
    // the case the database reports, which is why showFound capitalises the name field too.
    if (!q.eof())
        for (const QString& field : q.fieldNames())
            row.insert(field.toUpper(), q.value(field));
    return row;
}

QVariantMap CodeChoice::showFound(const QString& notFoundText)
{
    const QVariantMap row = find(CodeBox->text());
    NameLabel->setText(row.isEmpty() ? notFoundText : row.value(table_.nameField.toUpper()).toString().trimmed());
    return row;
}

// Next takes the smallest code above the given one, prior the largest below it, so that code need
// not exist: with A1, B2 and C3 in the table, B5 steps on to C3 and back to B2.
QString steppedCode(db::Connection& connection, const CodeTable& table, int coyCode, const QString& from, int step)
{
    QString sql;
    // Values are bound by position: the company first, then the starting code, which only next and
    // prior append.
    QVariantList values{QString::number(coyCode)};
    const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(table.table, table.companyField);
    switch (step) {
    case RecordNavigator::FirstStep:
        sql = QStringLiteral("SELECT MIN(%1)").arg(table.codeField) + where;
        break;
    case RecordNavigator::LastStep:
        sql = QStringLiteral("SELECT MAX(%1)").arg(table.codeField) + where;
        break;
    case RecordNavigator::NextStep:
        sql = QStringLiteral("SELECT MIN(%1)").arg(table.codeField) + where + QStringLiteral(" AND %1 > ?").arg(table.codeField);
        values << from;
        break;
    // Every value other than first, last and next is treated as a prior step.
    default:
        sql = QStringLiteral("SELECT MAX(%1)").arg(table.codeField) + where + QStringLiteral(" AND %1 < ?").arg(table.codeField);
        values << from;
        break;
    }
    const QVariant code = connection.scalar(sql, values);
    // MIN or MAX over no rows yields NULL, returned as an empty string to say there is no such
    // code.
    return code.isNull() ? QString() : code.toString().trimmed();
}

QString CodeChoice::step(const QString& from, int direction) const
{
    return steppedCode(form_.connection(), table_, company_(), from, direction);
}

QString CodeChoice::first() const
{
    return step({}, RecordNavigator::FirstStep);
}

QString CodeChoice::current() const
{
    // Without a connection an empty box gives an empty code instead of a query.
    const QString shown = code();
    if (!shown.isEmpty() || !readable())
        return shown;
    return first();
}

void CodeChoice::setCode(const QString& code)
{
    // QLineEdit signals textChanged only when the text differs, so changed is called by hand for
    // an equal code. The comparison is with the untrimmed text: "A1 " in the box is still replaced
    // by "A1".
    if (CodeBox->text() == code) {
        if (changed)
            changed();
    } else {
        CodeBox->setText(code);
    }
}

void CodeChoice::chooseFromList()
{
    if (!table_.pick)
        return;
    const QString code = table_.pick(&form_, company_());
    // An empty choice leaves the box as it was.
    if (!code.trimmed().isEmpty())
        show(code.trimmed());
}

void CodeChoice::addTo(QGridLayout* grid, int& row)
{
    // Starting at row 0, a choice with a tick box uses rows 0 to 2 and leaves row at 3; without
    // one it leaves row at 2.
    if (SelectCheck)
        grid->addWidget(SelectCheck, row++, 0, 1, 2);
    grid->addWidget(CodeLabel, row, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(CodeBox);
    line->addWidget(ListButton);
    line->addWidget(Navigator);
    line->addStretch();
    grid->addLayout(line, row++, 1);
    grid->addWidget(NameLabel, row++, 1);
    // No toggled signal has come yet for the initial state, so the controls are matched to the
    // tick box here.
    if (SelectCheck)
        setVisible(SelectCheck->isChecked());
}

} // namespace ui
