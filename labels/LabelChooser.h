// The printer-and-size chooser through which a screen prints a label: the printer list with the
// taken printer and its status line, the printer family and the three size groups lying on top
// of one another (only the family's own shows), and print, preview and leave with their running
// guards. A chooser of a label kind is this base with its own layouts, captions and messages.
//
// Labels print on the application's current printer: the default printer until one is taken
// here, and the default again once the chooser is left. Their previews print there too.
//
// A new chooser:
//
//   class TMatChangePrinterForm : public LabelChooser {
//   public:
//       explicit TMatChangePrinterForm(QWidget* parent = nullptr)
//           : LabelChooser(parent, {.section = "MatChangePrinterForm", .caption = "...",
//                                   .layouts = &priceTicketLayouts(), .takeText = "Use printer", ...}) {}
//   };
#pragma once

#include <optional>

#include <QString>

#include "labels/LabelItems.h"
#include "labels/LabelLayout.h"
#include "labels/LabelStocks.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/Dialogs.h"

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace labels {

class RadioGroup;

inline const QString kDefaultPrinterText = QStringLiteral("Current default printer is : ");
inline const QString kNoDefaultPrinterText = QStringLiteral("No default printer set.");
inline const QString kTakenPrinterText = QStringLiteral("Current printer is:  ");

class LabelChooser : public ui::DataForm {
public:
    // What one chooser is (designated initialisers follow this order).
    struct Setup {
        QString section;                // its section of ZRCCash.ini
        QString caption;                // the window caption as designed (openers may replace it)
        const LayoutChoice* layouts = nullptr;
        QString takeText;               // Button1: "Use printer", "Select F2" ...
        QString printText;              // Button2
        QString previewText;            // Button3
        QString listHeading = QStringLiteral("Select printer");
        bool functionKeys = true;       // F2, F7 and F8 act as the three buttons
        bool wheat = false;             // a wheat background once activated
        // The running guards' words while a label preview is open (empty: no guard).
        QString printRefusal;
        QString previewRefusal;
        QString exitRefusal;
    };

    ~LabelChooser() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sMatCode;                         // the code of what to print
    ItemCode codeKind = ItemCode::StockCode;  // which code sMatCode is
    // Kept by the chooser.
    int iCurrPrntIndx = -1;  // the place in the printer list of the printer labels go to
    QString sNewPrinter;     // the taken printer's name
    int iSelPntr = 0;        // the size last clicked, one value for all three size groups

    QLabel* Label2 = nullptr;          // heading of the printer list
    QComboBox* ComboBox1 = nullptr;    // the printers
    QLabel* Label1 = nullptr;          // printer status line
    RadioGroup* RadioGroup2 = nullptr; // the family
    RadioGroup* RadioGroup3 = nullptr; // Brother QL sizes
    RadioGroup* RadioGroup1 = nullptr; // Zebra LP sizes
    RadioGroup* RadioGroup4 = nullptr; // Dymo 400 sizes
    QPushButton* Button1 = nullptr;    // take the printer
    QPushButton* Button2 = nullptr;    // print
    QPushButton* Button3 = nullptr;    // preview
    QPushButton* BitBtn1 = nullptr;    // leave

    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    void RadioGroup2Click();
    void SizeClick(int index);
    void Button1Click();
    // A click on Print or Preview; afterwards the visible size group shows iSelPntr.
    void Button2Click();
    void Button3Click();
    void BitBtn1Click();
    // F2 takes the printer, F7 prints, F8 previews, where the chooser has the keys; the keys
    // leave the size groups as they are. True when the key was one of them.
    bool FormKeyDown(int key);

    Family family() const;
    RadioGroup* sizeGroup(Family family) const;
    // The layout that the family and the family's own size group choose now.
    virtual const LayoutDef& chosenLayout() const;
    const Setup& setup() const { return setup_; }

protected:
    LabelChooser(QWidget* parent, Setup setup);

    // Prints, or shows in a preview window, the labels of the chosen layout.
    virtual void printLabels();
    virtual void previewLabels();
    // Gives a layout what it prints: the company and the code.
    virtual void feed(LabelLayout& layout) const;

    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFamilySizes();
    void showSelectedSize();

    Setup setup_;
};

// The printer row of every label screen: the list's heading, the list, the button that takes the
// selected printer and the status line, laid out in `layout`.
struct PrinterRow {
    QLabel* heading = nullptr;
    QComboBox* list = nullptr;
    QPushButton* take = nullptr;
    QLabel* status = nullptr;
    QGridLayout* layout = nullptr;
};
PrinterRow printerRow(const QString& heading, const QString& takeText);

// The printer list and status line as a label screen opens: the system's printers in their order,
// the first selected, and the default printer made the application's current printer and named
// on the status line. Returns the default printer's place in the list (-1: none set up).
int openOnDefaultPrinter(QComboBox* list, QLabel* status);
// Takes the printer selected in `list` ("Use printer", F2): the application's current printer
// from now on, named on the status line. Returns its place in the printer list, or nullopt (and
// changes nothing) when no entry is selected.
std::optional<int> takeSelectedPrinter(QComboBox* list, QLabel* status);

// Opens label form `T` for company `coyCode` modally, after `setUp(form)`, and frees it;
// nothing is read back.
template <class T, class SetUp>
void openLabelForm(QWidget* opener, int coyCode, SetUp setUp)
{
    T labelForm(opener);
    labelForm.iCoyCode = coyCode;
    setUp(labelForm);
    ui::showModal(labelForm);
}
template <class T>
void openLabelForm(QWidget* opener, int coyCode)
{
    openLabelForm<T>(opener, coyCode, [](T&) {});
}

// How the stock screens open the label choosers: each opener creates the chooser for its company
// and item, captions it, shows it modally and frees it; nothing is read back.
// The stock hub's "No bar code", "Bar codes (prices)" and "Bar codes (no prices)": the tickets
// of the stock item `matCode` (a stock code), captioned with its description.
void openPriceTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);
void openBarCodeTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);
void openNoPriceBarTickets(QWidget* opener, int coyCode, const QString& matCode, const QString& matDesc);

// The item details screen's "Print labels - no bar codes": the tickets of the detail rows with
// bar code `barCode`.
void openItemTickets(QWidget* opener, int coyCode, const QString& barCode);

} // namespace labels
