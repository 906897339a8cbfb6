#include "dayview/qt/ViewText.h"

namespace qv {

QString ViewTextOf(std::string_view dayText) {
    QString text = QString::fromUtf8(dayText.data(), static_cast<qsizetype>(dayText.size()));
    // Squeezes the CR of every CR LF out in place: each character moves at most once.
    QChar* const begin = text.data();
    QChar* const end = begin + text.size();
    QChar* kept = begin;
    for (const QChar* read = begin; read != end; ++read) {
        if (*read == QLatin1Char('\r') && read + 1 != end && read[1] == QLatin1Char('\n'))
            continue;
        *kept++ = *read;
    }
    text.truncate(kept - begin);
    return text;
}

std::string DayTextOf(const QString& documentText) {
    const QByteArray utf8 = documentText.toUtf8();
    std::string text;
    text.reserve(static_cast<std::size_t>(utf8.size()));
    // U+2029 and U+2028 are three bytes each in UTF-8: E2 80 A9 and E2 80 A8.
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\xE2' && i + 2 < utf8.size() && utf8[i + 1] == '\x80' &&
            (utf8[i + 2] == '\xA9' || utf8[i + 2] == '\xA8')) {
            text += "\r\n";
            i += 2;
            continue;
        }
        text += c;
    }
    return text;
}

} // namespace qv
