// A printing module as another version of the program built it: its interface name carries
// another version. The program must refuse it before any of its code runs.

#include <QObject>
#include <QtPlugin>

class StalePrintModule : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.quorvane.DayPrinter/0.9.0")
};

#include "StalePrintModule.moc"
