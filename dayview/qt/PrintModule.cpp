#include "dayview/qt/PrintModule.h"

#include "settings/SharedFiles.h"
#include "text/Translation.h"

#include <QFileInfo>
#include <QJsonObject>

namespace qv {

PrintModule::PrintModule() : PrintModule(ModuleFolder() + kPrintModuleName) {}

PrintModule::PrintModule(std::string path) : path_(std::move(path)) {}

// The module stays loaded: Qt unloads a plugin only when asked to.
PrintModule::~PrintModule() = default;

DayPrinterInterface* PrintModule::Printer() {
    if (printer_ != nullptr)
        return printer_;
    const QString path = QString::fromStdString(path_);
    if (!QFileInfo::exists(path)) {
        // Translators: {1} is the printing module's file.
        problem_ = TrFormat("{1} does not exist", {path_});
        return nullptr;
    }
    loader_ = std::make_unique<QPluginLoader>(path);
    // The metadata is read without running the module's code.
    const QString iid = loader_->metaData().value(QStringLiteral("IID")).toString();
    if (iid.isEmpty()) {
        // Translators: {1} is the printing module's file, {2} the reason the system gives.
        problem_ = TrFormat("{1} is not a printing module: {2}",
                            {path_, loader_->errorString().toStdString()});
        return nullptr;
    }
    if (iid != QStringLiteral(QUORVANE_DAY_PRINTER_IID)) {
        // Translators: {1} is the printing module's file, {2} the version it was built for, {3}
        // this program's version.
        problem_ = TrFormat("{1} belongs to another version of the program ({2}, this is {3})",
                            {path_, iid.toStdString(), kQuorvaneVersion});
        return nullptr;
    }
    printer_ = qobject_cast<DayPrinterInterface*>(loader_->instance());
    if (printer_ == nullptr) {
        // Translators: {1} is the printing module's file, {2} the reason the system gives.
        problem_ =
            TrFormat("{1} cannot be loaded: {2}", {path_, loader_->errorString().toStdString()});
        return nullptr;
    }
    problem_.clear();
    return printer_;
}

} // namespace qv
