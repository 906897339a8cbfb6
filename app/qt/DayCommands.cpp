/*
 * Carries out the day view's entry, copy, print and save commands for the desktop window. The
 * constructor binds each shared command action to a member and builds the view's pop-up menu from
 * the same actions. It also ties the actions' enabled state to the view's selection. Entry changes
 * go through EntryOperations, which calls back into this object as its date bar port and save-file
 * chooser. When a history is set, Recorded wraps each change in one undo step.
 */
#include "app/qt/DayCommands.h"

#include "controls/qt/CommandActions.h"
#include "dayview/ExportFile.h"
#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/PrintModule.h"
#include "editor/UndoHistory.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/Prompter.h"
#include "settings/qt/QtTranslation.h"
#include "store/CQuorvaneDoc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace qv {

// EntryOperations gets this object for two of its ports, and editor_ is declared before
// operations_, so the editor already exists when its address is handed over.
DayCommands::DayCommands(CQuorvaneDoc& doc, CQuorvaneView& view, CQuorvBar& bar,
                         std::function<bool()> confirmDelete, CommandActions& commands,
                         QObject* parent)
    : QObject(parent), view_(view), bar_(bar), commands_(&commands), editor_(view.window()),
      operations_(doc,
                  EntryOperations::Ports{&editor_, this, this, std::move(confirmDelete), nullptr}) {
    setObjectName(QStringLiteral("dayCommands"));

    CommandActions::Serve(commands.NewItem(), this, [this] { NewOrEdit(); });
    CommandActions::Serve(commands.EditItem(), this, [this] { NewOrEdit(); });
    CommandActions::Serve(commands.DeleteItem(), this, [this] { DeleteItem(); });
    CommandActions::Serve(commands.Print(), this, [this] { Print(); });
    CommandActions::Serve(commands.SendToFile(), this, [this] { SendToFile(); });
    CommandActions::Serve(commands.Copy(), this, [this] { Copy(); });

    popup_ = new QMenu(&view_);
    popup_->setObjectName(QStringLiteral("dayViewPopup"));
    popup_->addAction(commands.Copy());
    popup_->addSeparator();
    popup_->addAction(commands.EditItem());
    popup_->addAction(commands.DeleteItem());

    view_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view_, &QWidget::customContextMenuRequested, this, &DayCommands::ShowPopupMenu);
    connect(&view_, &QPlainTextEdit::copyAvailable, this, &DayCommands::UpdateSelectionCommands);
    // The signal only reports later changes, so the three selection actions are set once here from
    // the cursor as it is now.
    UpdateSelectionCommands(view_.textCursor().hasSelection());
}

DayCommands::~DayCommands() {
    // Nothing carries these commands out any more.
    if (commands_.isNull())
        return;
    // commands_ is a QPointer: if the CommandActions object was destroyed first it reads null and
    // the early return skips this loop.
    for (QAction* action : {commands_->NewItem(), commands_->EditItem(), commands_->DeleteItem(),
                            commands_->Print(), commands_->SendToFile(), commands_->Copy()})
        action->setEnabled(false);
}

void DayCommands::UpdateSelectionCommands(bool selected) {
    if (commands_.isNull())
        return;
    for (QAction* action : {commands_->Copy(), commands_->EditItem(), commands_->DeleteItem()})
        action->setEnabled(selected);
}

// With no history the command runs unrecorded and recorded_ is never called. Otherwise the step
// opens on the document's current data directory before the command and closes after it, so all it
// changes undoes together.
template <typename Command> auto DayCommands::Recorded(Command command) {
    if (history_ == nullptr)
        return command();
    history_->BeginStep(view_.GetDocument().Directory());
    auto result = command();
    history_->EndStep();
    if (recorded_)
        recorded_();
    return result;
}

bool DayCommands::NewOrEdit() {
    return Recorded([this] {
        // The date bar's model chooses between a new and an edited entry; the callback it gets
        // edits the entry under the selected text and returns false only when that edit failed.
        return bar_.Model().NewOrEdit(
            [this] { return !operations_.EditSelectedEntry(view_.SelectedText()).Failed(); });
    });
}

EntryChange DayCommands::DeleteItem() {
    return Recorded([this] { return operations_.DeleteSelectedEntry(view_.SelectedText()); });
}

void DayCommands::Copy() {
    view_.copy();
}

void DayCommands::ShowPopupMenu(const QPoint& position) {
    view_.window()->activateWindow();
    // Refreshed from the cursor just before the menu opens, so its items match the selection at
    // the moment of the click.
    UpdateSelectionCommands(view_.textCursor().hasSelection());
    popup_->popup(view_.viewport()->mapToGlobal(position));
}

void DayCommands::Print() {
    DayPrinterInterface* printer = printModule_.Printer();
    if (printer == nullptr) {
        view_.GetDocument().Prompts().ShowMessage(
            TrFormat("Printing is not available: {1}.", {printModule_.Problem()}),
            MessageIcon::Stop);
        return;
    }
    // The printing module names the print job (and a PDF's title) after the view's document.
    view_.setDocumentTitle(
        QString::fromStdString(DayDocumentTitle(view_.GetDocument().CurrentDate())));
    // Only the Failed outcome shows a message; any other outcome of PrintDay shows none.
    if (printer->PrintDay(view_, view_.window(), printDialog_) == PrintOutcome::Failed)
        view_.GetDocument().Prompts().ShowMessage(Tr("The day could not be printed."),
                                                  MessageIcon::Stop);
}

bool DayCommands::SendToFile() {
    return operations_.SendToFile();
}

void DayCommands::ShowDate(const CalendarDate& date) {
    bar_.ShowDate(date);
}

std::optional<std::string> DayCommands::ChooseSaveFile() {
    if (chooser_ != nullptr)
        return chooser_->ChooseSaveFile();
    // The day shown, named after its date, in the user's documents folder (the home folder
    // where there is none). The dialog asks before an existing file is replaced.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An unset documents location, or one that is not an existing folder, falls back to the home
    // folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name = QString::fromStdString(DayFileName(view_.GetDocument().CurrentDate()));
    QFileDialog dialog(view_.window(), QString(), QDir(folder).filePath(name), QtTr(kSaveFilter));
    dialog.setObjectName(QStringLiteral("sendToFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A cancelled dialog, or one accepted with no file, gives no path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return std::nullopt;
    // QFile::encodeName gives the path in the file system's own byte encoding, so a name with
    // non-ASCII letters is passed on in that encoding.
    return QFile::encodeName(path).toStdString();
}

} // namespace qv
