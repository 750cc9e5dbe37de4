// The pick-list contract: the opener sets the company code `iCoyCode` (and any filter), shows
// the list modally and reads back `bSelected` and the chosen code `CodeHolder`. An opener that
// sets no company gets the codes of the first company row.
#pragma once

#include <QString>

#include "platform/ui/Form.h"

namespace db {
class Connection;
}

namespace ui {

// `iCoyCode` of a list whose opener set none.
inline constexpr int NoCompany = -1;

// COYCODE of the first row of CBCNTRL in company-code order; 0 when there is none.
int firstCompanyCode(db::Connection& connection);

class PickListForm : public Form {
public:
    explicit PickListForm(QWidget* parent = nullptr, const QString& section = {},
                          Placement placement = Placement::Position);

    int iCoyCode = NoCompany;
    bool bSelected = false;
    QString CodeHolder;

    // The company the list works on: iCoyCode, or the first company when the opener set none
    // (iCoyCode is then set to it).
    int companyCode(db::Connection& connection);
    // Takes `code` as the choice and closes the list with the OK result.
    void selectCode(const QString& code);
};

} // namespace ui
