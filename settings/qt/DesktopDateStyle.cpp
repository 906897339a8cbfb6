#include "settings/qt/DesktopDateStyle.h"

#include "text/Translation.h"

namespace qv {

QLocale DesktopDateLocale() {
    // By its name: where LANG is C and LANGUAGE names a language, the system locale takes its
    // name from LANGUAGE ("de_DE") but its formats from the C locale, which would mix the two.
    const QLocale system(QLocale().name());
    const std::string language = MessageLanguage();
    if (language.empty())
        return system;
    const QLocale spoken(QString::fromStdString(language));
    return spoken.language() == system.language() ? system : spoken;
}

DateStyle DateStyleOfLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return kClassicDateStyle;
    DateStyle style = DateStyleOfPattern(locale.dateFormat(QLocale::ShortFormat).toStdString());
    // The toolkit counts Monday = 1 ... Sunday = 7; the program Sunday = 1 ... Saturday = 7.
    style.firstWeekday = static_cast<int>(locale.firstDayOfWeek()) % 7 + 1;
    return style;
}

void ApplyDateOrderChoice(DateOrderChoice choice) {
    SetDateStyle(choice == DateOrderChoice::MonthFirst ? kClassicDateStyle
                                                       : DateStyleOfLocale(DesktopDateLocale()));
}

} // namespace qv
