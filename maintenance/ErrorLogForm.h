// The viewer of an import's error log: each line of the file with its line number.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QPushButton;
class QTableWidget;

namespace maintenance {

class TErrorLogForm : public ui::Form {
public:
    explicit TErrorLogForm(QWidget* parent = nullptr);

    void FormShow() override;

    // Set by the opener.
    QString sFileName;

    QTableWidget* LogGrid = nullptr;
    QPushButton* ExitBtn = nullptr;
};

} // namespace maintenance
