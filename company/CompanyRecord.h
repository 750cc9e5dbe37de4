// Helpers of the two company control editors: the default item type list, the GST basis
// choice, and reading and showing the record's numbers.
#pragma once

#include <QList>
#include <QString>

class QRadioButton;

namespace company {

// What both editors of the company record say when its save fails.
inline const QString CompanySaveFailedText = QStringLiteral("Save did not succeed...try again.");

struct ItemTypeChoice {
    QString caption;
    QString code;
};

// "Vehicles" VEH, "Computers" COMP, "Electrical " ELEC, "Other plant" OP, "Marine" MAR, "General" GEN.
const QList<ItemTypeChoice>& itemTypeChoices();
// The list position of a stored item type; an empty or unknown code is "Vehicles".
int itemTypeIndex(const QString& code);

// Ticks the basis radio of `code` ("P", "H", "I"); none for any other code.
void setBasisChoice(QRadioButton* payments, QRadioButton* hybrid, QRadioButton* invoice, const QString& code);
// The code of the ticked basis radio; empty when none is ticked.
QString basisChoice(QRadioButton* payments, QRadioButton* hybrid, QRadioButton* invoice);

QString wholeNumberText(double value);     // 1000 -> "1000"
QString shortestNumberText(double value);  // 12.5 -> "12.5", 15 -> "15"

// The number typed in a box; throws std::invalid_argument when it is not one.
double parseNumber(const QString& text);
// The whole number typed in a box; throws std::invalid_argument when it is not one.
qint64 parseWholeNumber(const QString& text);

} // namespace company
