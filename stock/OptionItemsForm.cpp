// The option buttons editor.
#include "stock/OptionItemsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"
#include "stock/ListDisCodesForm.h"
#include "stock/OptionButtons.h"
#include "stock/PackageComponents.h"

namespace stock {

namespace {

// The touch buttons of the counter: money green with a green bevel and rounded corners.
const QString kOptionButtonStyle = QStringLiteral(
    "QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e0f0e0, stop:0.5 #c0dcc0, "
    "stop:1 #a0c8a0); border: 2px outset #008000; border-radius: 12px; font-size: 10pt; color: black; }");

} // namespace

TOptionItemsForm::TOptionItemsForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("OptionItemsForm"))
{
    setWindowTitle(QStringLiteral("Option buttons for:  "));
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    OptionBox = new QGroupBox(QStringLiteral("  Item option (buttons)   "));
    CodeEdit = new QLineEdit;
    ui::fitToColumn(CodeEdit, QStringLiteral("STKITEMS"), QStringLiteral("ITEMCODE"));
    CodePickBtn = new QPushButton(QStringLiteral("..."));
    CodePickBtn->setMaximumWidth(30);
    CodePickBtn->setToolTip(QStringLiteral("List stock items"));
    CaptionEdit = new QLineEdit;
    ui::fitToColumn(CaptionEdit, QStringLiteral("STKITEMS"), QStringLiteral("ITEMDESC"));
    PriceEdit = new ui::NumberBox;
    PriceEdit->setAlignment(Qt::AlignRight);
    PriceEdit->setMaximumWidth(110);
    auto* box = new QGridLayout(OptionBox);
    auto* codeLabel = new QLabel(QStringLiteral("Code : "));
    codeLabel->setBuddy(CodeEdit);
    auto* captionLabel = new QLabel(QStringLiteral("Button caption"));
    captionLabel->setBuddy(CaptionEdit);
    auto* priceLabel = new QLabel(QStringLiteral("Price :"));
    priceLabel->setBuddy(PriceEdit);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(CodePickBtn);
    box->addWidget(codeLabel, 0, 0);
    box->addLayout(codeRow, 0, 1);
    box->addWidget(captionLabel, 1, 0);
    box->addWidget(CaptionEdit, 1, 1);
    box->addWidget(priceLabel, 2, 0);
    box->addWidget(PriceEdit, 2, 1, Qt::AlignLeft);

    DBGrid1 = new ui::DataGrid;
    DBGrid1->setColumns({{QStringLiteral("ITEMCODE"), QStringLiteral("Code"), 140},
                         {QStringLiteral("ITEMDESC"), QStringLiteral("Button caption"), 260, 180}});
    DBGrid1->setTitleClicked([](int) {});
    DBGrid1->setRowChanged([this](int) {
        if (!mode_ || mode_->browsing())
            showRow();
    });

    PreviewPanel = new QWidget;
    PreviewPanel->setMinimumSize(2 + 122 * 6, 3 + 52 * 4);
    auto* scroll = new QScrollArea;
    scroll->setWidget(PreviewPanel);
    scroll->setMinimumHeight(3 + 52 * 4 + 6);

    const auto button = [this](const QString& caption, auto click) {
        auto* b = new QPushButton(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    NewBtn = button(QStringLiteral("New button"), [this] { NewBtnClick(); });
    EditBtn = button(QStringLiteral("Edit"), [this] { EditBtnClick(); });
    SaveBtn = button(QStringLiteral("Save"), [this] { SaveBtnClick(); });
    CancelBtn = button(QStringLiteral("Cancel "), [this] { CancelBtnClick(); });
    DeleteBtn = button(QStringLiteral("Delete"), [this] { DeleteBtnClick(); });
    ExitBtn = button(QStringLiteral("Exit"), [this] { ExitBtnClick(); });
    connect(CodePickBtn, &QPushButton::clicked, this, [this] { CodePickBtnClick(); });
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {NewBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* top = new QHBoxLayout;
    top->addWidget(OptionBox, 1);
    top->addWidget(DBGrid1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    layout->addWidget(scroll);
    resize(780, 560);

    using RM = ui::RecordMode;
    mode_ = std::make_unique<RM>(this);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .remove = DeleteBtn, .exit = ExitBtn});
    // Save waits for a code that names an item fit to be an option; Cancel always answers.
    mode_->setButton(RM::SaveButton, SaveBtn, [this](RM::State s) { return s != RM::Browse && codeAccepted_; });
    mode_->setButton(RM::CancelButton, CancelBtn, [](RM::State) { return true; });
    mode_->setRule(CodeEdit, [](RM::State s) { return s == RM::Add; });
    mode_->setRule(CodePickBtn, [](RM::State s) { return s == RM::Add; });
    mode_->setEntryWidgets({OptionBox});
    mode_->setBrowseWidgets({DBGrid1});
    mode_->setFocusTargets(DBGrid1, nullptr);
    mode_->setMode(RM::Browse);
}

TOptionItemsForm::Mode TOptionItemsForm::mode() const
{
    return mode_->adding() ? Mode::Adding : mode_->editing() ? Mode::Editing : Mode::Browsing;
}

bool TOptionItemsForm::isEditing() const
{
    return mode_->changing();
}

TOptionItemsForm::~TOptionItemsForm()
{
    DBGrid1->clearSource();
    rows_.reset();
}

int TOptionItemsForm::optionCount() const
{
    return DBGrid1->rowCount();
}

QList<QPushButton*> TOptionItemsForm::previewButtons() const
{
    return preview_;
}

void TOptionItemsForm::FormActivate()
{
    setBackgroundColour(ui::WheatColour);
    // Once only: the pick list and message boxes activate the editor again when they close.
    if (activated_ || !context.connection)
        return;
    activated_ = true;
    try {
        readRows(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    bHasComponents = optionCount() > 0;
    if (!bHasComponents)
        NewBtnClick();
    else
        showRow();
    buildPreview();
}

void TOptionItemsForm::FormClose()
{
    qDeleteAll(preview_);
    preview_.clear();
    DBGrid1->clearSource();
    rows_.reset();
}

void TOptionItemsForm::readRows(qint64 keepRow)
{
    DBGrid1->clearSource();
    if (!rows_)
        rows_ = std::make_unique<db::Query>(*context.connection);
    openOptionRows(*rows_, context.coyCode, context.matCode);
    DBGrid1->setSource(rows_.get());
    if (DBGrid1->isEmpty())
        return;
    DBGrid1->setCurrentRow(0);
    if (keepRow != 0) {
        for (int row = 0; row < DBGrid1->rowCount(); ++row) {
            DBGrid1->setCurrentRow(row);
            if (rows_->recordId() == keepRow)
                break;
        }
    }
}

void TOptionItemsForm::buildPreview()
{
    qDeleteAll(preview_);
    preview_.clear();
    if (!context.connection)
        return;
    try {
        db::Query rows(*context.connection);
        openOptionRows(rows, context.coyCode, context.matCode);
        for (; !rows.eof(); rows.next()) {
            auto* b = new QPushButton(rows.asString(QStringLiteral("ITEMDESC")), PreviewPanel);
            b->setStyleSheet(kOptionButtonStyle);
            b->setFocusPolicy(Qt::NoFocus);
            b->setProperty("tag", rows.value(QStringLiteral("SOLD")).toInt());
            b->setGeometry(QRect(optionButtonPosition(int(preview_.size())), QSize(120, 50)));
            b->show();
            preview_ << b;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    const int rowsUsed = std::max(4, int((preview_.size() + 5) / 6));
    PreviewPanel->setMinimumSize(2 + 122 * 6, 3 + 52 * rowsUsed);
    PreviewPanel->resize(PreviewPanel->minimumSize());
}

void TOptionItemsForm::showRow()
{
    if (DBGrid1->currentRow() < 0)
        return;
    showing_ = true;
    CodeEdit->setText(DBGrid1->currentValue(QStringLiteral("ITEMCODE")).toString().trimmed());
    CaptionEdit->setText(DBGrid1->currentValue(QStringLiteral("ITEMDESC")).toString());
    PriceEdit->setMoney(db::moneyValue(DBGrid1->currentValue(QStringLiteral("ITEMPRICE")), QStringLiteral("ITEMPRICE")));
    showing_ = false;
}

void TOptionItemsForm::acceptCode(bool accepted)
{
    codeAccepted_ = accepted;
    mode_->refresh();
}

void TOptionItemsForm::CodeEditChange()
{
    const QString code = CodeEdit->text().trimmed();
    if (showing_ || code.isEmpty() || !context.connection)
        return;
    ComponentLookup lookup;
    try {
        lookup = lookUpComponent(*context.connection, context.coyCode, context.matCode, code, ComponentKind::Package);
    } catch (const db::Error&) {
        acceptCode(false);
        return;
    }
    if (lookup.result == ComponentLookup::IsParent) {
        acceptCode(false);
        ui::refuse(kOptionOfItself);
        return;
    }
    if (lookup.result != ComponentLookup::Accepted) {
        acceptCode(false);
        return;
    }
    acceptCode(true);
    if (mode_->adding()) {
        CaptionEdit->setText(lookup.item->desc);
        PriceEdit->setMoney(lookup.item->retail);
    }
}

void TOptionItemsForm::CodePickBtnClick()
{
    TListDisCodesForm list(this);
    list.iCoyCode = context.coyCode;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    if (list.bSelected)
        CodeEdit->setText(list.CodeHolder);
}

void TOptionItemsForm::NewBtnClick()
{
    nextButton_ = 1;
    if (optionCount() > 0)
        nextButton_ = DBGrid1->value(DBGrid1->rowCount() - 1, QStringLiteral("SOLD")).toInt() + 1;
    codeAccepted_ = false;
    mode_->setMode(ui::RecordMode::Add);
    showing_ = true;
    CodeEdit->clear();
    CaptionEdit->clear();
    PriceEdit->setText(QStringLiteral("0.00"));
    showing_ = false;
    CodeEdit->setFocus();
}

void TOptionItemsForm::EditBtnClick()
{
    if (optionCount() == 0) {
        ui::refuse(kNoOptionsToEdit);
        return;
    }
    showRow();
    oldPrice_ = PriceEdit->money().value_or(sys::Money());
    codeAccepted_ = true;
    mode_->setMode(ui::RecordMode::Edit);
    CaptionEdit->setFocus();
}

void TOptionItemsForm::SaveBtnClick()
{
    if (mode_->browsing())
        return;
    const OptionEntry entry{CodeEdit->text().trimmed(), CaptionEdit->text(), PriceEdit->money().value_or(sys::Money())};
    if (entry.code.isEmpty()) {
        ui::refuse(kSelectOptionCode);
        return;
    }
    if (!SaveBtn->isEnabled())
        return;
    qint64 kept = 0;
    try {
        if (mode_->adding()) {
            addOptionButton(*context.connection, context.coyCode, context.matCode, entry, nextButton_);
        } else {
            kept = rows_->recordId();
            changeOptionButton(*context.connection, kept, context.coyCode, context.matCode, entry, oldPrice_);
        }
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kComponentNotSaved);
        return;
    }
    bHasComponents = true;
    bModified = true;
    mode_->setMode(ui::RecordMode::Browse);
    try {
        readRows(kept);
        if (kept == 0 && !DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(DBGrid1->rowCount() - 1);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    buildPreview();
    showRow();
}

void TOptionItemsForm::CancelBtnClick()
{
    mode_->setMode(ui::RecordMode::Browse);
    showRow();
}

void TOptionItemsForm::DeleteBtnClick()
{
    if (optionCount() == 0 || DBGrid1->currentRow() < 0)
        return;
    const int row = DBGrid1->currentRow();
    try {
        deleteOptionButton(*context.connection, rows_->recordId());
        readRows(0);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kComponentNotSaved);
        return;
    }
    if (!DBGrid1->isEmpty())
        DBGrid1->setCurrentRow(std::min(row, optionCount() - 1));
    buildPreview();
    showRow();
}

void TOptionItemsForm::ExitBtnClick()
{
    try {
        bHasComponents = updateOptionMarker(*context.connection, context.coyCode, context.matCode);
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kComponentNotSaved);
    }
    done(QDialog::Accepted);
}

} // namespace stock
