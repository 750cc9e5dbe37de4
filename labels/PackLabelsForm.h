// The touch-screen set-up form of quantity and weight labels (TPrintQuantityLabelsForm,
// TPrintWeightLabelsForm stand on it): the printer, the label type, the stock item, the number of
// units or the weight with its total, the options, the keypad, and Print, Preview and Back with
// their running guards. The two forms differ in their words, their check boxes and the dates.
#pragma once

#include <optional>

#include <QString>

#include "labels/PackLabels.h"
#include "platform/system/Money.h"
#include "platform/ui/DataForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class NumberBox;
class NumericKeypad;
}

namespace labels {

class RadioGroup;

class PackLabelsForm : public ui::DataForm {
public:
    ~PackLabelsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    // Kept by the form.
    QString sMatCode;         // the bar code of the loaded item
    int iCurrPrntIndx = -1;   // the place in the printer list of the printer labels go to
    QString sNewPrinter;
    bool bTablesOpen = false;
    bool bOnSpecial = false;
    sys::Money dPrice;        // per unit or per kilogram
    sys::Money dSpecPrice;
    QString sCharge;          // the total as shown, or empty
    QString sPackedOn;
    QString sUseBy;
    QString sBusName;
    QString sBusAddr;

    QLabel* Label2 = nullptr;           // heading of the printer list
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label1 = nullptr;           // printer status line
    QPushButton* Button1 = nullptr;     // "Use printer"
    RadioGroup* RadioGroup4 = nullptr;  // label type
    QLabel* Label5 = nullptr;           // "Stock item :"
    QLineEdit* edMatCode = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // the stock pick list
    QLabel* Label6 = nullptr;           // description
    QLabel* Label8 = nullptr;           // unit price
    QCheckBox* DatesCheck = nullptr;    // quantity labels only
    QCheckBox* NoPriceCheck = nullptr;
    QCheckBox* LongDescCheck = nullptr;
    QLabel* Label3 = nullptr;           // "Packed on :"
    QDateEdit* DateTimePicker1 = nullptr;
    QLabel* Label4 = nullptr;           // "Best before : "
    QDateEdit* DateTimePicker2 = nullptr;
    QLabel* Label7 = nullptr;           // "Total units :" / "Total weight :"
    ui::NumberBox* edWeight = nullptr;
    QLabel* Label9 = nullptr;           // "Total price :"
    QLabel* Label10 = nullptr;          // the total
    ui::NumericKeypad* AdvSmoothTouchKeyBoard1 = nullptr;
    QPushButton* Button2 = nullptr;     // "Print"
    QPushButton* Button3 = nullptr;     // "Preview"
    QPushButton* BitBtn1 = nullptr;     // "Back"

    void FormActivate() override;
    bool FormCloseQuery() override;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();
    void SpeedButton1Click();
    void edMatCodeChange();
    void edWeightChange();
    void CheckBox1Click();

    PackKind kind() const { return kind_; }
    // The layout the label type and the long-description box choose now.
    const PackLayout& chosenLayout() const;

protected:
    struct Words {
        QString caption;
        QString listHeading;
        QString amountCaption;  // "Total units :", "Total weight :"
        QString enterAmount;    // the refusal of a missing or zero amount
        QString stillActive;    // the refusal of Back while the labels preview is open
    };
    PackLabelsForm(QWidget* parent, PackKind kind, const Words& words);

private:
    void LoadStockItem(const QString& matCode);
    void ShowTotal();
    void ShowDateControls();
    // The label as the form feeds it; nullopt (after saying why) when it cannot print.
    std::optional<PackLabel> labelToPrint();
    void PrintLabels();
    void PreviewLabels();
    bool FindLabelsWindow() const;

    PackKind kind_;
    Words words_;
    std::optional<PackItem> item_;
};

} // namespace labels
