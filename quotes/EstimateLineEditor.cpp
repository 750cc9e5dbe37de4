// The shared buttons, close rule and connection of the estimate line editors.
#include "quotes/EstimateLineEditor.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "quotes/JobEstimates.h"

namespace quotes {

QString saveFailureText(const db::Error& error)
{
    return error.message() == kEstimateGone ? kEstimateGone : kSaveFailed;
}

QString generalText(sys::Money value)
{
    return sys::Quantity::fromThousandths(value.cents() * 10).text();
}

EstimateLineEditor::EstimateLineEditor(QWidget* parent, const QString& section, const QColor& colour)
    : ui::DataForm(parent, section)
{
    setBackgroundColour(colour);
    // Left only through "&Cancel" and "E&xit".
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    AnotherBtn = new QPushButton(QStringLiteral("&Another"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : {SaveBtn, CancelBtn, AnotherBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(AnotherBtn, &QPushButton::clicked, this, [this] { AnotherBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

EstimateLineEditor::~EstimateLineEditor() = default;

QHBoxLayout* EstimateLineEditor::buttonRow()
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {SaveBtn, CancelBtn, AnotherBtn, ExitBtn})
        row->addWidget(b);
    return row;
}

void EstimateLineEditor::FormActivate()
{
    // Activation repeats whenever a pick list or message closes; the entry in progress stays.
    if (initialised_)
        return;
    initialised_ = true;
    try {
        connection();
    } catch (const db::Error&) {
        // The editor opens all the same; its first read or write says what is wrong.
    }
    initialise();
}

void EstimateLineEditor::setButtons(bool canSave)
{
    const bool entering = bAdding || bEditing;
    SaveBtn->setEnabled(entering && canSave);
    CancelBtn->setEnabled(entering);
    ExitBtn->setEnabled(!entering);
    AnotherBtn->setEnabled(!entering);
}

void EstimateLineEditor::CancelBtnClick()
{
    leave();
}

void EstimateLineEditor::ExitBtnClick()
{
    leave();
}

void EstimateLineEditor::leave()
{
    bCanClose = true;
    leaving_ = true;
    accept();
    leaving_ = false;
}

bool EstimateLineEditor::FormCloseQuery()
{
    return leaving_;
}

void EstimateLineEditor::FormClose()
{
    bRunning = false;
    closeConnection();
}

} // namespace quotes
