#pragma once

#include "text/Translation.h"

#include <QString>

#include <initializer_list>

class QCoreApplication;

namespace qv {

// The desktop program's side of the message catalog: the same messages as the core's, as
// QStrings. The build extracts the first argument of QtTr and QtTrFormat like that of Tr.
QString QtTr(const char* message);
QString QtTrIn(const char* context, const char* message);
QString QtTrFormat(const char* message, std::initializer_list<QString> values);

// Loads the program's catalogs and the toolkit's own translations (standard buttons and
// dialogs) for the language the messages are shown in; the toolkit takes the layout direction
// (right to left for Arabic or Hebrew) from its own translation.
void StartDesktopTranslations(QCoreApplication& application, const std::string& localeFolder);

} // namespace qv
