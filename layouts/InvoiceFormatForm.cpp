// The letterhead format editor.
#include "layouts/InvoiceFormatForm.h"

#include <exception>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogs.h"

namespace layouts {

namespace {

// Edits how the letterhead's name, description and address lines and its logo look, with a preview
// panel on the same form. The constructor builds the widgets and ties each group of choices to its
// labels, so that a changed choice restyles the preview at once. FormShow then loads the company's
// texts and the format in force, and AcceptBtnClick reads the widgets back and writes them.
// iCoyCode must be set before FormShow runs, and FormShow sets the dataPath_ that AcceptBtnClick
// writes to. Button ids link the widgets to the lists here: an id is an index into them.
const QStringList kPositions = {QStringLiteral("Center"), QStringLiteral("Left"), QStringLiteral("Right")};
// Indexed by the ids of the logo buttons, which run left, center, right, while kPositions starts
// with the center. Id 1 means Left for a text line but CENTER for the logo, so the two lists
// cannot be merged.
const QStringList kLogoPlaces = {QStringLiteral("LEFT"), QStringLiteral("CENTER"), QStringLiteral("RIGHT")};
// Left edges of the logo in preview pixels, in the order of kLogoPlaces. The logo box is 200 wide,
// so 510 ends it at 710, inside the 720 of the panel.
const int kLogoPresets[] = {5, 270, 510};
constexpr int kPanelWidth = 720;  // the 190 mm letterhead band at 96 dots an inch

// Runs parallel to kPositions: a button's id picks the alignment here and the stored word there,
// so both must change together.
const Qt::Alignment kAlignments[] = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight};

// Makes one text line of the preview as a child of the panel, which deletes it. The label spans
// the panel less 4 pixels on either side (712 of 720), so alignment alone moves the text.
QLabel* previewLine(QWidget* panel, int top, int height, double points, bool bold, Qt::Alignment alignment)
{
    auto* label = new QLabel(panel);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setGeometry(4, top, kPanelWidth - 8, height);
    return label;
}

} // namespace

