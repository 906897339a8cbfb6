#include "publish/PublishSettings.h"

#include "ports/SettingsStore.h"

namespace qv::publishing {

PublishSettings Read(const SettingsStore& store) {
    PublishSettings settings;
    settings.url = store.GetString(settings::kSettings, kUrl, "");
    settings.user = store.GetString(settings::kSettings, kUser, "");
    settings.passwordCommand = store.GetString(settings::kSettings, kPasswordCommand, "");
    settings.afterEveryChange = store.GetInt(settings::kSettings, kAfterEveryChange, 0) == 1;
    return settings;
}

void Write(SettingsStore& store, const PublishSettings& settings) {
    store.WriteString(settings::kSettings, kUrl, settings.url);
    store.WriteString(settings::kSettings, kUser, settings.user);
    store.WriteInt(settings::kSettings, kAfterEveryChange, settings.afterEveryChange ? 1 : 0);
}

} // namespace qv::publishing
