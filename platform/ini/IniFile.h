// An ini file with Windows semantics: sections and keys found without regard to case, values
// kept exactly as written, the order of sections and keys kept. Saving writes a temporary file
// and renames it over the old one, so a crash never leaves half a file.
//
// A value is read without the blanks around it, as Windows reads it; a value with blanks at
// either end is written inside double quotes, which Windows readers take off again, so that an
// indented text keeps its indent. A file shared by several workstations is changed through
// IniFile::edit, which holds the file's lock from the read to the save.
#pragma once

#include <functional>
#include <stdexcept>

#include <QString>
#include <QStringList>

namespace ini {

// The file's lock is held by another workstation or program for longer than a save takes.
class IniBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

    // A read-modify-write that no other writer through edit() can come between: takes the lock
    // file beside `path` (path + ".lock"), reads the file, lets `change` change it and saves it
    // when anything was written or deleted, then removes the lock. Saves of other workstations
    // waiting at the same time take turns; IniBusy is thrown when one holder keeps the lock for
    // a few seconds (a save takes milliseconds), or the turns before this one take twenty. A lock
    // file without its holder written in it (a save killed while making it) holds nothing once it
    // is older than a save takes to write its holder. Throws std::runtime_error when the file
    // cannot be written, and whatever `change` throws (the file is then left as it was).
    static void edit(const QString& path, const std::function<void(IniFile&)>& change);

private:
    struct Entry { QString key; QString value; };
    struct Section { QString name; QList<Entry> entries; };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    QString path_;
    bool exists_ = false;
    bool changed_ = false;  // written or deleted since read
    QList<QString> leading_;  // lines before the first section, kept as they were
    QList<Section> sections_;
};

} // namespace ini
