#include "settings/qt/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qv {

QString QtTr(const char* message) {
    return QString::fromUtf8(Tr(message));
}

QString QtTrIn(const char* context, const char* message) {
    return QString::fromUtf8(TrIn(context, message));
}

QString QtTrFormat(const char* message, std::initializer_list<QString> values) {
    QString text = QtTr(message);
    QString result;
    result.reserve(text.size() + 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool isValue = text[i] == u'{' && i + 2 < text.size() && text[i + 1] >= u'1' &&
                             text[i + 1] <= u'9' && text[i + 2] == u'}';
        const auto index = isValue ? static_cast<std::size_t>(text[i + 1].unicode() - u'1') : 0;
        if (isValue && index < values.size()) {
            result += *(values.begin() + index);
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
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
