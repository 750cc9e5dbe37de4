// The stock item form and its extras prompt editor.
#include "stock/StockMainForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GetImageFile.h"
#include "platform/ui/ScreenRegistry.h"
#include "stock/ItemImageForm.h"
#include "stock/StockFormParts.h"
#include "stock/StockGroupListForm.h"
#include "stock/StockItemList.h"
#include "stock/StockLineForm.h"
#include "stock/StockLines.h"

namespace stock {

namespace {

// Runs the stock item screen for adding, editing or browsing one item, with the small dialog for
// its extras prompt. The constructor builds four tabs, and FormActivate fills them once, through
// setDefaults for a new item or loadItem for a stored one. Change handlers look up supplier, line
// and group names as codes are typed, while loading_ keeps the bar code and publisher handlers
// quiet during a fill. SaveBtnClick gathers the boxes through entries and hands them to
// saveStockItem. Pictures and the extras prompt are written at once, apart from Save.
const QString kSupplierNotFound = QStringLiteral("Supplier code not found.");
const QString kLineNotFoundHere = QStringLiteral("Could not find this stock line.");
const QString kGroupNotFoundHere = QStringLiteral("Could not find this stock group.");

// Prices, percentages and levels with two decimals and the workstation's decimal point.
QString money(double value)
{
    return sys::fixedText(value, 2);
}

// "In stock" and "On Order" in their shortest decimal form.
QString shortest(double value)
{
    // Fifteen significant digits hide binary rounding noise: a level held as 0.30000000000000004
    // shows as 0.3, and 12.50 shows as 12.5.
    return QString::number(value, 'g', 15);
}

QDateEdit* dateBox()
{
    auto* box = new QDateEdit;
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

QToolButton* pickButton(const QString& hint)
{
    auto* b = new QToolButton;
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    return b;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// The stored fields an edit writes from the form's boxes, named as the form names them. What
// the form adds to rather than replaces (the stock on hand) is not among them.
QList<db::ShownField> editedFields(bool bookFields)
{
    // The captions tell what a column holds here, which its name often does not: RETURNED is the
    // distributor price, NO_SOLD the discount warning, ITEMDATE and LAST_ORD the dates of a
    // special. Check this list before using one of these columns elsewhere.
    QList<db::ShownField> fields{
        {QStringLiteral("BUSCODE"), QStringLiteral("Business code")},
        {QStringLiteral("BARCODE"), QStringLiteral("Bar code")},
        {QStringLiteral("MATDESC"), QStringLiteral("Description")},
        {QStringLiteral("STKLINE"), QStringLiteral("Stock line")},
        {QStringLiteral("STKGROUP"), QStringLiteral("Stock group")},
        {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier")},
        {QStringLiteral("UNITS"), QStringLiteral("Units")},
        {QStringLiteral("SRCHNAME"), QStringLiteral("Alternate search code")},
        {QStringLiteral("MATCOST"), QStringLiteral("Trade")},
        {QStringLiteral("MATPRICE"), QStringLiteral("Retail")},
        {QStringLiteral("MATBUY"), QStringLiteral("Buy price")},
        {QStringLiteral("ITEMSTOCK"), QStringLiteral("On order")},
        {QStringLiteral("RETURNED"), QStringLiteral("Distributor price")},
        {QStringLiteral("MATNUM"), QStringLiteral("Percent decrease")},
        {QStringLiteral("ITEMLIFE"), QStringLiteral("Dollar decrease")},
        {QStringLiteral("DISCLIMIT"), QStringLiteral("Discount limit")},
        {QStringLiteral("ITEMWARN"), QStringLiteral("Minimum stock level")},
        {QStringLiteral("TOTAL_ORD"), QStringLiteral("Maximum order level")},
        {QStringLiteral("MATACTIVE"), QStringLiteral("Active (not discontinued)")},
        {QStringLiteral("NONSTOCK"), QStringLiteral("Non-stock item")},
        {QStringLiteral("HASITEMS"), QStringLiteral("Extras prompt")},
        {QStringLiteral("NOLOYALTY"), QStringLiteral("No loyalty points")},
        {QStringLiteral("AUTOLOAD"), QStringLiteral("Generate replenishment orders")},
        {QStringLiteral("WARNPER"), QStringLiteral("On special")},
        {QStringLiteral("NO_SOLD"), QStringLiteral("Warn on discount")},
        {QStringLiteral("TOTALSOLD"), QStringLiteral("Optional prices display")},
        {QStringLiteral("LINKCODE"), QStringLiteral("POS response")},
        {QStringLiteral("ITEMDATE"), QStringLiteral("Special starts")},
        {QStringLiteral("LAST_ORD"), QStringLiteral("Special ends")},
        {QStringLiteral("REPLACE"), QStringLiteral("Expires by")},
    };
    // loadItem passes the same condition that entries puts in bookFields, books or clothing. Keep
    // the two alike, so that the fields tracked here are the fields the form offers for saving.
    if (bookFields)
        fields << db::ShownField{QStringLiteral("AUTHOR"), QStringLiteral("Author")}
               << db::ShownField{QStringLiteral("EDITION"), QStringLiteral("Edition")}
               << db::ShownField{QStringLiteral("PUBLISHER"), QStringLiteral("Publisher")};
    return fields;
}

} // namespace

// Reads one publisher per line and skips blank lines. Names keep their surrounding blanks, which
// matters to the exact comparison in PublisherEditChange. A file that is missing or cannot be
// opened gives an empty list, not an error.
QStringList readPublishers(const QString& dataFolder)
{
    QFile file(QDir(dataFolder).filePath(kPublisherFile));
    QStringList publishers;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return publishers;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.trimmed().isEmpty())
            publishers << line;
    }
    return publishers;
}

// Replaces the whole file with the given list. QSaveFile writes to a temporary file and swaps it
// in on commit, so a write that fails part way leaves the old list in place. Failures are not
// reported to the caller.
void writePublishers(const QString& dataFolder, const QStringList& publishers)
{
    QSaveFile file(QDir(dataFolder).filePath(kPublisherFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString& publisher : publishers)
        out << publisher << '\n';
    // The text stream has a buffer of its own; it must be emptied into the file before commit, or
    // the last names could be missing.
    out.flush();
    file.commit();
}

TExtrasForm::TExtrasForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("ExtrasForm"))
{
    setWindowTitle(QStringLiteral("New extras prompt for : "));
    auto* box = new QGroupBox(QStringLiteral("  Prompt   "));
    TextEdit = new QLineEdit;
    TextEdit->setMaxLength(200);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(buddyLabel(QStringLiteral("Text to display :"), TextEdit));
    boxLayout->addWidget(TextEdit, 1);
    layOutEntryDialog(this, box, SaveBtn, CancelBtn);
    resize(520, 130);
}

TStockMainForm::TStockMainForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("StockMainForm"))
{
    setHelpContext(288);
    Pages = new QTabWidget;
    // The order of the tabs is relied on by number: FormActivate opens tab 0 and disables tab 3,
    // the picture, for a new item, and setEntryEnabled locks tabs 0 and 1. A tab put in between
    // would shift these.
    Pages->addTab(buildDetailsPage(), QStringLiteral("Stock item details"));
    Pages->addTab(buildSalesPage(), QStringLiteral("Item sales details"));
    Pages->addTab(buildRestockingPage(), QStringLiteral("Item restocking"));
    Pages->addTab(buildPicturePage(), QStringLiteral("Item picture"));

    CloseBtn = new QPushButton(QStringLiteral("Close"));
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    ClearFieldsBtn = new QPushButton(QStringLiteral("Clear fields"));
    // With autoDefault off, pressing Enter in an entry box does not set off one of these buttons.
    for (QPushButton* b : {CloseBtn, SaveBtn, CancelBtn, ClearFieldsBtn})
        b->setAutoDefault(false);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ClearFieldsBtn, &QPushButton::clicked, this, [this] { ClearFieldsBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClearFieldsBtn);
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(900, 600);
}

TStockMainForm::~TStockMainForm() = default;

// Creates the first tab in three steps: the boxes with their length limits, the signal
// connections, then the layout. The labels kept in members are those that other methods later hide
// or reword; the rest are made on the spot by buddyLabel.
QWidget* TStockMainForm::buildDetailsPage()
{
    auto* page = new QWidget;
    CodeEdit = new QLineEdit;
    ui::fitToColumn(CodeEdit, QStringLiteral("MATERIALS"), QStringLiteral("MATCODE"));
    BusCodeEdit = new QLineEdit;
    BusCodeEdit->setMaxLength(10);
    DescEdit = new QLineEdit;
    DescEdit->setMaxLength(245);
    DescLabel = buddyLabel(QStringLiteral("Description :"), DescEdit);
    SuppEdit = new QLineEdit;
    SuppEdit->setMaxLength(25);
    SuppNameLabel = new QLabel;
    SuppPickBtn = pickButton(QStringLiteral("Choose a supplier"));
    OnHandEdit = new ui::NumberBox;
    NewStockEdit = new ui::NumberBox;
    NewStockLabel = buddyLabel(QStringLiteral("New stock :"), NewStockEdit);
    OnOrderEdit = new ui::NumberBox;
    TradeEdit = new ui::NumberBox;
    RetailEdit = new ui::NumberBox;
    BuyEdit = new ui::NumberBox;
    DistEdit = new ui::NumberBox;
    UnitsEdit = new QLineEdit;
    UnitsEdit->setMaxLength(10);
    BarCodeEdit = new QLineEdit;
    BarCodeEdit->setMaxLength(25);
    CheckDigitBtn = new QPushButton(QStringLiteral("Barcode check digit"));
    CheckDigitBtn->setAutoDefault(false);
    CopyCodeBtn = pickButton(QStringLiteral("Make Code/PLU the same as the bar code"));
    CopyCodeBtn->setText(QStringLiteral("<"));
    LineEdit = new QLineEdit;
    LineEdit->setMaxLength(20);
    LineLabel = buddyLabel(QStringLiteral("Line :"), LineEdit);
    LineDescLabel = new QLabel;
    LinePickBtn = pickButton(QStringLiteral("Choose a stock line"));
    GroupEdit = new QLineEdit;
    GroupEdit->setMaxLength(20);
    GroupDescLabel = new QLabel;
    GroupPickBtn = pickButton(QStringLiteral("Choose a stock group"));
    AuthorEdit = new QLineEdit;
    AuthorEdit->setMaxLength(100);
    AuthorLabel = buddyLabel(QStringLiteral("Author :"), AuthorEdit);
    PublisherBox = new QComboBox;
    PublisherBox->setEditable(true);
    // NoInsert keeps Enter from adding half-typed names to the list. A new publisher joins it in
    // SaveBtnClick, once the item has been saved.
    PublisherBox->setInsertPolicy(QComboBox::NoInsert);
    PublisherBox->lineEdit()->setMaxLength(200);
    PublisherLabel = buddyLabel(QStringLiteral("Publisher :"), PublisherBox);
    PublisherPickBtn = pickButton(QStringLiteral("Take a supplier's name"));
    EditionEdit = new QLineEdit;
    EditionEdit->setMaxLength(10);
    EditionLabel = buddyLabel(QStringLiteral("Edition : "), EditionEdit);
    AltCodeEdit = new QLineEdit;
    AltCodeEdit->setMaxLength(30);
    AltPickBtn = pickButton(QStringLiteral("Take the alternate code of a listed item"));
    DiscontinuedCheck = new QCheckBox(QStringLiteral("Has been discontinued."));
    PackageCheck = new QCheckBox(QStringLiteral("Is a package"));
    NonStockCheck = new QCheckBox(QStringLiteral("Non-stock item"));
    NoPackagePriceCheck = new QCheckBox(QStringLiteral("Do not update package price"));
    CreatedLabel = new QLabel;

    // editingFinished comes when the user leaves the box or presses Enter, so the code is checked
    // once it is complete. The textChanged connections below fire on each keystroke and also on
    // setText, which is why filling the form from code runs those handlers too.
    connect(CodeEdit, &QLineEdit::editingFinished, this, [this] { CodeEditExit(); });
    connect(BarCodeEdit, &QLineEdit::textChanged, this, [this] { BarCodeEditChange(); });
    connect(CheckDigitBtn, &QPushButton::clicked, this, [this] { CheckDigitBtnClick(); });
    connect(CopyCodeBtn, &QToolButton::clicked, this, [this] { CopyCodeBtnClick(); });
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { SuppEditChange(); });
    connect(SuppPickBtn, &QToolButton::clicked, this, [this] { SuppPickBtnClick(); });
    connect(LineEdit, &QLineEdit::textChanged, this, [this] { LineEditChange(); });
    connect(LinePickBtn, &QToolButton::clicked, this, [this] { LinePickBtnClick(); });
    connect(GroupEdit, &QLineEdit::textChanged, this, [this] { GroupEditChange(); });
    connect(GroupPickBtn, &QToolButton::clicked, this, [this] { GroupPickBtnClick(); });
    connect(PublisherBox, &QComboBox::editTextChanged, this, [this] { PublisherEditChange(); });
    connect(PublisherPickBtn, &QToolButton::clicked, this, [this] { PublisherPickBtnClick(); });
    connect(AltPickBtn, &QToolButton::clicked, this, [this] { AltPickBtnClick(); });

