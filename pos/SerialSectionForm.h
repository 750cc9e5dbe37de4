// TSerialSectionForm: the serial port an EFTPOS terminal is connected to, picked from this
// computer's serial ports. The opener shows it modally and reads bOk and sCommPort.
#pragma once

#include <functional>

#include <QStringList>

#include "platform/ui/Form.h"

class QListWidget;
class QPushButton;

namespace pos {

class TSerialSectionForm : public ui::Form {
public:
    explicit TSerialSectionForm(QWidget* parent = nullptr);

    bool bOk = false;
    QString sCommPort;

    QListWidget* PortList = nullptr;
    QPushButton* AcceptBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void AcceptBtnClick();

    // The ports offered: this computer's serial ports (their system names, such as "ttyS0" or
    // "COM1"), unless a test installed its own list (nullptr: the computer's again).
    using PortSource = std::function<QStringList()>;
    static void setPortSource(PortSource source);
    static QStringList portNames();
};

} // namespace pos
