// TOptionItemsForm ("Option buttons for:  "): the option buttons of the stock hub's current
// item, each another stock item with its caption and price, and a live preview of the touch
// buttons as the counter shows them. It works on the hub's connection and exists only inside it.
#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "platform/system/Money.h"
#include "platform/ui/Form.h"
#include "stock/StockHubContext.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class NumberBox;
class RecordMode;
}

namespace stock {

class TOptionItemsForm : public ui::Form {
public:
    explicit TOptionItemsForm(QWidget* parent = nullptr);
    ~TOptionItemsForm() override;

    // Set by the hub: the item, its company and the connection.
    StockHubContext context;
    // Read back by the hub.
    bool bHasComponents = false;
    bool bModified = false;

    enum class Mode { Browsing, Adding, Editing };
    Mode mode() const;
    bool isEditing() const override;
    void FormActivate() override;
    void FormClose() override;

    void NewBtnClick();
    void EditBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void CodePickBtnClick();
    void CodeEditChange();

    // The preview's buttons, in order.
    QList<QPushButton*> previewButtons() const;

    QGroupBox* OptionBox = nullptr;  // "  Item option (buttons)   "
    QLineEdit* CodeEdit = nullptr;
    QPushButton* CodePickBtn = nullptr;
    QLineEdit* CaptionEdit = nullptr;
    ui::NumberBox* PriceEdit = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QWidget* PreviewPanel = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;  // "Cancel "
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

private:
    void acceptCode(bool accepted);
    void readRows(qint64 keepRow);
    void showRow();
    void buildPreview();
    int optionCount() const;

    std::unique_ptr<ui::RecordMode> mode_;
    bool codeAccepted_ = false;  // the typed code names an item that may be an option
    bool activated_ = false;
    bool showing_ = false;
    int nextButton_ = 1;
    sys::Money oldPrice_;
    std::unique_ptr<db::Query> rows_;
    QList<QPushButton*> preview_;
};

} // namespace stock
