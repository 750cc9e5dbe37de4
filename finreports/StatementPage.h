// How a financial statement's lines go onto A4 pages: the page header ("Printed on :" and the
// page number), the title on the first page, the column headings on every page, and each line
// with its account code, caption and amounts at the statement's columns. Nothing is worked out
// here: the figures come printed from the statements unit.
#pragma once

#include <array>

#include <QDate>
#include <QStringList>

#include "finreports/Statements.h"
#include "platform/report/Document.h"

namespace finreports {

struct StatementLayout {
    std::array<double, 4> columnRight{};  // the right edge of each amount column in mm (0: not used)
    double columnWidth = 28;
    std::array<QString, 4> headings;      // over the columns on every page
    bool titleRules = false;              // the title between two grey rules
    bool titleUnderlined = false;
    bool reportTitleInHeader = false;     // the report's own name in the page header
};

// The pages of `statement`; none when it has nothing to print. `printed` is the print date.
report::Document statementDocument(const Statement& statement, const StatementLayout& layout, const QDate& printed);

} // namespace finreports
