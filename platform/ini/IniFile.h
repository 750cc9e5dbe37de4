// An ini file with Windows semantics: sections and keys found without regard to case, values
// kept exactly as written, the order of sections and keys kept. Saving writes a temporary file
// and renames it over the old one, so a crash never leaves half a file.
#pragma once

#include <QString>
#include <QStringList>

namespace ini {

// The text of a file written by this system (UTF-8, with or without a byte-order mark) or by an
// older Windows program (code page 1252): UTF-8 when the bytes are valid UTF-8, else cp1252.
QString decodeText(QByteArray bytes);

class IniFile {
public:
    // Reads `path` when it exists (a missing file is an empty one; nothing is created until save()).
    explicit IniFile(const QString& path);

    QString path() const;
    bool exists() const;  // the file was there when read, or has been saved

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    double readFloat(const QString& section, const QString& key, double def = 0) const;
    bool readBool(const QString& section, const QString& key, bool def = false) const;  // "1"/"0"

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeFloat(const QString& section, const QString& key, double value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // Writes the file (creating its folder when missing). Throws std::runtime_error on failure.
    void save() const;

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QList<Entry> entries; };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    QString path_;
    bool exists_ = false;
    QList<QString> leading_;  // lines before the first section, kept as they were
    QList<Section> sections_;
};

} // namespace ini
