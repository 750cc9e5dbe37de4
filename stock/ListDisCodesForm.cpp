// The line-filtered stock pick list.
#include "stock/ListDisCodesForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockLineForm.h"

namespace stock {

namespace {

// Lists stock items in a grid and narrows them by stock line, code or bar code, group,
// description, alternate code and a non-stock tick. A search box, tick or title click builds its
// conditions, with filters() supplying the shared ones, and hands them with a sort order to
// listItems(). FormActivate() must have loaded the line codes and descriptions, two parallel
// lists, before the line box and its navigator can work. activeLine_ holds the line last matched
// and counts only while "Display all items" is off. The column numbers must follow the order given
// to setColumns().
enum Column { CodeColumn, BarCodeColumn, SupplierColumn, GroupColumn, DescriptionColumn, PriceColumn, StockColumn,
              AltColumn };

QToolButton* navigatorButton(const QString& text, const QString& hint)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

} // namespace

TListDisCodesForm::TListDisCodesForm(QWidget* parent)
    : StockItemListForm(parent, QStringLiteral("ListDisCodesForm"),
                        QStringLiteral("Stock item has been discontinued. Select anyway?"))
{
    setWindowTitle(QStringLiteral("View stock items"));
    DBGrid1->setColumns({
        {QStringLiteral("MATCODE"), QStringLiteral("Stock code"), 100, 100},
        {QStringLiteral("BARCODE"), QStringLiteral("Bar code"), 100, 100},
        {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier"), 70},
        {QStringLiteral("STKGROUP"), QStringLiteral("Group"), 70},
        {QStringLiteral("MATDESC"), QStringLiteral("Description"), 220, 220},
        {QStringLiteral("MATPRICE"), QStringLiteral("Price "), 70, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("NOITEMS"), QStringLiteral("In stock"), 70, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("SRCHNAME"), QStringLiteral("Alternate code"), 110},
    });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });

    ActiveLineBox = new QGroupBox(QStringLiteral("  Active Line  "));
    LineCodeEdit = new QLineEdit;
    LineCodeEdit->setMaxLength(20);
    LineDescLabel = new QLabel;
    LinePickBtn = navigatorButton(QStringLiteral("..."), QStringLiteral("Choose a stock line"));
    // The navigator calls moveLine() with a step: -2 for the first line, 2 for the last, otherwise
    // an offset from the present one.
    LineNavigator = new ui::RecordNavigator(ActiveLineBox, ui::RecordNavigator::Step([this](int step) { moveLine(step); }));
    LineNavigator->setHints({QStringLiteral("First line"), QStringLiteral("Prior line"), QStringLiteral("Next line"),
                             QStringLiteral("Last line")});
    FirstLineBtn = LineNavigator->FirstButton;
    PriorLineBtn = LineNavigator->PriorButton;
    NextLineBtn = LineNavigator->NextButton;
    LastLineBtn = LineNavigator->LastButton;
    // textChanged also fires on setText(), and moveLine() and LinePickBtnClick() rely on that:
    // they only fill the box, and LineCodeEditChange() does the lookup and the listing.
    connect(LineCodeEdit, &QLineEdit::textChanged, this, [this] { LineCodeEditChange(); });
    connect(LinePickBtn, &QToolButton::clicked, this, [this] { LinePickBtnClick(); });
    auto* lineLayout = new QHBoxLayout(ActiveLineBox);
    lineLayout->addWidget(LineCodeEdit);
    lineLayout->addWidget(LinePickBtn);
    lineLayout->addWidget(LineDescLabel, 1);
    lineLayout->addWidget(LineNavigator);

    SearchCodeEdit = new QLineEdit;
    SearchCodeEdit->setMaxLength(25);
    SearchGroupEdit = new QLineEdit;
    SearchGroupEdit->setMaxLength(20);
    SearchDescEdit = new QLineEdit;
    AltCodeEdit = new QLineEdit;
    AltCodeEdit->setMaxLength(30);
    AllItemsCheck = new QCheckBox(QStringLiteral("Display all items"));
    NonStockCheck = new QCheckBox(QStringLiteral("Display non-stock items only"));
    connect(SearchCodeEdit, &QLineEdit::textChanged, this, [this] { SearchCodeEditChange(); });
    connect(SearchGroupEdit, &QLineEdit::textChanged, this, [this] { SearchGroupEditChange(); });
    connect(SearchDescEdit, &QLineEdit::textChanged, this, [this] { SearchDescEditChange(); });
    connect(AltCodeEdit, &QLineEdit::textChanged, this, [this] { AltCodeEditChange(); });
    // clicked, unlike toggled, is not sent by setChecked(), so FormActivate() can set the tick
    // without starting a listing.
    connect(AllItemsCheck, &QCheckBox::clicked, this, [this] { AllItemsCheckClick(); });
    connect(NonStockCheck, &QCheckBox::clicked, this, [this] { NonStockCheckClick(); });

