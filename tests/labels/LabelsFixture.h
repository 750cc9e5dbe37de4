// The fixture of the label tests: a data folder with company 1, a New Zealand locale for the
// currency texts, a fixed day for specials, and the platform's test printers (the second one
// the default), which write each job to a PDF file named after the printer.
#pragma once

#include <memory>
#include <optional>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "labels/LabelChooser.h"
#include "labels/RadioGroup.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "stock/StockItems.h"
#include "support/DataFixture.h"

namespace labels_tests {

inline const QStringList kPrinters = {"Office laser", "Brother QL-700", "Zebra LP2844", "Dymo LabelWriter 450"};
inline const QString kDefaultPrinter = kPrinters.at(1);

// The locale for a test's scope; the previous one comes back after it.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};

// The open preview window captioned `caption`, or nullptr.
inline report::PreviewWindow* openPreview(const QString& caption = QStringLiteral("Label"))
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* preview = dynamic_cast<report::PreviewWindow*>(window);
        if (preview && preview->isVisible() && preview->windowTitle() == caption)
            return preview;
    }
    return nullptr;
}

// Clicks family `family`, then size `size` of its group, as the mouse does.
inline void choose(labels::LabelChooser& chooser, int family, int size)
{
    chooser.RadioGroup2->button(family)->click();
    chooser.sizeGroup(labels::Family(family))->button(size)->click();
}

class LabelsTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        insert("CBCNTRL", {{"COYCODE", coy}, {"BUSNAME", "Harbour Marine"}});
        printers.writePdfsTo(pdfs.path());
    }
    void TearDown() override
    {
        while (report::PreviewWindow* preview = openPreview())
            preview->close();
        report::setCurrentPrinter(QString());
    }

    // A stock item of the company with its keys and the fields given.
    void addItem(const QString& matCode, const QVariantMap& fields = {})
    {
        QVariantMap row{{"COYCODE", coy},        {"MATCODE", matCode},  {"MATCODECOY", stock::itemLinkKey(matCode, coy)},
                        {"MATDESC", "Item " + matCode}, {"MATACTIVE", 1}, {"MATPRICE", 10.0}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            row.insert(it.key(), it.value());
        insert("MATERIALS", row);
    }
    // A detail row (size, style, serial unit) of stock item `stkCode`.
    void addDetail(const QString& stkCode, const QString& itemCode, const QString& barCode, const QString& desc,
                   double price)
    {
        insert("STKITEMS", {{"COYCODE", coy}, {"STKCODE", stkCode}, {"ITEMCODE", itemCode},
                            {"MATCODECOY", stock::itemLinkKey(stkCode, coy)}, {"BARCODE", barCode},
                            {"ITEMDESC", desc}, {"ITEMPRICE", price}, {"EDITION", "CLSH"}});
    }

    const int coy = 1;
    LocaleScope locale{QLocale(QLocale::English, QLocale::NewZealand)};
    sys::FixedClock clock{QDate(2024, 2, 29)};
    QTemporaryDir pdfs;
    report::TestPrinters printers{kPrinters, 1};
};

} // namespace labels_tests
