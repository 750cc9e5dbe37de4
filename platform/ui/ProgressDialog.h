// The progress of a long run (a posting, a report over a whole stock file): a window with a bar
// and a "Cancel" button, shown only when the run lasts long enough to need it. The run asks
// `carryOn` as it goes and stops when the user cancelled; what it wrote is then its own to
// undo (a posting rolls back its transaction, so cancelling loses nothing).
#pragma once

#include <memory>

#include <QString>

class QProgressDialog;
class QWidget;

namespace ui {

class ProgressDialog {
public:
    ProgressDialog(const QString& label, QWidget* parent);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    // Shows `done` of `total` and lets the window be used; false once "Cancel" was pressed.
    bool carryOn(int done, int total);
    // Says what the run is doing now, in place of the label it was made with.
    void setLabel(const QString& label);
    bool cancelled() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace ui
