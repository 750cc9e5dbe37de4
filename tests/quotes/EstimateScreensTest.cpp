// The estimate form, its line editors and its print dialog fit a 1024 x 768 screen. With
// ESTIMATE_SCREENSHOTS set to a folder, their pictures are written there for a look.
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "quotes/ClientQuoteForm.h"
#include "quotes/DisQuoteForm.h"
#include "quotes/PltQuoteForm.h"
#include "quotes/QuoteDiaForm.h"
#include "quotes/TSQuoteForm.h"
#include "tests/quotes/EstimatesFixture.h"

namespace quotes_tests {
namespace {

// Shows `widget` at its size on a 1024 x 768 screen, checks that it fits and keeps its picture.
void showAndKeep(QWidget& widget, const QString& name)
{
    widget.show();
    EXPECT_LE(widget.minimumSizeHint().width(), 1024) << name.toStdString();
    EXPECT_LE(widget.minimumSizeHint().height(), 740) << name.toStdString();
    const QString folder = qEnvironmentVariable("ESTIMATE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name));
}

class EstimateScreens : public EstimatesTest {};

TEST_F(EstimateScreens, TheFormItsEditorsAndThePrintDialogFitTheScreen)
{
    addFullEstimate();
    quotes::TClientQuoteForm form;
    form.iCoyCode = 1;
    form.runShow();
    form.resize(1024, 740);
    showAndKeep(form, "estimate-form.png");
    for (int page = 1; page < form.PageControl->count(); ++page) {
        form.PageControl->setCurrentIndex(page);
        showAndKeep(form, QStringLiteral("estimate-form-page%1.png").arg(page));
    }
    form.close();

    const auto editor = [this](quotes::EstimateLineEditor& f, const QString& name) {
        f.iCoyCode = 1;
        f.ClientCode = "SMITH";
        f.sJobNo = "SMITH-3";
        f.sQuoteNum = "SMITH-3-1-0/1";
        f.bAdding = true;
        f.runShow();
        showAndKeep(f, name);
        f.close();
    };
    quotes::TTSQuoteForm labour;
    editor(labour, "estimate-labour-editor.png");
    quotes::TDisQuoteForm materials;
    editor(materials, "estimate-materials-editor.png");
    quotes::TPltQuoteForm plant;
    editor(plant, "estimate-plant-editor.png");

    quotes::TQuoteDiaForm print;
    print.iCoyCode = 1;
    print.sCliCode = "SMITH";
    print.runShow();
    showAndKeep(print, "estimate-print-dialog.png");
    print.close();
}

} // namespace
} // namespace quotes_tests
