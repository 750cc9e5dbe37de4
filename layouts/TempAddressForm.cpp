// The temporary delivery address prompt.
#include "layouts/TempAddressForm.h"

#include <exception>

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ini/IniFile.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

namespace layouts {

namespace {

// Fills four address boxes from an ini section when the form is shown, and writes them back when
// the user accepts. The opener must set the invoice number and company before showing the form,
// because FormShow() and the Accept button both build the section name from them. The street
// decides in both directions: an empty one means that no address is stored when reading, and it
// stops the save when accepting.
const QString kStreet = QStringLiteral("Street");
const QString kSuburb = QStringLiteral("Suburb");
const QString kCity = QStringLiteral("City");
const QString kPostZone = QStringLiteral("PostZone");

QString addressFile()
{
    return QDir(sys::dataFolder()).filePath(TempAddressFile);
}

} // namespace

TTempAddressForm::TTempAddressForm(QWidget* parent) : ui::Form(parent, QString(), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("Enter temporary/delivery address"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setHelpContext(605);
    QFont boxFont(QStringLiteral("Tahoma"));
    boxFont.setPointSize(8);
    boxFont.setBold(true);
    auto* fields = new QFormLayout;
    // Each call adds one row, so the order of the four calls below is the order of the boxes on
    // the form and of the Tab key.
    const auto box = [&](const QString& caption, int width) {
        auto* edit = new QLineEdit(this);
        edit->setFont(boxFont);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
        edit->setFixedWidth(width);
        fields->addRow(caption, edit);
        return edit;
    };
    Edit1 = box(QStringLiteral("Street :"), 260);
    Edit2 = box(QStringLiteral("Suburb/location :"), 260);
    Edit3 = box(QStringLiteral("City/town :"), 260);
    Edit4 = box(QStringLiteral("Post zone :"), 110);
    BitBtn1 = new QPushButton(QStringLiteral("Accept"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(buttons);
    // Measured last, once the layouts hold every box and button the size has to allow for.
    setFixedSize(sizeHint());
}

// Invoice 1042 of company 3 gets the section "1042-3", which keeps the same invoice number in two
// companies apart.
QString TTempAddressForm::section() const
{
    return sInvNo + QStringLiteral("-") + QString::number(iCoyCode);
}

void TTempAddressForm::FormShow()
{
    setBackgroundColour(ui::SeaGreenColour);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    const ini::IniFile file(addressFile());
    const QString s = section();
    const QString street = file.readString(s, kStreet);
    // Reset on each showing, so that an Accept from an earlier showing of the same form does not
    // count for this one.
    bAccepted = false;
    if (!street.isEmpty()) {
        Edit1->setText(street);
        Edit2->setText(file.readString(s, kSuburb));
        Edit3->setText(file.readString(s, kCity));
        Edit4->setText(file.readString(s, kPostZone));
    }
    Edit1->setFocus();
}

void TTempAddressForm::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        ui::beep();
        ui::showWarning(NeedStreetText);
        return;
    }
    ini::IniFile file(addressFile());
    const QString s = section();
    file.writeString(s, kStreet, Edit1->text());
    file.writeString(s, kSuburb, Edit2->text());
    file.writeString(s, kCity, Edit3->text());
    file.writeString(s, kPostZone, Edit4->text());
    // A failed save shows its message and leaves the dialog open with the typed text, so the user
    // can try again or cancel; bAccepted is still false then.
    try {
        file.save();
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return;
    }
    bAccepted = true;
    done(QDialog::Accepted);
}

void TTempAddressForm::BitBtn2Click()
{
    done(QDialog::Rejected);
}

} // namespace layouts
