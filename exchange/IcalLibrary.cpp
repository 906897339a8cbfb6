/*
 * Loads the iCalendar library at run time by its shared-object name and binds each function the
 * import and export code calls into the matching member of an IcalLibrary. Ical opens the library
 * on first use and hands the same bound table to every caller afterwards. When the library or any
 * symbol is missing, the table carries the reason in its error member.
 */
#include "exchange/IcalLibrary.h"

#include "ports/SharedLibrary.h"

namespace qv {

namespace {

IcalLibrary OpenIcal() {
    IcalLibrary ical;
    SharedLibrary library(QUORVANE_LIBICAL_SONAME, "the iCalendar library");
    // The && chain stops at the first symbol that cannot be bound, so no Bind call is made after a
    // failure and the members after it are left unset.
    const bool bound = library.Loaded() && library.Bind("icalparser_parse_string", ical.parse) &&
                       library.Bind("icalcomponent_isa", ical.kindOf) &&
                       library.Bind("icalcomponent_get_first_component", ical.firstComponent) &&
                       library.Bind("icalcomponent_get_next_component", ical.nextComponent) &&
                       library.Bind("icalcomponent_get_first_property", ical.firstProperty) &&
                       library.Bind("icalcomponent_get_next_property", ical.nextProperty) &&
                       library.Bind("icalproperty_get_property_name", ical.propertyName) &&
                       library.Bind("icalproperty_get_value_as_string", ical.valueText) &&
                       library.Bind("icalproperty_get_summary", ical.summary) &&
                       library.Bind("icalproperty_get_description", ical.description) &&
                       library.Bind("icalproperty_get_categories", ical.categories) &&
                       library.Bind("icalproperty_get_uid", ical.uid) &&
                       library.Bind("icalproperty_get_dtstart", ical.dtstart) &&
                       library.Bind("icalproperty_get_dtend", ical.dtend) &&
                       library.Bind("icalproperty_get_duration", ical.duration) &&
                       library.Bind("icaldurationtype_as_int", ical.durationSeconds) &&
                       library.Bind("icalproperty_get_rrule", ical.rrule) &&
                       library.Bind("icalrecur_iterator_new", ical.newIterator) &&
                       library.Bind("icalrecur_iterator_next", ical.nextOccurrence) &&
                       library.Bind("icalrecur_iterator_free", ical.freeIterator) &&
                       library.Bind("icalcomponent_new_vcalendar", ical.newCalendar) &&
                       library.Bind("icalcomponent_new_vevent", ical.newEvent) &&
                       library.Bind("icalcomponent_add_property", ical.addProperty) &&
                       library.Bind("icalcomponent_add_component", ical.addComponent) &&
                       library.Bind("icalcomponent_as_ical_string_r", ical.asText) &&
                       library.Bind("icalmemory_free_buffer", ical.freeBuffer) &&
                       library.Bind("icalproperty_new_prodid", ical.newProdid) &&
                       library.Bind("icalproperty_new_version", ical.newVersion) &&
                       library.Bind("icalproperty_new_calscale", ical.newCalscale) &&
                       library.Bind("icalproperty_new_name", ical.newName) &&
                       library.Bind("icalproperty_new_x", ical.newXProperty) &&
                       library.Bind("icalproperty_set_x_name", ical.setXName) &&
                       library.Bind("icalproperty_new_uid", ical.newUid) &&
                       library.Bind("icalproperty_new_dtstamp", ical.newDtstamp) &&
                       library.Bind("icalproperty_new_dtstart", ical.newDtstart) &&
                       library.Bind("icalproperty_new_dtend", ical.newDtend) &&
                       library.Bind("icalproperty_new_rrule", ical.newRrule) &&
                       library.Bind("icalproperty_new_summary", ical.newSummary) &&
                       library.Bind("icalproperty_new_description", ical.newDescription) &&
                       library.Bind("icalproperty_new_categories", ical.newCategories) &&
                       library.Bind("icalproperty_new_transp", ical.newTransp) &&
                       library.Bind("icalrecurrencetype_from_string", ical.recurrenceFromString) &&
                       library.Bind("icaltime_from_timet_with_zone", ical.timeFromSeconds) &&
                       library.Bind("icaltime_null_date", ical.nullDate) &&
                       library.Bind("icaltimezone_get_utc_timezone", ical.utcZone) &&
                       library.Bind("icalcomponent_free", ical.freeComponent);
    // error stays empty only when the library loaded and every symbol was bound, so an empty error
    // is what callers can test before using any member.
    if (!bound)
        ical.error = library.Problem();
    return ical;
}

} // namespace

const IcalLibrary& Ical() {
    // A function-local static is initialized once, and thread-safely, on the first call, so the
    // load is tried at most once per process and a failed load is not retried.
    static const IcalLibrary library = OpenIcal();
    return library;
}

} // namespace qv
