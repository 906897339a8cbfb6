#include "controls/qt/EntryKindName.h"

#include "settings/qt/QtTranslation.h"

namespace qv {

QString EntryKindName(EntryKind kind) {
    // Translators: the kind of an entry, in the narrow first column of the Upcoming Days panel
    // and beside each entry the Find in Almanac window lists.
    switch (kind) {
    case EntryKind::Birthday:
        return QtTrIn("entry kind", "Birthday");
    case EntryKind::SpecialEvent:
        return QtTrIn("entry kind", "Event");
    case EntryKind::Reminder:
        break;
    }
    return QtTrIn("entry kind", "Reminder");
}

} // namespace qv
