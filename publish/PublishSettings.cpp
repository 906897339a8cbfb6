/*
 * Maps PublishSettings to and from the settings store, all under the kSettings group. Read turns
 * missing keys into empty strings and an unchecked box. Write leaves the password command key
 * alone, so a command the user wrote there survives each save from the dialog.
 */
#include "publish/PublishSettings.h"

#include "ports/SettingsStore.h"
#include "settings/SettingsKeys.h"

namespace qv::publishing {

PublishSettings Read(const SettingsStore& store) {
    PublishSettings values;
    values.url = store.GetString(settings::kSettings, settings::kPublishUrl, "");
    values.user = store.GetString(settings::kSettings, settings::kPublishUser, "");
    values.passwordCommand = store.GetString(settings::kSettings, settings::kPasswordCommand, "");
    // Only a stored 1 turns this on. Any other number, or a missing key, leaves it off.
    values.afterEveryChange =
        store.GetInt(settings::kSettings, settings::kPublishAfterChange, 0) == 1;
    return values;
}

void Write(SettingsStore& store, const PublishSettings& values) {
    store.WriteString(settings::kSettings, settings::kPublishUrl, values.url);
    store.WriteString(settings::kSettings, settings::kPublishUser, values.user);
    store.WriteInt(settings::kSettings, settings::kPublishAfterChange,
                   values.afterEveryChange ? 1 : 0);
}

} // namespace qv::publishing