    auto* searches = new QGridLayout;
    const auto addBox = [&](int row, int column, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption);
        label->setBuddy(box);
        searches->addWidget(label, row, column);
        searches->addWidget(box, row, column + 1);
    };
    addBox(0, 0, QStringLiteral("Search code :"), SearchCodeEdit);
    addBox(0, 2, QStringLiteral("Search Group :"), SearchGroupEdit);
    addBox(1, 0, QStringLiteral("Search description : "), SearchDescEdit);
    addBox(1, 2, QStringLiteral("Alternate code :"), AltCodeEdit);
    searches->addWidget(AllItemsCheck, 0, 4);
    searches->addWidget(NonStockCheck, 1, 4);
    searches->setColumnStretch(1, 1);
    searches->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImageButton);
    buttons->addWidget(PrintButton);
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(ExitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ActiveLineBox);
    layout->addLayout(searches);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 620);
}

void TListDisCodesForm::FormActivate()
{
    // Each activation starts from all items, with the line box hidden to match, as
    // AllItemsCheckClick() would leave it.
    AllItemsCheck->setChecked(true);
    ActiveLineBox->setVisible(false);
    if (!activateList())
        return;
    lineCodes_.clear();
    lineDescs_.clear();
    try {
        // The lines are held in memory from here on, so typing and stepping need no query to find
        // a line. After a database error the form goes on with the lines read up to then.
        db::Query lines(connection());
        lines.add(QStringLiteral("SELECT CNTRLCODE, STKDESC FROM STKLINE"));
        lines.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        lines.add(QStringLiteral("ORDER BY CNTRLCODE"));
        lines.bind(QStringLiteral("iCoyCode"), coyCode());
        for (lines.open(); !lines.eof(); lines.next()) {
            lineCodes_ << lines.asString(QStringLiteral("CNTRLCODE"));
            lineDescs_ << lines.asString(QStringLiteral("STKDESC"));
        }
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    lineIndex_ = lineCodes_.isEmpty() ? -1 : 0;
    {
        // Without the blocker, setText() would run LineCodeEditChange(), which could list the
        // items here and again at the end. activeLine_ and the description are therefore set by
        // hand below.
        const QSignalBlocker quiet(LineCodeEdit);
        LineCodeEdit->setText(lineIndex_ >= 0 ? lineCodes_.first() : QString());
    }
    activeLine_ = lineIndex_ >= 0 ? lineCodes_.first() : QString();
    LineDescLabel->setText(lineIndex_ >= 0 ? lineDescs_.first() : QString());
    sSortOrder = QStringLiteral("DESC");
    TitleRow->setBoldSection(-1);
    listByCode();
}

QList<StockItemListForm::Condition> TListDisCodesForm::filters(bool withLine, bool withSupplier) const
{
    // The line is matched only while "Display all items" is off. The group search passes withLine
    // as false to look beyond the active line, and the alternate code search passes withSupplier
    // as false to look beyond the supplier.
    QList<Condition> conditions;
    if (withLine && !AllItemsCheck->isChecked())
        conditions.append({QStringLiteral("AND STKLINE =:sLine"), QStringLiteral("sLine"), activeLine_});
    conditions += supplierAndNonStock(NonStockCheck->isChecked(), withSupplier);
    return conditions;
}

bool TListDisCodesForm::listBase()
{
    if (AllItemsCheck->isChecked())
        return listItems(filters(), orderBy(QStringLiteral("MATCODE")));
    return listItems(filters(), QStringLiteral("STKGROUP ASC"));
}

bool TListDisCodesForm::listByCode()
{
    return listItems(filters(), orderBy(QStringLiteral("MATCODE")));
}

void TListDisCodesForm::AllItemsCheckClick()
{
    ActiveLineBox->setVisible(!AllItemsCheck->isChecked());
    listBase();
}

void TListDisCodesForm::NonStockCheckClick()
{
    listBase();
}

void TListDisCodesForm::LineCodeEditChange()
{
    const QString code = LineCodeEdit->text().trimmed();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        return;
    }
    // The match is exact, so a half-typed code keeps the last matched line and its items in the
    // grid. With lines A1 and A10, typing A10 lists A1 on the way and then A10.
    const int index = int(lineCodes_.indexOf(code));
    if (index < 0) {
        LineDescLabel->setText(lineCodes_.isEmpty() ? kNoLinesEntered : kLineNotFound);
        return;
    }
    lineIndex_ = index;
    LineDescLabel->setText(lineDescs_.at(index));
    // Saves a query when the box returns to the line already listed, for instance after a blank
    // was added or the text was cleared and retyped.
    if (activeLine_ != code) {
        activeLine_ = code;
        listBase();
    }
}

