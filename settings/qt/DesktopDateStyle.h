#pragma once

#include "settings/DateOrderSetting.h"
#include "store/DateWording.h"

#include <QLocale>

namespace qv {

// The locale whose date conventions the desktop program follows: the system's, or, when the
// program speaks another language than the system's locale (LANGUAGE=de with LANG=C.UTF-8),
// that language's, so that the dates read as the rest of the window does.
QLocale DesktopDateLocale();

// The date style of a locale: its short date's order and separator and its first weekday. The C
// locale has the classic style (the toolkit's C locale would start the week on Monday).
DateStyle DateStyleOfLocale(const QLocale& locale);

// Makes the program write dates as the choice says: the desktop locale's way, or the classic one.
void ApplyDateOrderChoice(DateOrderChoice choice);

} // namespace qv
