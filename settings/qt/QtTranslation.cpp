#include "settings/qt/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <string_view>
#include <vector>

namespace qv {

QString QtTr(const char* message) {
    return QString::fromUtf8(Tr(message));
}

QString QtTrIn(const char* context, const char* message) {
    return QString::fromUtf8(TrIn(context, message));
}

QString QtTrFormat(const char* message, std::initializer_list<QString> values) {
    // The values go in as UTF-8 through the core's one rule for numbered values.
    std::vector<QByteArray> bytes;
    bytes.reserve(values.size());
    for (const QString& value : values)
        bytes.push_back(value.toUtf8());
    std::string_view views[9];
    const std::size_t count = std::min<std::size_t>(bytes.size(), 9);
    for (std::size_t i = 0; i < count; ++i)
        views[i] =
            std::string_view(bytes[i].constData(), static_cast<std::size_t>(bytes[i].size()));
    return QString::fromStdString(
        FormatMessageWith(Tr(message), std::span<const std::string_view>(views, count)));
}

void StartDesktopTranslations(QCoreApplication& application, const std::string& localeFolder) {
    StartTranslations(localeFolder);
    // The toolkit's buttons ("Cancel", "Save") and standard dialogs speak the language of the
    // program's own texts, or the user's first language when the program has no catalog for it
    // (its right-to-left layout comes with it); the translator lives as long as the application.
    const std::string language = MessageLanguage();
    const QLocale locale =
        language.empty() ? QLocale::system() : QLocale(QString::fromStdString(language));
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
    else
        delete toolkit;
}

} // namespace qv
