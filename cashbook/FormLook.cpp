// The cash-book screens' shared look.
#include "cashbook/FormLook.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/RecordNavigator.h"

namespace cashbook {

// Helpers that give the cash-book screens one look and build their small widgets. Rows are striped
// by a record number that the list's own query must supply, tab pages are tinted through their
// palette, and steppedAccount turns a navigator step into an account. They share no state beyond
// the header's constants.
void setAccountingHelp(ui::Form* form, int context)
{
    form->setHelpFile(AccountingHelpFile);
    form->setHelpContext(context);
}

void stripeRows(ui::DataGrid* grid)
{
    grid->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        // A row without RECNO reads as 0, which is even, so it keeps the window colour instead of
        // failing.
        if (row.value(QStringLiteral("RECNO")).toInt() % 2 == 1)
            return SkyBlue;
        return std::nullopt;
    });
}

QString recordNumberSql(const QString& order)
{
    return QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1) AS RECNO").arg(order);
}

QColor tabPageColour()
{
    const QColor title = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor window = QApplication::palette().color(QPalette::Window);
    // A quarter of the title colour over the window colour: a tint that dark text reads on.
    return QColor((title.red() + 3 * window.red()) / 4, (title.green() + 3 * window.green()) / 4,
                  (title.blue() + 3 * window.blue()) / 4);
}

void paintTabPage(QWidget* page)
{
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, tabPageColour());
    page->setPalette(pal);
    // Without this a child widget does not paint its own background, and the new Window colour
    // would not show.
    page->setAutoFillBackground(true);
}

void fitLookupLabels(std::initializer_list<QLabel*> labels)
{
    for (QLabel* label : labels)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QLabel* captionFor(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QHBoxLayout* widgetRow(std::initializer_list<QWidget*> widgets, bool stretch)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    if (stretch)
        row->addStretch();
    return row;
}

QToolButton* pickListButton(QWidget* parent, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

std::optional<BankAccount> steppedAccount(const QList<BankAccount>& accounts, const QString& currentLink, int step)
{
    if (accounts.isEmpty())
        return std::nullopt;
    const int last = int(accounts.size()) - 1;
    int at = 0;
    // No match leaves `at` on 0, the first account; if two accounts share the key, the later one
    // wins because the loop runs on.
    for (int i = 0; i <= last; ++i)
        if (accounts[i].bankLink == currentLink)
            at = i;
    // First and last are told apart before the arithmetic; other steps are offsets held to the
    // list: of 3 accounts, step 1 from index 2 gives clamp(3, 0, 2) = 2, the same account.
    if (step == ui::RecordNavigator::FirstStep)
        at = 0;
    else if (step == ui::RecordNavigator::LastStep)
        at = last;
    else
        at = std::clamp(at + step, 0, last);
    return accounts[at];
}

} // namespace cashbook