    auto* grid = new QGridLayout(page);
    int row = 0;
    // Adds one captioned row to the grid and moves row on. The optional third widget goes in
    // column 2, and the fourth spans columns 3 to 5, leaving column 6 to the numbers.
    const auto line = [&](QWidget* label, QWidget* box, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        if (extra2)
            grid->addWidget(extra2, row, 3, 1, 3);
        ++row;
    };
    line(buddyLabel(QStringLiteral("Code/PLU :"), CodeEdit), CodeEdit);
    line(buddyLabel(QStringLiteral("Bar Code :"), BarCodeEdit), BarCodeEdit, CopyCodeBtn, CheckDigitBtn);
    line(buddyLabel(QStringLiteral("Supplier's stock code :"), BusCodeEdit), BusCodeEdit);
    grid->addWidget(DescLabel, row, 0);
    grid->addWidget(DescEdit, row, 1, 1, 5);
    ++row;
    line(buddyLabel(QStringLiteral("Supplier :"), SuppEdit), SuppEdit, SuppPickBtn, SuppNameLabel);
    line(LineLabel, LineEdit, LinePickBtn, LineDescLabel);
    line(buddyLabel(QStringLiteral("Group :"), GroupEdit), GroupEdit, GroupPickBtn, GroupDescLabel);
    line(AuthorLabel, AuthorEdit);
    line(PublisherLabel, PublisherBox, PublisherPickBtn);
    line(EditionLabel, EditionEdit);
    line(buddyLabel(QStringLiteral("Alternate search code :"), AltCodeEdit), AltCodeEdit, AltPickBtn);
    line(buddyLabel(QStringLiteral("Unit :"), UnitsEdit), UnitsEdit);

