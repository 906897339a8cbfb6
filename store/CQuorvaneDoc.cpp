/*
 * Builds the document with today's date as its current day, and replaces that whole day on each
 * load.
 */
#include "store/CQuorvaneDoc.h"

#include "ports/Clock.h"

namespace qv {

CQuorvaneDoc::CQuorvaneDoc(Prompter& prompter, const Clock& clock)
    : prompter_(prompter), clock_(clock) {
    current_.day.date = clock.Today();
}

const LoadedDay& CQuorvaneDoc::LoadDay(const CalendarDate& date) {
    current_ = ReadDay(directory_, date, prompter_);
    return current_;
}

} // namespace qv