// Builds the widgets only; loading waits for FormShow, because iCoyCode can be set only after
// construction. The handlers are connected before FormShow fills the choices, so filling them
// updates the preview wherever a widget changes state.
TInvoiceFormatForm::TInvoiceFormatForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("InvoiceFormatForm"))
{
    setHelpContext(1720);
    PreviewPanel = new QFrame(this);
    PreviewPanel->setFrameShape(QFrame::Box);
    // Without this the panel would not paint its own Window colour, and the white set below would
    // not show.
    PreviewPanel->setAutoFillBackground(true);
    QPalette white = PreviewPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    PreviewPanel->setPalette(white);
    PreviewPanel->setFixedSize(kPanelWidth, 184);
    NameLabel = previewLine(PreviewPanel, 2, 30, 14, true, Qt::AlignHCenter);
    DescLabel = previewLine(PreviewPanel, 33, 20, 10, true, Qt::AlignHCenter);
    Addr1Label = previewLine(PreviewPanel, 74, 21, 10, false, Qt::AlignRight);
    Addr2Label = previewLine(PreviewPanel, 97, 21, 10, false, Qt::AlignRight);
    PhoneLabel = previewLine(PreviewPanel, 120, 21, 10, false, Qt::AlignRight);
    SignatureLabel = previewLine(PreviewPanel, 143, 21, 10, false, Qt::AlignRight);
    SignatureLabel->setText(QStringLiteral("Web address"));
    RuleLabel = previewLine(PreviewPanel, 160, 18, 10, false, Qt::AlignLeft);
    RuleLabel->setStyleSheet(QStringLiteral("color: grey"));
    RuleLabel->setText(QString(118, u'_'));
    LogoImage = new QLabel(PreviewPanel);
    LogoImage->setGeometry(logoLeft_, 54, 200, 120);
    LogoImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    NameChoices = makeChoices(QStringLiteral("  Company name  "), QStringLiteral("  Position  "), true);
    DescChoices = makeChoices(QStringLiteral("  Company description  "), QStringLiteral("  Position"), true);
    AddrChoices = makeChoices(QStringLiteral("  Address  "), QStringLiteral("  Position  "), false);
    // The handlers outlive the constructor, so they copy the label list and the widget pointers; a
    // reference to the labels parameter would dangle.
    const auto connectChoices = [this](Choices& c, QList<QLabel*> labels) {
        // A new choice toggles two buttons, the one let go and the one picked. Testing checked
        // acts on the picked one alone.
        connect(c.position, &QButtonGroup::idToggled, this, [labels](int id, bool checked) {
            if (checked && id >= 0 && id < 3)
                for (QLabel* l : labels)
                    l->setAlignment(kAlignments[id] | Qt::AlignVCenter);
        });
        if (c.size)
            connect(c.size, &QComboBox::currentIndexChanged, this, [labels, box = c.size](int index) {
                // With index -1 there is no item text, and toInt() would give a point size of 0.
                if (index < 0)
                    return;
                for (QLabel* l : labels) {
                    QFont f = l->font();
                    f.setPointSize(box->itemText(index).toInt());
                    l->setFont(f);
                }
            });
        // Reads all three boxes whichever one toggled, and starts from the label's present font so
        // that the size set by the other handler is kept.
        const auto style = [labels, c] {
            for (QLabel* l : labels) {
                QFont f = l->font();
                f.setBold(c.bold->isChecked());
                f.setItalic(c.italic->isChecked());
                f.setUnderline(c.underline->isChecked());
                l->setFont(f);
            }
        };
        for (QCheckBox* box : {c.bold, c.italic, c.underline})
            connect(box, &QCheckBox::toggled, this, style);
    };
    connectChoices(NameChoices, {NameLabel});
    connectChoices(DescChoices, {DescLabel});
    connectChoices(AddrChoices, {Addr1Label, Addr2Label, PhoneLabel, SignatureLabel});

    LogoGroup = new QGroupBox(QStringLiteral("  Logo position  "), this);
    LogoPosition = new QButtonGroup(this);
    auto* logoLayout = new QVBoxLayout(LogoGroup);
    const QStringList logoCaptions = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(logoCaptions.at(i), LogoGroup);
        LogoPosition->addButton(b, i);
        logoLayout->addWidget(b);
    }
    logoLayout->addStretch();
    connect(LogoPosition, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && id >= 0 && id < 3)
            moveLogo(kLogoPresets[id]);
    });

    AcceptBtn = new QPushButton(QStringLiteral("Accept"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* help = new QLabel(QStringLiteral("F1 - help"), this);
    help->setStyleSheet(QStringLiteral("color: red"));

    auto* groups = new QHBoxLayout;
    groups->addWidget(NameChoices.group);
    groups->addWidget(DescChoices.group);
    groups->addWidget(AddrChoices.group);
    groups->addWidget(LogoGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(ExitBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(PreviewPanel, 0, Qt::AlignHCenter);
    outer->addLayout(groups);
    outer->addLayout(buttons);
    resize(760, 470);
}

TInvoiceFormatForm::~TInvoiceFormatForm() = default;

// Returns bare pointers: the widgets belong to the group box and the box to the form, so copies of
// Choices own nothing. Without withSize the size pointer stays null, and users of the group must
// test it.
TInvoiceFormatForm::Choices TInvoiceFormatForm::makeChoices(const QString& title, const QString& positionTitle,
                                                           bool withSize)
{
    Choices c;
    c.group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(c.group);
    if (withSize) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Size"), c.group));
        c.size = new QComboBox(c.group);
        // Editable but read-only: the user can only pick from the list, while FormShow can still
        // show a stored size outside it, such as 11.
        c.size->setEditable(true);
        c.size->lineEdit()->setReadOnly(true);
        for (int points = 8; points <= 30; points += 2)
            c.size->addItem(QString::number(points));
        // The first item added became current by itself. Clearing it makes a later choice of 8,
        // the first entry, a real change that sends currentIndexChanged.
        c.size->setCurrentIndex(-1);
        row->addWidget(c.size);
        layout->addLayout(row);
    }
    auto* positions = new QGroupBox(positionTitle, c.group);
    auto* positionLayout = new QVBoxLayout(positions);
    c.position = new QButtonGroup(c.group);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(kPositions.at(i), positions);
        c.position->addButton(b, i);
        positionLayout->addWidget(b);
    }
    layout->addWidget(positions);
    auto* styles = new QGroupBox(QStringLiteral("  Style  "), c.group);
    auto* styleLayout = new QVBoxLayout(styles);
    c.bold = new QCheckBox(QStringLiteral("Bold"), styles);
    c.italic = new QCheckBox(QStringLiteral("Italics"), styles);
    c.underline = new QCheckBox(QStringLiteral("Underline"), styles);
    for (QCheckBox* b : {c.bold, c.italic, c.underline})
        styleLayout->addWidget(b);
    layout->addWidget(styles);
    return c;
}

// An id without a button is ignored, and a button that is already checked sends no signal, so
// neither case touches the preview.
void TInvoiceFormatForm::choosePosition(Choices& choices, int id)
{
    if (QAbstractButton* b = choices.position->button(id))
        b->setChecked(true);
}

void TInvoiceFormatForm::chooseLogoPosition(int id)
{
    if (QAbstractButton* b = LogoPosition->button(id))
        b->setChecked(true);
}

// Keeps logoLeft_ in step with the picture, since AcceptBtnClick saves logoLeft_ and does not ask
// the label.
void TInvoiceFormatForm::moveLogo(int left)
{
    logoLeft_ = left;
    LogoImage->move(left, LogoImage->y());
}

// Loads the company's texts from the database first, then the format and the logo picture from the
// data folder. If the first stage fails, the error is shown and the choices stay as they were.
void TInvoiceFormatForm::FormShow()
{
    const auto fill = [](Choices& c, const ElementFormat& f) {
        const int position = kPositions.indexOf(f.pos);
        if (position >= 0)
            c.position->button(position)->setChecked(true);
        if (c.size) {
            // A size outside the list leaves no entry selected and goes into the edit field as
            // text, from where AcceptBtnClick reads it back.
            const int index = c.size->findText(QString::number(f.size), Qt::MatchExactly);
            c.size->setCurrentIndex(index);
            if (index < 0)
                c.size->setEditText(QString::number(f.size));
        }
        c.bold->setChecked(f.style.contains(u'B'));
        c.italic->setChecked(f.style.contains(u'I'));
        c.underline->setChecked(f.style.contains(u'U'));
    };
    try {
        dataPath_ = QDir(connection().path()).absolutePath() + QDir::separator();
        DocumentHeader company(connection(), iCoyCode, false);
        NameLabel->setText(company.companyText("BUSNAME"));
        DescLabel->setText(company.companyText("COYDESC"));
        Addr1Label->setText(company.companyText("ADDRESS1") + QStringLiteral(" ") + company.companyText("ADDRESS2"));
        Addr2Label->setText(company.companyText("ADDRESS3"));
        QString phone = QStringLiteral("Phone : ") + company.companyText("PHONENO");
        if (!company.companyText("FAXNO").isEmpty())
            phone += QStringLiteral(" ") + QStringLiteral("Fax :") + company.companyText("FAXNO");
        PhoneLabel->setText(phone);
        SignatureLabel->setText(company.companyText("SIGNAME"));
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    // The choices show what documents print by: the stored settings, and the design wherever
    // none is stored (a size of 0 is the design size), so "Accept" keeps what is shown.
    const InvoiceFormat format = effectiveFormat(InvoiceFormat::read(dataPath_));
    // The stored offset goes in first. A place whose button was not yet checked then moves the
    // logo to that button's preset, so RIGHT ends at 510 whatever offset was stored.
    if (!format.logoPos.isEmpty()) {
        moveLogo(format.logoPos.trimmed().toInt());
        const int place = kLogoPlaces.indexOf(format.logoLoc);
        if (place >= 0)
            chooseLogoPosition(place);
    }
    fill(NameChoices, format.name);
    fill(DescChoices, format.description);
    fill(AddrChoices, format.address);

    const QDir images(QDir(dataPath_).filePath(QStringLiteral("images")));
    // logo.bmp decides only whether a logo is offered at all. The picture shown is the one that
    // Imageloc.ini names under the company's code.
    const bool hasLogo = QFileInfo::exists(images.filePath(QStringLiteral("logo.bmp")));
    LogoImage->setVisible(hasLogo);
    LogoGroup->setVisible(hasLogo);
    if (!hasLogo)
        return;
    const ini::IniFile locations(images.filePath(QStringLiteral("Imageloc.ini")));
    const QString entry = locations.readString(QString::number(iCoyCode), QStringLiteral("Logo"));
    if (entry.isEmpty())
        return;
    // Entries written on another system may use backslashes between folders.
    QString path = entry;
    // The entry is tried as written first, because a backslash is a legal character in file names
    // on some systems.
    if (!QFileInfo::exists(path))
        path.replace(u'\\', u'/');
    QPixmap picture;
    if (!picture.load(path)) {
        ui::beep();
        ui::showError(logoLoadFailedText(entry));
        return;
    }
    // Fits the picture into 200 by 120 and keeps its proportions: 400 by 300 becomes 160 by 120.
    LogoImage->setPixmap(picture.scaled(QSize(200, 120), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Writes what the widgets show and leaves the form open, so the user can go on adjusting. After a
// failed write the choices are still on screen.
void TInvoiceFormatForm::AcceptBtnClick()
{
    const auto read = [](const Choices& c) {
        ElementFormat f;
        // checkedId() is -1 when no button is checked, and the position is then empty text. The
        // address group has no size box, so its size is 0.
        const int position = c.position->checkedId();
        f.pos = position >= 0 ? kPositions.at(position) : QString();
        f.size = c.size ? c.size->currentText().toInt() : 0;
        f.style = styleLetters(c.bold->isChecked(), c.italic->isChecked(), c.underline->isChecked());
        return f;
    };
    InvoiceFormat format;
    format.name = read(NameChoices);
    format.description = read(DescChoices);
    format.address = read(AddrChoices);
    const int place = LogoPosition->checkedId();
    format.logoLoc = place >= 0 ? kLogoPlaces.at(place) : QString();
    format.logoPos = QString::number(logoLeft_);
    try {
        // The flag is false only for an offset of 0. No preset is 0, so that comes from a stored
        // position that is 0 or not a number.
        format.write(dataPath_, logoLeft_ != 0);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

// Leaves without saving; what earlier clicks on "Accept" wrote stays written.
void TInvoiceFormatForm::ExitBtnClick()
{
    done(QDialog::Rejected);
}

void TInvoiceFormatForm::FormClose()
{
    closeConnection();
}

} // namespace layouts
