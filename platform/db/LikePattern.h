// The pattern of a search box: the typed text looked for anywhere in a field, for a condition
// written "UPPER(FIELD) LIKE UPPER(:sText) ESCAPE '\'". Values are bound, so a pattern can only
// widen what a list shows. The backslash is the escape character the conditions declare, so
// that it means the same on both engines; a typed backslash is looked for as itself.
//
//     q.add("AND UPPER(MATDESC) LIKE UPPER(:sMatDesc) ESCAPE '\\'");
//     q.bind("sMatDesc", db::containsPattern(typed.trimmed()));
#pragma once

#include <QString>

namespace db {

// Literal: "%" and "_" typed are looked for as themselves ("100%" finds "100%" only), as in
// every search box that is not a pattern. Typed: they keep their LIKE meaning ("%" any run of
// characters, "_" any one), for the lists whose staff type patterns.
enum class Wildcards { Literal, Typed };

// "%" + text + "%", escaped for ESCAPE '\'.
QString containsPattern(const QString& text, Wildcards wildcards = Wildcards::Literal);

} // namespace db
