// The serial-port picker.
#include "pos/SerialSectionForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace pos {

namespace {

// One function-local source serves both setPortSource and portNames; while it is empty, the
// computer's own ports are listed.
TSerialSectionForm::PortSource& portSource()
{
    static TSerialSectionForm::PortSource source;
    return source;
}

} // namespace

void TSerialSectionForm::setPortSource(PortSource source)
{
    portSource() = std::move(source);
}

QStringList TSerialSectionForm::portNames()
{
    if (portSource())
        return portSource()();
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names;
}

TSerialSectionForm::TSerialSectionForm(QWidget* parent)
    : Form(parent, QStringLiteral("SerialSectionForm"))
{
    setWindowTitle(QStringLiteral("SerialSectionForm"));
    // CustomizeWindowHint with only the title hint leaves the close button out of the title bar,
    // so the operator leaves through the dialog's own controls.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    PortList = new QListWidget(this);
    // The list is filled once, here: a port plugged in while the dialog is open does not appear in
    // it.
    PortList->addItems(portNames());
    AcceptBtn = new QPushButton(QStringLiteral("Accept"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(PortList, &QListWidget::itemDoubleClicked, this, [this] { AcceptBtnClick(); });
    setEscapeButton(CancelBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AcceptBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select the port :"), this));
    layout->addWidget(PortList, 1);
    layout->addLayout(buttons);
    resize(300, 260);
}

void TSerialSectionForm::FormActivate()
{
    // With the first row current, Accept without a choice gives the first port; an empty list has
    // no row to select.
    if (PortList->count() > 0)
        PortList->setCurrentRow(0);
    PortList->setFocus();
}

void TSerialSectionForm::AcceptBtnClick()
{
    // bOk tells only that Accept was used: with no current row sCommPort is empty, so the opener
    // has to look at both.
    bOk = true;
    sCommPort = PortList->currentItem() ? PortList->currentItem()->text() : QString();
    accept();
}

} // namespace pos
