// What the cash-book screens share in their look: the help file their F1 topics come from, the
// striped rows of their pick lists, the colour of their tab pages and of their grid columns.
#pragma once

#include <initializer_list>
#include <optional>

#include <QColor>
#include <QPushButton>
#include <QString>

#include "cashbook/BankRecords.h"

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace ui {
class DataGrid;
class Form;
}

namespace cashbook {

inline const QString AccountingHelpFile = QStringLiteral("REZoda60.riz");
inline const QColor SkyBlue(166, 202, 240);
inline const QColor MoneyGreen(192, 220, 192);

// F1 on `form` opens topic `context` of the accounting forms' help.
void setAccountingHelp(ui::Form* form, int context);
// Odd records (counted from 1) on sky blue, even ones on the window colour: the list selects its
// record number as RECNO (recordNumberSql).
void stripeRows(ui::DataGrid* grid);
// "ROW_NUMBER() OVER (ORDER BY <order>) AS RECNO", the record number of a striped list.
QString recordNumberSql(const QString& order);
// The colour of the tab pages of the cash-book screens: the palette's title colour of an
// inactive window (its highlight as an inactive window shows it), lightened to a page's tint.
QColor tabPageColour();
// Paints `page` in that colour.
void paintTabPage(QWidget* page);
// Labels that show what a code stands for (a name, a description) take the room they are given:
// the longest description never widens the screen.
void fitLookupLabels(std::initializer_list<QLabel*> labels);

// A caption that Alt+its letter takes to `buddy`.
QLabel* captionFor(const QString& text, QWidget* buddy, QWidget* parent);
// A row of widgets side by side, closed by a stretch unless `stretch` is false.
QHBoxLayout* widgetRow(std::initializer_list<QWidget*> widgets, bool stretch = true);

// The "..." button beside a box that opens its pick list, with `hint` as its tip.
QToolButton* pickListButton(QWidget* parent, const QString& hint);
// The account a record navigator's step (first, prior, next, last) moves to from the account
// whose key is `currentLink` (from the first when none of them is); nullopt when there is none.
std::optional<BankAccount> steppedAccount(const QList<BankAccount>& accounts, const QString& currentLink, int step);

// A button of `form` that runs `handler`; it never becomes the default button, so Enter in a
// box does not press it.
template <class Form>
QPushButton* formButton(Form* form, const QString& text, void (Form::*handler)())
{
    auto* button = new QPushButton(text, form);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, form, [form, handler] { (form->*handler)(); });
    return button;
}

} // namespace cashbook
