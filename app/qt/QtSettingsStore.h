#pragma once

#include "ports/SettingsStore.h"

#include <QSettings>

namespace qv {

// The settings store on QSettings: organisation "Nevlan", application "Quorvane", INI form
// (~/.config/Nevlan/Quorvane.conf), sections as groups.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();
    // A store on an explicit file, for tests.
    explicit QtSettingsStore(const QString& iniPath);

    int GetInt(const std::string& section, const std::string& key, int fallback) const override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& fallback) const override;
    void WriteInt(const std::string& section, const std::string& key, int value) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;

    // Raw access for values that are not plain numbers or strings (the bar's saved layout).
    QSettings& Raw() { return settings_; }

private:
    static QString KeyOf(const std::string& section, const std::string& key);
    mutable QSettings settings_;
};

} // namespace qv
