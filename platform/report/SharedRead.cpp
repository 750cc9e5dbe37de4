// One ordered read shared by the slices of a sub-detail section.
#include "platform/report/SharedRead.h"

#include <QHash>

#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace report {

struct SharedRead::State {
    std::unique_ptr<db::Query> query;
    QStringList keyFields;
    QHash<QString, int> places;  // a key's texts, joined -> its place in the order of the slices
    QStringList fields;
    QList<int> keyColumns;
    bool started = false;
    // The key of the row last placed and its place: rows of one key come together.
    QStringList lastKey;
    int lastPlace = -1;

    static QString joined(const QStringList& key)
    {
        QStringList texts;
        for (const QString& text : key)
            texts << text.trimmed();
        return texts.join(QChar(0x1f));
    }

    void start()
    {
        if (started)
            return;
        started = true;
        if (!query->active())
            query->open();
        query->first();
        fields = query->fieldNames();
        for (const QString& name : keyFields) {
            const int column = int(fields.indexOf(name, Qt::CaseInsensitive));
            if (column < 0)
                throw db::Error(QStringLiteral("Unknown field \"%1\".").arg(name));
            keyColumns << column;
        }
    }

    // The place of the current row's key, -1 for a key that no slice asks for.
    int currentPlace()
    {
        QStringList key;
        key.reserve(keyColumns.size());
        for (int column : keyColumns)
            key << query->value(column).toString();
        if (!lastKey.isEmpty() && key == lastKey)
            return lastPlace;
        lastPlace = places.value(joined(key), -1);
        lastKey = std::move(key);
        return lastPlace;
    }

    // The rows of the slice at `place`: those of earlier places and of keys not asked for are
    // passed over; the first row of a later place, or of a key not asked for after the slice's
    // own rows, ends it.
    RowSet take(int place)
    {
        start();
        RowSet rows(fields);
        bool begun = false;
        for (; !query->eof(); query->next()) {
            const int at = currentPlace();
            if (at == place) {
                begun = true;
                QVariantList values;
                values.reserve(fields.size());
                for (int column = 0; column < fields.size(); ++column)
                    values << query->value(column);
                rows.add(values);
            } else if (begun || at > place) {
                break;
            }
        }
        return rows;
    }
};

SharedRead::SharedRead(std::unique_ptr<db::Query> query, const QStringList& keyFields, const QList<QStringList>& keys)
    : state_(std::make_shared<State>())
{
    state_->query = std::move(query);
    state_->query->readOnce();
    state_->keyFields = keyFields;
    for (int i = 0; i < keys.size(); ++i)
        state_->places.insert(State::joined(keys.at(i)), i);
}

Source SharedRead::slice(const QStringList& key) const
{
    const auto place = state_->places.constFind(State::joined(key));
    if (place == state_->places.constEnd())
        return {};
    return state_->take(*place);
}

} // namespace report
