#pragma once

#include "settings/DateOrderSetting.h"
#include "store/DateWording.h"

#include <QLocale>

namespace qv {

// The locale whose date conventions the desktop program follows: the system's (the toolkit's
// default locale, which takes the user's first language from LANGUAGE when LANG is C), or,
// when the program's messages are in another language than that locale's, that language's, so
// that the dates read as the rest of the window does.
QLocale DesktopDateLocale();

// The date style of a locale: its short date's order and separator and its first weekday. The C
// locale has the classic style (the toolkit's C locale would start the week on Monday).
DateStyle DateStyleOfLocale(const QLocale& locale);

// Makes the program write dates as the choice says: the desktop locale's way, or the classic one.
void ApplyDateOrderChoice(DateOrderChoice choice);

} // namespace qv
