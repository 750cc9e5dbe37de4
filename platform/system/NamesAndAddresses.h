// How a person's name and a postal address are put together from the parts a record keeps, in
// one place for every screen, stored name and printed document.
//
// Use:
//     sys::joinedName({first, middle, last})            // "Peter Brown" when there is no middle name
//     sys::addressLines({post1, post2, post3}, {street1, street2, street3}, postCode)
#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The parts of a name joined by single blanks: each part trimmed, empty parts left out.
QString joinedName(const QStringList& parts);

// The lines of an address as documents print it: the postal lines when the record has any, else
// the street lines; blank lines left out and the post code after the last line ("Auckland 1011"),
// or on a line of its own when there is no other. At most three lines.
QStringList addressLines(const QStringList& postal, const QStringList& street, const QString& postCode);

} // namespace sys
