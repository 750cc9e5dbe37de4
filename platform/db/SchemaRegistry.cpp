// The schema registry: table declarations looked up by table or file name.
#include "platform/db/Schema.h"

#include "platform/db/Error.h"

namespace db {

const Field* TableDef::field(const QString& fieldName) const
{
    for (const Field& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexTag* TableDef::tag(const QString& tagName) const
{
    for (const IndexTag& t : tags)
        if (t.name.compare(tagName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

Schema& Schema::instance()
{
    static Schema schema;
    return schema;
}

QString Schema::normalName(const QString& nameOrFile)
{
    QString name = nameOrFile.trimmed();
    const int slash = qMax(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    if (name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toUpper();
}

void Schema::add(TableDef table)
{
    table.name = normalName(table.name);
    // Two declarations of one table would leave the data folder with whichever came last.
    for (const auto& existing : tables_)
        if (existing->name == table.name)
            throw Error(QStringLiteral("The table %1 is declared twice.").arg(table.name));
    tables_.push_back(std::make_unique<TableDef>(std::move(table)));
    const TableDef* added = tables_.back().get();
    for (const QString& key : {added->name, normalName(added->fileName)})
        if (!byName_.contains(key))
            byName_.insert(key, added);
}

const TableDef* Schema::find(const QString& nameOrFile) const
{
    // Callers mostly give the name as declared: found without making a copy (a name that
    // normalName() would still shorten is not one it gives).
    if (const auto found = byName_.constFind(nameOrFile);
        found != byName_.cend() && !nameOrFile.endsWith(QLatin1String(".DBF")))
        return *found;
    return byName_.value(normalName(nameOrFile), nullptr);
}

const TableDef& Schema::get(const QString& nameOrFile) const
{
    if (const TableDef* t = find(nameOrFile))
        return *t;
    throw Error(QStringLiteral("The table %1 is not known.").arg(nameOrFile), ErrorKind::Missing);
}

QList<const TableDef*> Schema::tables() const
{
    QList<const TableDef*> list;
    for (const auto& t : tables_)
        list.append(t.get());
    return list;
}

} // namespace db
