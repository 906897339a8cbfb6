#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace qv {

// The day text between its composed form (UTF-8 with CR LF line breaks) and the text document
// (UTF-16 with LF). Both directions take one pass, so a day of tens of megabytes converts in
// milliseconds: a replace of every line break would move the rest of the text each time.

// CR LF becomes LF; a lone CR stays, and the document breaks the line there as well.
QString ViewTextOf(std::string_view dayText);

// The document's paragraph and line separators become CR LF, the day text's line break.
std::string DayTextOf(const QString& documentText);

} // namespace qv