    // Quantities and prices in the right-hand columns.
    auto* numbers = new QGridLayout;
    int n = 0;
    // Takes a ready-made label where one is passed, as for the new stock box, whose label must be
    // hidden together with it; otherwise it makes one from the caption.
    const auto number = [&](const QString& caption, QWidget* box, QLabel* label = nullptr) {
        numbers->addWidget(label ? label : buddyLabel(caption, box), n, 0);
        numbers->addWidget(box, n, 1);
        ++n;
    };
    number(QStringLiteral("In stock :"), OnHandEdit);
    number(QString(), NewStockEdit, NewStockLabel);
    number(QStringLiteral("On Order :"), OnOrderEdit);
    number(QStringLiteral("Trade : "), TradeEdit);
    number(QStringLiteral("Retail :"), RetailEdit);
    number(QStringLiteral("Buy Price :"), BuyEdit);
    number(QStringLiteral("Distributor price :"), DistEdit);
    numbers->setRowStretch(n, 1);
    // The number block spans the rows laid out so far, so it must come after them. Twelve rows
    // have been added by now: the block covers rows 0 to 11, the tick boxes go in row 12, and row
    // 13 takes up the spare height.
    grid->addLayout(numbers, 0, 6, row, 1);

    auto* checks = new QHBoxLayout;
    for (QCheckBox* c : {DiscontinuedCheck, PackageCheck, NonStockCheck, NoPackagePriceCheck})
        checks->addWidget(c);
    checks->addStretch();
    checks->addWidget(CreatedLabel);
    grid->addLayout(checks, row, 0, 1, 7);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(row + 1, 1);
    return page;
}

