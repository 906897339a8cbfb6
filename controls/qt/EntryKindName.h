#pragma once

#include "store/EntryKind.h"

#include <QString>

namespace qv {

// The kind of an entry as lists of entries name it ("Birthday", "Event", "Reminder"), in the
// user's language.
QString EntryKindName(EntryKind kind);

} // namespace qv
