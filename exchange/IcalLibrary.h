#pragma once

#include <libical/ical.h>

#include <memory>
#include <string>

namespace qv {

// What this program writes into the calendars it exports, and recognises in a calendar it
// reads back: its product id and the domain of its events' uids.
inline constexpr const char* kCalendarProductId = "-//Nevlan//Quorvane//EN";
inline constexpr const char* kCalendarUidDomain = "@quorvane";

// The functions of libical that the calendar import and export use. libical is opened when a
// calendar is first read or written, not linked: it brings the ICU libraries, whose loading
// would cost every start of the command-line tool several milliseconds although only the
// calendar commands use them.
struct IcalLibrary {
    std::string error; // why it could not be opened; empty once it is

    // Reading.
    decltype(&icalparser_parse_string) parse = nullptr;
    decltype(&icalcomponent_isa) kindOf = nullptr;
    decltype(&icalcomponent_get_first_component) firstComponent = nullptr;
    decltype(&icalcomponent_get_next_component) nextComponent = nullptr;
    decltype(&icalcomponent_get_first_property) firstProperty = nullptr;
    decltype(&icalcomponent_get_next_property) nextProperty = nullptr;
    decltype(&icalproperty_get_property_name) propertyName = nullptr;
    decltype(&icalproperty_get_value_as_string) valueText = nullptr;
    decltype(&icalproperty_get_summary) summary = nullptr;
    decltype(&icalproperty_get_description) description = nullptr;
    decltype(&icalproperty_get_categories) categories = nullptr;
    decltype(&icalproperty_get_uid) uid = nullptr;
    decltype(&icalproperty_get_dtstart) dtstart = nullptr;
    decltype(&icalproperty_get_dtend) dtend = nullptr;
    decltype(&icalproperty_get_duration) duration = nullptr;
    decltype(&icaldurationtype_as_int) durationSeconds = nullptr;
    decltype(&icalproperty_get_rrule) rrule = nullptr;
    decltype(&icalrecur_iterator_new) newIterator = nullptr;
    decltype(&icalrecur_iterator_next) nextOccurrence = nullptr;
    decltype(&icalrecur_iterator_free) freeIterator = nullptr;

    // Writing.
    decltype(&icalcomponent_new_vcalendar) newCalendar = nullptr;
    decltype(&icalcomponent_new_vevent) newEvent = nullptr;
    decltype(&icalcomponent_add_property) addProperty = nullptr;
    decltype(&icalcomponent_add_component) addComponent = nullptr;
    decltype(&icalcomponent_as_ical_string_r) asText = nullptr;
    decltype(&icalmemory_free_buffer) freeBuffer = nullptr;
    decltype(&icalproperty_new_prodid) newProdid = nullptr;
    decltype(&icalproperty_new_version) newVersion = nullptr;
    decltype(&icalproperty_new_calscale) newCalscale = nullptr;
    decltype(&icalproperty_new_name) newName = nullptr;
    decltype(&icalproperty_new_x) newXProperty = nullptr;
    decltype(&icalproperty_set_x_name) setXName = nullptr;
    decltype(&icalproperty_new_uid) newUid = nullptr;
    decltype(&icalproperty_new_dtstamp) newDtstamp = nullptr;
    decltype(&icalproperty_new_dtstart) newDtstart = nullptr;
    decltype(&icalproperty_new_dtend) newDtend = nullptr;
    decltype(&icalproperty_new_rrule) newRrule = nullptr;
    decltype(&icalproperty_new_summary) newSummary = nullptr;
    decltype(&icalproperty_new_description) newDescription = nullptr;
    decltype(&icalproperty_new_categories) newCategories = nullptr;
    decltype(&icalproperty_new_transp) newTransp = nullptr;
    decltype(&icalrecurrencetype_from_string) recurrenceFromString = nullptr;
    decltype(&icaltime_from_timet_with_zone) timeFromSeconds = nullptr;
    decltype(&icaltime_null_date) nullDate = nullptr;
    decltype(&icaltimezone_get_utc_timezone) utcZone = nullptr;

    decltype(&icalcomponent_free) freeComponent = nullptr;
};

// The library, opened on the first call; its `error` says why it cannot be used.
const IcalLibrary& Ical();

struct IcalComponentDeleter {
    void operator()(icalcomponent* component) const { Ical().freeComponent(component); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

} // namespace qv