QWidget* TStockMainForm::buildSalesPage()
{
    auto* page = new QWidget;
    ExtrasCheck = new QCheckBox(QStringLiteral("Extras prompt"));
    OnSpecialCheck = new QCheckBox(QStringLiteral("On special"));
    PercentEdit = new ui::NumberBox;
    PercentLabel = buddyLabel(QStringLiteral("Percent decrease:"), PercentEdit);
    DollarEdit = new ui::NumberBox;
    DollarLabel = buddyLabel(QStringLiteral("Dollar decrease :"), DollarEdit);
    SpecialStartEdit = dateBox();
    SpecialStartLabel = buddyLabel(QStringLiteral("Special starts"), SpecialStartEdit);
    SpecialEndEdit = dateBox();
    SpecialEndLabel = buddyLabel(QStringLiteral("Finishes :"), SpecialEndEdit);
    ExpiresEdit = dateBox();
    WarnDiscountCheck = new QCheckBox(QStringLiteral("Warn on discount."));
    DiscLimitEdit = new ui::NumberBox;
    DiscLimitLabel = buddyLabel(QStringLiteral("Discount limit (0 is none):"), DiscLimitEdit);
    OptionalPricesCheck = new QCheckBox(QStringLiteral("Turn on optional prices display"));
    NoLoyaltyCheck = new QCheckBox(QStringLiteral("Do not apply loyalty points to this item"));
    // clicked answers to the user only, not to setChecked. loadItem and setDefaults can therefore
    // set these boxes without resetting the special dates or opening the extras dialog, and code
    // that wants those effects has to call for them itself.
    connect(OnSpecialCheck, &QCheckBox::clicked, this, [this] { OnSpecialCheckClick(); });
    connect(ExtrasCheck, &QCheckBox::clicked, this, [this] { ExtrasCheckClick(); });

    auto* responses = new QGroupBox(QStringLiteral("  POS response"));
    auto* responseLayout = new QVBoxLayout(responses);
    PosResponse = new QButtonGroup(this);
    // The caption of a radio button is also its value: posResponse returns the text of the checked
    // one and setPosResponse looks for an equal text. Changing a caption changes what is handed to
    // the save.
    for (const QString& choice : posResponseChoices()) {
        auto* radio = new QRadioButton(choice);
        PosResponse->addButton(radio);
        responseLayout->addWidget(radio);
    }

    auto* grid = new QGridLayout(page);
    grid->addWidget(ExtrasCheck, 0, 0, 1, 2);
    grid->addWidget(OnSpecialCheck, 1, 0, 1, 2);
    grid->addWidget(PercentLabel, 2, 0);
    grid->addWidget(PercentEdit, 2, 1);
    grid->addWidget(DollarLabel, 3, 0);
    grid->addWidget(DollarEdit, 3, 1);
    grid->addWidget(SpecialStartLabel, 4, 0);
    grid->addWidget(SpecialStartEdit, 4, 1);
    grid->addWidget(SpecialEndLabel, 5, 0);
    grid->addWidget(SpecialEndEdit, 5, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Expires by :"), ExpiresEdit), 6, 0);
    grid->addWidget(ExpiresEdit, 6, 1);
    grid->addWidget(WarnDiscountCheck, 7, 0, 1, 2);
    grid->addWidget(DiscLimitLabel, 8, 0);
    grid->addWidget(DiscLimitEdit, 8, 1);
    grid->addWidget(responses, 0, 3, 6, 1);
    grid->addWidget(OptionalPricesCheck, 6, 3);
    grid->addWidget(NoLoyaltyCheck, 7, 3);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(9, 1);
    return page;
}

QWidget* TStockMainForm::buildRestockingPage()
{
    auto* page = new QWidget;
    MinLevelEdit = new ui::NumberBox;
    MaxLevelEdit = new ui::NumberBox;
    ReplenishCheck = new QCheckBox(QStringLiteral("Generate replenishment orders"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(buddyLabel(QStringLiteral("Minimum stock level :"), MinLevelEdit), 0, 0);
    grid->addWidget(MinLevelEdit, 0, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Maximum order level :"), MaxLevelEdit), 1, 0);
    grid->addWidget(MaxLevelEdit, 1, 1);
    grid->addWidget(ReplenishCheck, 2, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TStockMainForm::buildPicturePage()
{
    auto* page = new QWidget;
    Picture = new QLabel;
    Picture->setAlignment(Qt::AlignCenter);
    Picture->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Ignored makes the label take whatever space the tab has. Otherwise a loaded picture would
    // raise its size hint and push the form larger.
    Picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    LoadPictureBtn = new QPushButton(QStringLiteral("Load"));
    ClearPictureBtn = new QPushButton(QStringLiteral("Clear"));
    connect(LoadPictureBtn, &QPushButton::clicked, this, [this] { LoadPictureBtnClick(); });
    connect(ClearPictureBtn, &QPushButton::clicked, this, [this] { ClearPictureBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadPictureBtn);
    buttons->addWidget(ClearPictureBtn);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Picture, 1);
    layout->addLayout(buttons);
    return page;
}

// Gives the caller's connection, which the form borrows through context and does not own. Without
// one it throws db::Error, so lookups that call it inside their try block show their "not found"
// text instead of failing.
db::Connection& TStockMainForm::connection() const
{
    if (!context.connection)
        throw db::Error(QStringLiteral("The stock item form opens from the stock hub only."));
    return *context.connection;
}

QString TStockMainForm::posResponse() const
{
    QAbstractButton* checked = PosResponse->checkedButton();
    return checked ? checked->text() : QStringLiteral("Normal");
}

// The button group is exclusive, so checking one button releases the one before. A text that
// matches no button leaves the present choice as it is.
void TStockMainForm::setPosResponse(const QString& choice)
{
    for (QAbstractButton* b : PosResponse->buttons())
        if (b->text() == choice)
            b->setChecked(true);
}

void TStockMainForm::showSpecialBoxes(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{PercentLabel, PercentEdit, DollarLabel, DollarEdit,
                                                      SpecialStartLabel, SpecialStartEdit, SpecialEndLabel,
                                                      SpecialEndEdit})
        w->setVisible(on);
}

// Sets captions and visibility of the author, publisher and edition boxes. With clothing alone,
// the same three boxes serve as style, distributor and colour; books keep their own captions even
// when both flags are set. With neither flag they are hidden, though their text is still read by
// entries.
void TStockMainForm::applyBookLabels()
{
    const bool books = context.books;
    const bool clothing = context.clothing;
    if (clothing && !books) {
        AuthorLabel->setText(QStringLiteral("Style :"));
        PublisherLabel->setText(QStringLiteral("Distributor :"));
        EditionLabel->setText(QStringLiteral("Colour"));
    }
    const bool shown = books || clothing;
    for (QWidget* w : std::initializer_list<QWidget*>{AuthorLabel, AuthorEdit, PublisherLabel, PublisherBox,
                                                      PublisherPickBtn, EditionLabel, EditionEdit})
        w->setVisible(shown);
}

void TStockMainForm::FormActivate()
{
    // A satellite opens on its first activation only; later activations follow its own dialogs.
    if (opened_)
        return;
    // Set before anything else because the extras dialog opened further down can activate this
    // form again; a second pass would load the item over what the user has typed.
    opened_ = true;
    setBackgroundColour(ui::WheatColour);
    Pages->setCurrentIndex(0);
    package_.reset();
    NoPackagePriceCheck->setVisible(false);
    applyBookLabels();
    if (context.books) {
        const QStringList publishers = readPublishers(connection().path());
        PublisherBox->addItems(publishers);
        publisherRows_ = int(publishers.size());
    }

    // A new item has no stored row yet, and a picture is stored by item code, so the picture tab
    // is closed off. Everything below this branch deals with an existing item.
    if (bAppending) {
        CancelBtn->setVisible(false);
        setDefaults();
        Pages->setTabEnabled(3, false);
        Picture->setVisible(false);
        LoadPictureBtn->setVisible(false);
        ClearPictureBtn->setVisible(false);
        return;
    }

    std::optional<StockItem> item =
        context.connection ? readStockItem(*context.connection, context.coyCode, context.matCode) : std::nullopt;
    ClearFieldsBtn->setVisible(false);
    ClearFieldsBtn->setEnabled(false);
    // With no connection or no such item, the form stays open with its boxes as they were built.
    if (!item)
        return;
    // For browsing, the item is loaded first and then locked, which leaves Cancel as the one
    // button in the bottom row.
    if (bBrowsing) {
        CloseBtn->setVisible(false);
        SaveBtn->setVisible(false);
        if (context.books)
            DescLabel->setText(QStringLiteral("Title :"));
        loadItem(*item);
        setEntryEnabled(false);
        return;
    }
    // Editing.
    CancelBtn->setVisible(false);
    loadItem(*item);
    // Only access level 1 gets the new stock box. In stock itself is disabled for everyone while
    // editing, so stock is added through this box and not typed over.
    NewStockLabel->setVisible(iAccess == 1);
    NewStockEdit->setVisible(iAccess == 1);
    NewStockEdit->setText(QStringLiteral("00"));
    // The code identifies the row being edited, so it cannot be changed. CodeEditExit does nothing
    // while the box is disabled, and entries sends itemCode_ instead of the box.
    CodeEdit->setEnabled(false);
    OnHandEdit->setEnabled(false);
    PackageCheck->setEnabled(true);
    if (context.packageItemsShown) {
        // Has to follow loadItem, because it reads the retail price from the box; a box that holds
        // no amount counts as zero. The link found is kept in package_ for SaveBtnClick, and the
        // tick box to leave the package price alone appears only then.
        const PackageMembership member = packageOf(connection(), context.coyCode, item->matCode, RetailEdit->money().value_or(sys::Money()));
        if (member.found) {
            package_ = member.link;
            NoPackagePriceCheck->setVisible(true);
        }
    }
    DescEdit->setFocus();
    // An item with an extras prompt opens its prompt editor straight away. setChecked does not
    // emit clicked, so the editor is called directly.
    if (item->hasItems) {
        ExtrasCheck->setChecked(true);
        openExtrasEditor();
    }
}

// Used for books only. The box was filled from the publisher file by FormActivate, and
// SaveBtnClick may have put a new name on top, so writing all its entries back carries the new
// name into the file.
void TStockMainForm::FormClose()
{
    if (context.books) {
        QStringList publishers;
        for (int i = 0; i < PublisherBox->count(); ++i)
            publishers << PublisherBox->itemText(i);
        writePublishers(connection().path(), publishers);
    }
}

// Switches the entry widgets of the first two tabs. Disabling a widget also disables what is
// inside it, so direct children of the page are enough, and the inner parts of boxes such as the
// publisher list are left to their owners. Radio buttons sit one level deeper, in their group box,
// and are named separately.
void TStockMainForm::setEntryEnabled(bool enabled)
{
    for (int page = 0; page < 2; ++page)
        for (QWidget* w : Pages->widget(page)->findChildren<QWidget*>())
            if (w->parentWidget() == Pages->widget(page) || qobject_cast<QRadioButton*>(w))
                w->setEnabled(enabled);
}

// Empties the form for a new item; Clear fields runs it again later. Handlers for the bar code and
// publisher return early while loading_ is set, so clearing does not count as typing.
void TStockMainForm::setDefaults()
{
    loading_ = true;
    for (QLineEdit* box : {CodeEdit, BusCodeEdit, DescEdit, SuppEdit, UnitsEdit, BarCodeEdit, LineEdit, GroupEdit,
                           AuthorEdit, EditionEdit, AltCodeEdit, static_cast<QLineEdit*>(NewStockEdit)})
        box->clear();
    PublisherBox->setEditText(QString());
    // Nothing in stock yet, shown as a saved item with none in stock shows it.
    OnHandEdit->setText(shortest(0));
    for (QLineEdit* box : {static_cast<QLineEdit*>(TradeEdit), static_cast<QLineEdit*>(RetailEdit),
                           static_cast<QLineEdit*>(BuyEdit), static_cast<QLineEdit*>(OnOrderEdit),
                           static_cast<QLineEdit*>(DistEdit), static_cast<QLineEdit*>(PercentEdit),
                           static_cast<QLineEdit*>(DollarEdit), static_cast<QLineEdit*>(MinLevelEdit),
                           static_cast<QLineEdit*>(MaxLevelEdit), static_cast<QLineEdit*>(DiscLimitEdit)})
        box->setText(QStringLiteral("0.00"));
    for (QCheckBox* c : {DiscontinuedCheck, PackageCheck, NonStockCheck, ExtrasCheck, OnSpecialCheck,
                         WarnDiscountCheck, OptionalPricesCheck, NoLoyaltyCheck, ReplenishCheck, NoPackagePriceCheck})
        c->setChecked(false);
    PackageCheck->setEnabled(true);
    NewStockLabel->setVisible(false);
    NewStockEdit->setVisible(false);
    applyBookLabels();
    const QDate today = sys::today();
    ExpiresEdit->setDate(today);
    SpecialStartEdit->setDate(today);
    // A new item's special is preset to run from today for ten more days: opened on the 1st, it
    // reads 1st to 11th. These dates stay hidden until On special is ticked, which replaces them.
    SpecialEndEdit->setDate(today.addDays(10));
    showSpecialBoxes(false);
    setPosResponse(QStringLiteral("Do not print on order"));
    DiscLimitLabel->setVisible(false);
    DiscLimitEdit->setVisible(false);
    // Cleared after the boxes on purpose. loading_ does not stop the line and group handlers, and
    // emptying a filled box makes them write a "Could not find" text into these labels.
    SuppNameLabel->clear();
    LineDescLabel->clear();
    GroupDescLabel->clear();
    // Shown until the bar code first changes; from then on BarCodeEditChange shows it only for a
    // code of twelve characters.
    CheckDigitBtn->setVisible(true);
    loading_ = false;
    BarCodeEdit->setFocus();
}

// Fills the boxes from item, and reads the MATERIALS row once more for the columns taken straight
// from it, such as the author, the expiry date and the replenishment flag. That same row is given
// to shown_, which SaveBtnClick later uses to notice a change made elsewhere.
void TStockMainForm::loadItem(const StockItem& item)
{
    loading_ = true;
    itemCode_ = item.matCode;
    itemBarCode_ = item.barCode;
    itemDesc_ = item.desc;
    db::Query row(connection());
    row.add(QStringLiteral("SELECT * FROM MATERIALS"));
    row.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    row.add(QStringLiteral("AND MATCODE =:sMatCode"));
    row.bind(QStringLiteral("iCoyCode"), context.coyCode);
    row.bind(QStringLiteral("sMatCode"), item.matCode);
    row.open();
    const auto text = [&](const char* field) { return row.asString(QLatin1String(field)); };
    shown_ = ui::ShownRecord(QStringLiteral("stock item"), QStringLiteral("MATERIALS"),
                             editedFields(context.books || context.clothing));
    // Must run while the row is still as read, before the user can type. A row that has gone
    // meanwhile is passed on with record id 0.
    shown_.show(row, row.eof() ? 0 : row.recordId());

    CodeEdit->setText(item.matCode);
    BusCodeEdit->setText(item.busCode);
    DescEdit->setText(item.desc);
    SuppEdit->setText(item.suppCode);
    UnitsEdit->setText(item.units);
    BarCodeEdit->setText(item.barCode);
    LineEdit->setText(item.stkLine);
    GroupEdit->setText(item.stkGroup);
    AltCodeEdit->setText(item.srchName);
    AuthorEdit->setText(text("AUTHOR"));
    PublisherBox->setEditText(text("PUBLISHER"));
    EditionEdit->setText(text("EDITION"));
    TradeEdit->setText(item.trade.text());
    RetailEdit->setText(item.retail.text());
    BuyEdit->setText(money(item.buy));
    DistEdit->setText(item.distributor.text());
    PercentEdit->setText(money(item.specialPercent.toDouble()));
    DollarEdit->setText(money(item.specialDollars));
    DiscLimitEdit->setText(money(item.discountLimit));
    MinLevelEdit->setText(money(item.minimumLevel));
    MaxLevelEdit->setText(money(item.orderLevel));
    OnOrderEdit->setText(shortest(item.onOrder));
    OnHandEdit->setText(shortest(item.onHand));

    // The tick stands for the same stored value in the first two cases, but has another caption
    // when only layby is shown: "Has options set". With neither flag the box is hidden and
    // unticked.
    const bool packageShown = context.packageItemsShown;
    if (packageShown) {
        PackageCheck->setChecked(item.subGroup == kPackage);
    } else if (context.laybyShown) {
        PackageCheck->setChecked(item.subGroup == kPackage);
        LineLabel->setText(QStringLiteral("Line button:"));
        PackageCheck->setText(QStringLiteral("Has options set"));
    } else {
        PackageCheck->setVisible(false);
        PackageCheck->setEnabled(false);
        PackageCheck->setChecked(false);
    }

    const QDate today = sys::today();
    // The creation date shown comes from LAST_SOLD. With no valid date the label stays empty.
    const QDate created = row.asDate(QStringLiteral("LAST_SOLD"));
    CreatedLabel->setText(created.isValid() ? QStringLiteral("Created on: ") + created.toString(QStringLiteral("dd/MM/yyyy"))
                                            : QString());
    const QDate expires = row.asDate(QStringLiteral("REPLACE"));
    ExpiresEdit->setDate(expires.isValid() ? expires : today.addDays(-30));
    OnSpecialCheck->setChecked(item.specialOn);
    SpecialStartEdit->setDate(item.specialFirst.isValid() ? item.specialFirst : today);
    SpecialEndEdit->setDate(item.specialLast.isValid() ? item.specialLast : today.addDays(5));
    // The discount limit and the special's own boxes take turns on loading: an item on special
    // shows the latter, any other item the limit.
    DiscLimitLabel->setVisible(!item.specialOn);
    DiscLimitEdit->setVisible(!item.specialOn);
    DiscontinuedCheck->setChecked(!item.active);
    NonStockCheck->setChecked(item.nonStock);
    ExtrasCheck->setChecked(item.hasItems);
    WarnDiscountCheck->setChecked(item.warnOnDiscount);
    OptionalPricesCheck->setChecked(row.asDouble(QStringLiteral("TOTALSOLD")) == 1);
    NoLoyaltyCheck->setChecked(item.noLoyalty);
    ReplenishCheck->setChecked(row.asInt(QStringLiteral("AUTOLOAD")) == 1);
    setPosResponse(posResponseChoice(item.linkCode));
    showSpecialBoxes(item.specialOn);
    CheckDigitBtn->setVisible(true);
    loading_ = false;
    // Called directly because setText emits no signal when the text stays the same. An item
    // without a supplier, line or group would otherwise keep whatever its label said before.
    SuppEditChange();
    LineEditChange();
    GroupEditChange();
    if (!item.imageLoc.isEmpty())
        showPicture(item.imageLoc, true);
}

// The old picture is cleared first, so a file that cannot be read leaves an empty frame and not
// the picture before it. reportFailure decides whether the user is told about it.
void TStockMainForm::showPicture(const QString& path, bool reportFailure)
{
    Picture->clear();
    if (path.isEmpty())
        return;
    const QImage image = ui::readPicture(path);
    if (image.isNull()) {
        if (reportFailure)
            ui::showWarning(pictureNotFoundText(path));
        return;
    }
    // Fits the picture into 560 x 360 without distortion. An image of 1120 x 360 becomes 560 x
    // 180, and a small one of 280 x 180 is enlarged to the full 560 x 360.
    Picture->setPixmap(QPixmap::fromImage(image).scaled(QSize(560, 360), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Brings a typed code into its stored form when the box is left. For a new item, a code longer
// than 20 characters after trimming is refused first and the focus goes back to the box, with the
// text left for the user to shorten.
void TStockMainForm::CodeEditExit()
{
    const QString code = CodeEdit->text();
    if (code.isEmpty() || !CodeEdit->isEnabled())
        return;
    if (bAppending && code.trimmed().size() > 20) {
        ui::beep();
        ui::refuse(kCodeTooLong);
        CodeEdit->setFocus();
        return;
    }
    CodeEdit->setText(ui::normaliseCode(code));
}

// Looks for a duplicate at each change made by the user or by another button. When editing, the
// item's own code is passed so that it does not clash with itself; a new item passes an empty one.
void TStockMainForm::BarCodeEditChange()
{
    if (loading_ || !(bAppending || bEditing))
        return;
    const QString barCode = BarCodeEdit->text();
    bool duplicate = false;
    try {
        duplicate = isDuplicateBarCode(connection(), context.coyCode, barCode, bEditing ? itemCode_ : QString());
    } catch (const db::Error&) {
        // A lookup that fails counts as no duplicate, so a database error does not interrupt
        // typing with a message.
        duplicate = false;
    }
    if (duplicate) {
        ui::beep();
        ui::refuse(kDuplicateBarCode);
        return;
    }
    // The check digit is offered at exactly twelve characters, the length to which one more digit
    // makes a 13-digit code.
    CheckDigitBtn->setVisible(barCode.size() == 12);
}

void TStockMainForm::CheckDigitBtnClick()
{
    const QString barCode = BarCodeEdit->text();
    // An empty bar code gets no check digit.
    if (barCode.isEmpty())
        return;
    // setText runs BarCodeEditChange, so the lengthened code is checked for duplicates as well. A
    // 12-character code is 13 long now, and with no duplicate found the button disappears, which
    // keeps a second digit from being added.
    BarCodeEdit->setText(barCode + QString::number(barCodeCheckDigit(barCode)));
}

void TStockMainForm::CopyCodeBtnClick()
{
    if (BarCodeEdit->text().isEmpty()) {
        ui::beep();
        ui::refuse(kNothingToCopy);
        return;
    }
    // Copied for a new item only; the code of an existing item is its key and stays.
    if (bAppending)
        CodeEdit->setText(BarCodeEdit->text());
}

// Runs at each change of the supplier box and shows the name that goes with the code. An empty box
// clears the label; an unknown code and a failed lookup both show the same "not found" text. It
// only informs and does not stop a save.
void TStockMainForm::SuppEditChange()
{
    const QString code = SuppEdit->text().trimmed();
    if (code.isEmpty()) {
        SuppNameLabel->clear();
        return;
    }
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT BUSNAME FROM CBSUPP"));
        q.add(QStringLiteral("WHERE COYNO =:iCoyCode"));
        q.add(QStringLiteral("AND SUPPCODE =:sSuppCode"));
        q.bind(QStringLiteral("iCoyCode"), context.coyCode);
        q.bind(QStringLiteral("sSuppCode"), code);
        q.open();
        SuppNameLabel->setText(q.eof() ? kSupplierNotFound : q.asString(QStringLiteral("BUSNAME")));
    } catch (const db::Error&) {
        SuppNameLabel->setText(kSupplierNotFound);
    }
}

void TStockMainForm::SuppPickBtnClick()
{
    ui::ScreenContext suppliers(this, context.coyCode);
    suppliers.flag = bAppending || bEditing;
    // The code is taken only if the list opened, the user finished with a choice, and this form
    // can be changed. While browsing, the list can be looked at but has no effect. setText then
    // has SuppEditChange refresh the name.
    if (ui::openScreen(QStringLiteral("Supplier list"), suppliers) && suppliers.done && !suppliers.chosenCode.isEmpty()
        && (bAppending || bEditing))
        SuppEdit->setText(suppliers.chosenCode);
}

// Finds the line by its joined key, so code and company are matched in one comparison. An empty
// box is looked up as well, with a key made of the dash and company alone, and normally shows the
// "not found" text.
void TStockMainForm::LineEditChange()
{
    const QString code = LineEdit->text().trimmed();
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT STKDESC FROM STKLINE"));
        q.add(QStringLiteral("WHERE STKCOY =:sLineKey"));
        q.bind(QStringLiteral("sLineKey"), lineKey(code, context.coyCode));
        q.open();
        if (q.eof()) {
            LineDescLabel->setText(kLineNotFoundHere);
        } else {
            LineDescLabel->setText(q.asString(QStringLiteral("STKDESC")));
            // Remembers the last code that matched. GroupEditChange searches under this one, so a
            // half-typed line code does not alter the line it uses.
            lastLineFound_ = code;
        }
    } catch (const db::Error&) {
        LineDescLabel->setText(kLineNotFoundHere);
    }
    // The group's description depends on the line, so it is looked up again, and last, once
    // lastLineFound_ is up to date.
    GroupEditChange();
}

void TStockMainForm::LinePickBtnClick()
{
    TStockLineForm lines(this);
    lines.iCoyCode = context.coyCode;
    // Select is disabled while browsing, so the list can then be viewed but not accepted with that
    // button.
    lines.BitBtn2->setEnabled(bAppending || bEditing);
    if (ui::showModal(lines) == QDialog::Accepted)
        LineEdit->setText(lines.sCodeHolder);
}

void TStockMainForm::GroupEditChange()
{
    const QString code = GroupEdit->text().trimmed();
    try {
        db::Query q(connection());
        q.add(QStringLiteral("SELECT GRPDESC FROM STCKGRP"));
        q.add(QStringLiteral("WHERE STKCOY =:sLineKey"));
        q.add(QStringLiteral("AND STKGRP =:sGroup"));
        q.bind(QStringLiteral("sLineKey"), lineKey(lastLineFound_, context.coyCode));
        q.bind(QStringLiteral("sGroup"), code);
        q.open();
        GroupDescLabel->setText(q.eof() ? kGroupNotFoundHere : q.asString(QStringLiteral("GRPDESC")));
    } catch (const db::Error&) {
        GroupDescLabel->setText(kGroupNotFoundHere);
    }
}

void TStockMainForm::GroupPickBtnClick()
{
    TStockGroupListForm groups(this);
    groups.iCoyCode = context.coyCode;
    // The group list is given the line as it stands in the box, so the line should be filled in
    // before a group is chosen.
    groups.sLineCode = LineEdit->text();
    groups.BitBtn2->setEnabled(bAppending || bEditing);
    if (ui::showModal(groups) == QDialog::Accepted)
        GroupEdit->setText(groups.sCodeHolder);
}

// Notes that the publisher was touched and whether the name is absent from the file. The
// comparison is exact, so another letter case or an extra blank makes a new name. The file is read
// again at each change; SaveBtnClick uses the result of the last one.
void TStockMainForm::PublisherEditChange()
{
    if (loading_ || !(bAppending || bEditing))
        return;
    publisherChanged_ = true;
    publisherNew_ = !readPublishers(connection().path()).contains(PublisherBox->currentText());
}

void TStockMainForm::PublisherPickBtnClick()
{
    ui::ScreenContext suppliers(this, context.coyCode);
    suppliers.flag = bAppending || bEditing;
    if (!ui::openScreen(QStringLiteral("Supplier list"), suppliers) || !suppliers.done || suppliers.chosenCode.isEmpty())
        return;
    // The list returns a supplier code, but the publisher is kept as a name, so the name is
    // fetched here. Setting it runs PublisherEditChange, and a supplier not yet among the
    // publishers is treated as a new name.
    const QString name =
        connection()
            .scalar(QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"), {context.coyCode, suppliers.chosenCode})
            .toString();
    PublisherBox->setEditText(name);
}

void TStockMainForm::AltPickBtnClick()
{
    const StockPick pick = pickStockItem(this, connection(), context.coyCode, bAppending || bEditing);
    // Takes the alternate search code of the chosen item, not its own code, so several items can
    // share one search code.
    if (pick.selected)
        AltCodeEdit->setText(pick.altCode);
}

void TStockMainForm::OnSpecialCheckClick()
{
    const bool on = OnSpecialCheck->isChecked();
    showSpecialBoxes(on);
    // Ticking the box proposes a special from tomorrow to five days from now, over any dates
    // there: ticked on the 10th, it runs from the 11th to the 15th. Unticking only hides the
    // boxes; their values stay and are still read by entries.
    if (on && (bAppending || bEditing)) {
        SpecialStartEdit->setDate(sys::today().addDays(1));
        SpecialEndEdit->setDate(sys::today().addDays(5));
    }
}

void TStockMainForm::ExtrasCheckClick()
{
    // The prompt is stored under the code of an existing item, so the editor opens only while
    // editing. For a new item the tick alone is passed on with the save.
    if (bEditing && ExtrasCheck->isChecked())
        openExtrasEditor();
}

// Edits the extras prompt of the loaded item in a dialog of its own. The prompt is written as soon
// as that dialog is accepted, so leaving the item form without saving does not undo it. Cancelling
// leaves the tick on the item form as it is.
void TStockMainForm::openExtrasEditor()
{
    const QString code = itemCode_;
    ExtrasPrompt prompt;
    try {
        prompt = readExtrasPrompt(connection(), context.coyCode, code);
    } catch (const db::Error&) {
        // Unreadable: the prompt opens as a new one, and its save says what is wrong.
    }
    TExtrasForm extras(this);
    extras.setWindowTitle((prompt.found ? QStringLiteral("Editing extras prompt for : ")
                                        : QStringLiteral("New extras prompt for : "))
                          + itemDesc_);
    extras.TextEdit->setText(prompt.text);
    if (ui::showModal(extras) != QDialog::Accepted)
        return;  // "Expires by" stays as it is
    try {
        saveExtrasPrompt(connection(), context.coyCode, code, itemBarCode_, extras.TextEdit->text());
    } catch (const db::Error&) {
        ui::beep();
        ui::refuse(kPromptNotSaved);
        return;
    }
    // Only the box changes here: an accepted prompt proposes an expiry seven days from today, and
    // it reaches the item when the user saves the form.
    ExpiresEdit->setDate(sys::today().addDays(7));
}

// Collects the boxes as they stand. Numbers stay as typed text, since the save converts them and
// names the box it cannot read in badBox. Dates and ticks are passed as values, including those in
// boxes hidden at the moment.
StockItemEntries TStockMainForm::entries() const
{
    StockItemEntries e;
    e.matCode = bAppending ? CodeEdit->text() : itemCode_;
    e.busCode = BusCodeEdit->text();
    e.desc = DescEdit->text();
    e.suppCode = SuppEdit->text();
    e.onHand = OnHandEdit->text();
    e.newStock = NewStockEdit->isVisibleTo(this) ? NewStockEdit->text() : QString();
    e.onOrder = OnOrderEdit->text();
    e.trade = TradeEdit->text();
    e.retail = RetailEdit->text();
    e.buy = BuyEdit->text();
    e.distributor = DistEdit->text();
    e.units = UnitsEdit->text();
    e.barCode = BarCodeEdit->text();
    e.stkLine = LineEdit->text();
    e.stkGroup = GroupEdit->text();
    e.author = AuthorEdit->text();
    e.publisher = PublisherBox->currentText();
    e.edition = EditionEdit->text();
    e.srchName = AltCodeEdit->text();
    e.discontinued = DiscontinuedCheck->isChecked();
    e.package = PackageCheck->isChecked();
    e.nonStock = NonStockCheck->isChecked();
    e.extrasPrompt = ExtrasCheck->isChecked();
    e.onSpecial = OnSpecialCheck->isChecked();
    e.percentOff = PercentEdit->text();
    e.dollarsOff = DollarEdit->text();
    e.specialStarts = SpecialStartEdit->date();
    e.specialEnds = SpecialEndEdit->date();
    e.expiresBy = ExpiresEdit->date();
    e.warnOnDiscount = WarnDiscountCheck->isChecked();
    e.discountLimit = DiscLimitEdit->text();
    e.posResponse = posResponse();
    e.optionalPrices = OptionalPricesCheck->isChecked();
    e.noLoyalty = NoLoyaltyCheck->isChecked();
    e.minimumLevel = MinLevelEdit->text();
    e.orderLevel = MaxLevelEdit->text();
    e.replenish = ReplenishCheck->isChecked();
    e.bookFields = context.books || context.clothing;
    return e;
}

void TStockMainForm::SaveBtnClick()
{
    if (!(bAppending || bEditing))
        return;
    const StockItemEntries e = entries();
    // The package link goes along only if FormActivate found one and the user did not ask to leave
    // the package price alone. The pointer refers to this form's own package_, which outlives the
    // call.
    const PackageLink* package = package_ && !NoPackagePriceCheck->isChecked() ? &*package_ : nullptr;
    ItemSaveResult result;
    try {
        const auto save = [&] { result = saveStockItem(connection(), context.coyCode, bAppending, e, sys::today(), package); };
        // A new item has no earlier state to compare with and is saved directly. An edit runs the
        // same function through shown_, which can decline it; result must not be read then, as the
        // save may not have run.
        if (bAppending)
            save();
        else if (!shown_.save(connection(), save))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error&) {
        result.status = ItemSaveStatus::WriteFailed;
    }
    // Each refusal shows its message and returns with the form still open and the entries
    // untouched, so the user can correct them and save again. Only Saved goes on to the lines
    // below.
    switch (result.status) {
    case ItemSaveStatus::CodeTooShort:
        ui::beep();
        ui::refuse(kCodeTooShort);
        CodeEdit->setFocus();
        return;
    case ItemSaveStatus::CodeRequired:
        ui::refuse(kCodeRequired);
        return;
    case ItemSaveStatus::CodeRefused:
        ui::refuse(kCodeRefused);
        return;
    case ItemSaveStatus::BadNumber:
        ui::refuse(notANumberText(result.badBox));
        return;
    case ItemSaveStatus::WriteFailed:
        ui::showFailure(kItemNotSaved);
        return;
    case ItemSaveStatus::Saved:
        break;
    }
    bUpDated = true;
    // The caller gets the code in its normalised form, in case the text in the box was not.
    savedCode_ = ui::normaliseCode(e.matCode);
    // Put into the box before closing because FormClose writes out whatever the box lists. A
    // publisher typed but never saved with an item therefore does not enter the file.
    if (context.books && publisherChanged_ && publisherNew_ && !e.publisher.trimmed().isEmpty())
        PublisherBox->insertItem(0, e.publisher);
    close();
}

void TStockMainForm::CloseBtnClick()
{
    close();
}

void TStockMainForm::CancelBtnClick()
{
    close();
}

void TStockMainForm::ClearFieldsBtnClick()
{
    setDefaults();
}

// Lets the user choose a picture file and stores its path with the item straight away, without
// waiting for Save. What is kept is the location, not the image, so the file has to stay where it
// is for later viewing.
void TStockMainForm::LoadPictureBtnClick()
{
    if (bAppending || itemCode_.isEmpty())
        return;
    ui::TGetImageFile chooser(this);
    chooser.setWindowTitle(QStringLiteral("Load stock item picture."));
    ui::showModal(chooser);
    if (!chooser.bFileSel || chooser.sFileLoc.isEmpty())
        return;
    // Refused before the write, so a path too long for its column is neither cut short nor stored.
    if (chooser.sFileLoc.size() > kImagePathWidth) {
        ui::refuse(pathTooLongText());
        return;
    }
    try {
        storeItemImage(connection(), context.coyCode, itemCode_, chooser.sFileLoc);
    } catch (const db::Error&) {
        ui::showFailure(kPictureNotStored);
        return;
    }
    // Clear hides the label, so it has to be shown again before a new picture can appear.
    Picture->setVisible(true);
    showPicture(chooser.sFileLoc, true);
}

void TStockMainForm::ClearPictureBtnClick()
{
    if (bAppending || itemCode_.isEmpty())
        return;
    try {
        // An empty path means no picture, and loadItem then skips showPicture. The display is
        // cleared only after the write succeeds, so a failure leaves the picture that is still
        // stored on screen.
        storeItemImage(connection(), context.coyCode, itemCode_, QString());
    } catch (const db::Error&) {
        ui::showFailure(kPictureNotStored);
        return;
    }
    Picture->clear();
    Picture->setVisible(false);
}

} // namespace stock
