// TInvoiceFormatForm: the letterhead format editor. A live preview of the company letterhead
// and the choices of alignment, size and style of the name, description and address lines and
// of the logo's position, written to InvoiceFormat.ini of the data folder.
#pragma once

#include <memory>

#include <QString>

#include "platform/ui/DataForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Connection;
}

namespace layouts {

class TInvoiceFormatForm : public ui::DataForm {
public:
    explicit TInvoiceFormatForm(QWidget* parent = nullptr);
    ~TInvoiceFormatForm() override;

    int iCoyCode = 0;  // set by the opener, with the caption

    // One group of choices: position, size (name and description only) and style.
    struct Choices {
        QGroupBox* group = nullptr;
        QComboBox* size = nullptr;
        QButtonGroup* position = nullptr;  // ids 0 "Center", 1 "Left", 2 "Right"
        QCheckBox* bold = nullptr;
        QCheckBox* italic = nullptr;
        QCheckBox* underline = nullptr;
    };
    Choices NameChoices;
    Choices DescChoices;
    Choices AddrChoices;
    QGroupBox* LogoGroup = nullptr;         // "  Logo position  "
    QButtonGroup* LogoPosition = nullptr;   // ids 0 "Left", 1 "Center", 2 "Right"
    QPushButton* AcceptBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

    // The preview.
    QFrame* PreviewPanel = nullptr;
    QLabel* NameLabel = nullptr;
    QLabel* DescLabel = nullptr;
    QLabel* Addr1Label = nullptr;
    QLabel* Addr2Label = nullptr;
    QLabel* PhoneLabel = nullptr;
    QLabel* SignatureLabel = nullptr;
    QLabel* RuleLabel = nullptr;
    QLabel* LogoImage = nullptr;
    int logoLeft() const { return logoLeft_; }

    void FormShow() override;
    void FormClose() override;
    void AcceptBtnClick();
    void ExitBtnClick();
    // Selects a choice as a user would, applying it to the preview.
    void choosePosition(Choices& choices, int id);
    void chooseLogoPosition(int id);

private:
    Choices makeChoices(const QString& title, const QString& positionTitle, bool withSize);
    void moveLogo(int left);

    int logoLeft_ = 510;
    QString dataPath_;
};

} // namespace layouts
