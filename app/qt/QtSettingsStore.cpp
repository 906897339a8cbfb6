/*
 * Maps the SettingsStore's section and key reads and writes onto one QSettings, whose
 * "section/key" names form the INI file's groups. Reads return the fallback when a value is absent
 * or cannot be used as the type asked for.
 */
#include "app/qt/QtSettingsStore.h"

namespace qv {

QtSettingsStore::QtSettingsStore()
    // The native format on Linux is the INI form in ~/.config/Nevlan/Quorvane.conf, the file the
    // command-line tool reads too.
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Nevlan"),
                QStringLiteral("Quorvane")) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(iniPath, QSettings::IniFormat) {}

// Section "view" and key "days" give "view/days", which QSettings keeps as key "days" under group
// [view].
QString QtSettingsStore::KeyOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

int QtSettingsStore::GetInt(const std::string& section, const std::string& key,
                            int fallback) const {
    const QVariant value = settings_.value(KeyOf(section, key));
    if (!value.isValid())
        return fallback;
    bool ok = false;
    // An INI file gives values back as text, so the number is read from the trimmed text: " 7 "
    // reads as 7, "7x" as the fallback.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : fallback; // garbage reads as absent
}

std::string QtSettingsStore::GetString(const std::string& section, const std::string& key,
                                       const std::string& fallback) const {
    const QVariant value = settings_.value(KeyOf(section, key));
    // An INI value holding commas comes back as a string list; it reads as absent rather than
    // being joined.
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return fallback;
    return value.toString().toStdString();
}

void QtSettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
    settings_.setValue(KeyOf(section, key), value);
}

void QtSettingsStore::WriteString(const std::string& section, const std::string& key,
                                  const std::string& value) {
    settings_.setValue(KeyOf(section, key), QString::fromStdString(value));
}

} // namespace qv