void TListDisCodesForm::moveLine(int step)
{
    // An empty list must stop here: std::clamp needs an upper bound no smaller than the lower one,
    // and size - 1 would be -1.
    if (lineCodes_.isEmpty())
        return;
    int index = lineIndex_;
    if (step == -2)
        index = 0;
    else if (step == 2)
        index = int(lineCodes_.size()) - 1;
    else
        index = std::clamp(index + step, 0, int(lineCodes_.size()) - 1);
    // With 5 lines, a step of 1 from index 4 is clamped back to 4. If the box still shows that
    // code, setText() changes nothing, textChanged is not sent and nothing is listed again.
    lineIndex_ = index;
    LineCodeEdit->setText(lineCodes_.at(index));
}

void TListDisCodesForm::LinePickBtnClick()
{
    TStockLineForm lines(this);
    lines.iCoyCode = coyCode();
    lines.BitBtn2->setEnabled(true);
    if (ui::showModal(lines) == QDialog::Accepted && !lines.sCodeHolder.isEmpty())
        LineCodeEdit->setText(lines.sCodeHolder);
}

bool TListDisCodesForm::codeSearch(const QString& text)
{
    // The bar code is tried only when no stock code contains the text, so one list does not mix
    // the two kinds of match.
    for (const QString& field : {QStringLiteral("MATCODE"), QStringLiteral("BARCODE")}) {
        QList<Condition> conditions{contains(field, QStringLiteral("sMatCode"), text)};
        conditions += filters();
        if (listItems(conditions, orderBy(QStringLiteral("MATCODE"))))
            return true;
    }
    return false;
}

void TListDisCodesForm::SearchCodeEditChange()
{
    const QString typed = SearchCodeEdit->text();
    if (typed.trimmed().isEmpty()) {
        listByCode();
        return;
    }
    // The text without its outer blanks is tried first, and only if that finds nothing is it tried
    // as typed: "AB " looks for "AB" in both fields, then for "AB ".
    if (!codeSearch(typed.trimmed()) && typed != typed.trimmed())
        codeSearch(typed);
}

void TListDisCodesForm::SearchGroupEditChange()
{
    const QString text = SearchGroupEdit->text().trimmed();
    if (text.isEmpty()) {
        listBase();
        return;
    }
    QList<Condition> conditions{contains(QStringLiteral("STKGROUP"), QStringLiteral("sGroup"), text)};
    conditions += filters(false);
    listItems(conditions, QStringLiteral("MATCODE ASC"));
}

void TListDisCodesForm::SearchDescEditChange()
{
    const QString text = SearchDescEdit->text().trimmed();
    if (text.isEmpty()) {
        listBase();
        return;
    }
    QList<Condition> conditions{contains(QStringLiteral("MATDESC"), QStringLiteral("sMatDesc"), text)};
    conditions += filters();
    const bool anyRow = listItems(conditions, orderBy(QStringLiteral("MATCODE")));
    // With a line active, an empty result may be due to the line and not to the supplier, so the
    // warning is kept for the all-items list.
    if (AllItemsCheck->isChecked())
        warnWhenSupplierHasNoItems(anyRow);
}

void TListDisCodesForm::AltCodeEditChange()
{
    // Looked up in capitals, unlike the other searches. Emptying this box leaves the grid as it
    // is, whereas emptying one of the other search boxes lists again.
    const QString text = AltCodeEdit->text().trimmed().toUpper();
    if (text.isEmpty())
        return;
    QList<Condition> conditions{contains(QStringLiteral("SRCHNAME"), QStringLiteral("sSrchName"), text)};
    conditions += filters(true, false);
    listItems(conditions, orderBy(QStringLiteral("SRCHNAME")));
}

// Sorts by the clicked title and marks it bold. The listing uses only filters(), so a text still
// standing in a search box no longer narrows the grid.
void TListDisCodesForm::DBGrid1TitleClick(int column)
{
    QString field;
    switch (column) {
    case CodeColumn:
        field = QStringLiteral("MATCODE");
        break;
    case SupplierColumn:
        field = QStringLiteral("SUPPCODE");
        break;
    case DescriptionColumn:
        field = QStringLiteral("MATDESC");
        break;
    // Groups are sorted ascending on each click, and the sort direction kept for the other titles
    // is not flipped.
    case GroupColumn:
        TitleRow->setBoldSection(column);
        listItems(filters(), QStringLiteral("STKGROUP ASC"));
        return;
    // The bar code, price, stock and alternate code titles do not sort; they clear the bold mark
    // and leave the rows alone.
    default:
        TitleRow->setBoldSection(-1);
        return;
    }
    TitleRow->setBoldSection(column);
    flipSortOrder();
    listItems(filters(), orderBy(field));
}

} // namespace stock
