// TItemsForm: adds a customer's service item or edits one, with the captions of the item's
// kind; general items pick their brand, model and type from the company's code tables. Opened
// only from the items hub, which gives it its connection, its company and the selected item.
#pragma once

#include <QString>

#include "customers/ServiceItems.h"
#include "platform/ui/Form.h"
#include "platform/ui/ShownRecord.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace customers {

class TItemsForm : public ui::Form {
public:
    explicit TItemsForm(QWidget* parent = nullptr);
    ~TItemsForm() override;

    // Set by the opener. item.itemId is the item edited; once saved, the item saved.
    ServiceItemContext item;
    bool bEdit = false;
    QString sItemType;

    QGroupBox* ItemGroup = nullptr;
    QLineEdit* edCliCode = nullptr;
    QPushButton* CliPickBtn = nullptr;
    QLabel* CliNameLabel = nullptr;
    QLineEdit* edRegio = nullptr;
    QLineEdit* edDesc = nullptr;     // ITEMDESC (brand code of a general item)
    QPushButton* BrandPickBtn = nullptr;
    QLabel* BrandLabel = nullptr;
    QLineEdit* edVin = nullptr;      // ITEMID1 (model code of a general item)
    QPushButton* ModelPickBtn = nullptr;
    QLabel* ModelLabel = nullptr;
    QLineEdit* edType = nullptr;     // general items: the type code
    QPushButton* TypePickBtn = nullptr;
    QLabel* TypeLabel = nullptr;
    QLineEdit* edId2 = nullptr;
    QLineEdit* edId3 = nullptr;
    QLineEdit* edId4 = nullptr;
    QLineEdit* edId5 = nullptr;
    QDateEdit* DatePicker = nullptr;
    QCheckBox* OwnsCheck = nullptr;
    QCheckBox* ActiveCheck = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormActivate() override;
    void edCliCodeChange();
    void edRegioExit();
    void edDescChange();
    void edVinChange();
    void edTypeChange();
    void CliPickBtnClick();
    void BrandPickBtnClick();
    void ModelPickBtnClick();
    void TypePickBtnClick();
    void SaveBtnClick();
    void CancelBtnClick();

    bool validCustomer() const { return bValidCust; }

private:
    void layoutKind();
    void loadItem();
    void clearItem();
    bool isGeneral() const { return sItemType == QLatin1String("GEN"); }
    void lookUpCode(QLineEdit* box, QLabel* label, const QString& table, const QString& codeField,
                    const QString& descField, const QString& missing);
    bool bValidCust = false;
    bool activated_ = false;
    QLabel* captions_[8] = {};
    // The stored item shown for editing, compared with the item as stored when the edit is saved.
    ui::ShownRecord shown_{QStringLiteral("item"), QStringLiteral("PMCUSTITEMS"),
                           {{QStringLiteral("CLICODE"), QStringLiteral("Customer")},
                            {QStringLiteral("ITEMREGIO"), QStringLiteral("Registration")},
                            {QStringLiteral("ITEMDESC"), QStringLiteral("Description")},
                            {QStringLiteral("ITEMID1"), QStringLiteral("Identification 1")},
                            {QStringLiteral("ITEMID2"), QStringLiteral("Identification 2")},
                            {QStringLiteral("ITEMID3"), QStringLiteral("Identification 3")},
                            {QStringLiteral("ITEMID4"), QStringLiteral("Identification 4")},
                            {QStringLiteral("ITEMID5"), QStringLiteral("Identification 5")},
                            {QStringLiteral("ITEMDATE"), QStringLiteral("Date")},
                            {QStringLiteral("CUSTOWNS"), QStringLiteral("Customer owns it")},
                            {QStringLiteral("ITEMACTIVE"), QStringLiteral("Active")},
                            {QStringLiteral("ITEMNOTES"), QStringLiteral("Notes")}}};
};

} // namespace customers
