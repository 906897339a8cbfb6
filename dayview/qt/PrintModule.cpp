#include "dayview/qt/PrintModule.h"

#include "settings/SharedFiles.h"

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
        problem_ = path_ + " does not exist";
        return nullptr;
    }
    loader_ = std::make_unique<QPluginLoader>(path);
    // The metadata is read without running the module's code.
    const QString iid = loader_->metaData().value(QStringLiteral("IID")).toString();
    if (iid.isEmpty()) {
        problem_ = path_ + " is not a printing module: " + loader_->errorString().toStdString();
        return nullptr;
    }
    if (iid != QStringLiteral(QUORVANE_DAY_PRINTER_IID)) {
        problem_ = path_ + " belongs to another version of the program (" + iid.toStdString() +
                   ", this is " + kQuorvaneVersion + ")";
        return nullptr;
    }
    printer_ = qobject_cast<DayPrinterInterface*>(loader_->instance());
    if (printer_ == nullptr) {
        problem_ = path_ + " cannot be loaded: " + loader_->errorString().toStdString();
        return nullptr;
    }
    problem_.clear();
    return printer_;
}

} // namespace qv
