// The progress window of long runs.
#include "platform/ui/ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace ui {

// The range 0 to 0 makes a busy bar until carryOn() sets a total.
ProgressDialog::ProgressDialog(const QString& label, QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 0, parent))
{
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    // By default the bar resets and the window hides on reaching the maximum; a run may still have
    // work to report then.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::carryOn(int done, int total)
{
    if (dialog_->maximum() != total)
        dialog_->setMaximum(total);
    dialog_->setValue(std::min(done, total));
    // Delivers a waiting click on "Cancel" before the flag is read below; other pending events run
    // here too.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

void ProgressDialog::setLabel(const QString& label)
{
    dialog_->setLabelText(label);
}

bool ProgressDialog::cancelled() const
{
    return dialog_->wasCanceled();
}

} // namespace ui
