/*
 * Wires the day view's commands into the date bar, the menu actions and a pop-up menu, and carries
 * them out through EntryOperations or the bar. The class implements the date bar and save-file
 * chooser ports and hands itself to the operations, so showing a date goes to the bar and saving
 * asks a chooser or a dialog. Edit, delete and copy follow the view's selection, updated on
 * copyAvailable and at each pop-up opening. The destructor clears the bar's handlers unless the
 * bar is already gone.
 */
#include "dayview/qt/DayCommands.h"

#include "dayview/qt/CQuorvaneView.h"
#include "dayview/qt/DayPrinter.h"
#include "navigation/qt/CQuorvBar.h"
#include "ports/Prompter.h"
#include "store/CQuorvaneDoc.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace qv {

// editor_ is declared before operations_, so it already exists when its address is handed over;
// barAlive_ watches the bar for the destructor.
DayCommands::DayCommands(CQuorvaneDoc& doc, CQuorvaneView& view, CQuorvBar& bar,
                         std::function<bool()> confirmDelete, const MenuActions& actions,
                         QObject* parent)
    : QObject(parent), view_(view), bar_(bar), barAlive_(&bar), actions_(actions),
      editor_(view.window()),
      operations_(doc,
                  EntryOperations::Ports{&editor_, this, this, std::move(confirmDelete), nullptr}) {
    setObjectName(QStringLiteral("dayCommands"));

    // The bar's handler edits the entry named by the current selection and turns the outcome into
    // true unless it failed.
    bar_.SetNewOrEditHandler(
        [this] { return !operations_.EditSelectedEntry(view_.SelectedText()).Failed(); });
    bar_.SetSendToFileHandler([this] { SendToFile(); });
    bar_.SetPrintHandler([this] { Print(); });

    // Skips null actions; each connected action starts enabled or disabled as given, and edit and
    // delete wait for a selection.
    const auto wire = [this](QAction* action, auto slot, bool enabled) {
        if (action == nullptr)
            return;
        connect(action, &QAction::triggered, this, slot);
        action->setEnabled(enabled);
    };
    wire(
        actions_.newItem, [this] { NewOrEdit(); }, true);
    wire(
        actions_.editItem, [this] { NewOrEdit(); }, false);
    wire(
        actions_.deleteItem, [this] { DeleteItem(); }, false);
    wire(
        actions_.print, [this] { Print(); }, true);
    // The menu's send to file goes through the bar rather than straight to SendToFile.
    wire(
        actions_.sendToFile, [this] { bar_.SendToFile(); }, true);

    // As a child of the view, the pop-up menu is deleted with it.
    popup_ = new QMenu(&view_);
    popup_->setObjectName(QStringLiteral("dayViewPopup"));
    popupCopy_ = popup_->addAction(QStringLiteral("Copy"), this, [this] { Copy(); });
    popupCopy_->setObjectName(QStringLiteral("popupCopy"));
    popup_->addSeparator();
    popupEdit_ = popup_->addAction(QStringLiteral("Edit Item"), this, [this] { NewOrEdit(); });
    popupEdit_->setObjectName(QStringLiteral("popupEditItem"));
    popupDelete_ = popup_->addAction(QStringLiteral("Delete Item"), this, [this] { DeleteItem(); });
    popupDelete_->setObjectName(QStringLiteral("popupDeleteItem"));

    // With the custom policy the view emits customContextMenuRequested instead of showing its own
    // menu.
    view_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view_, &QWidget::customContextMenuRequested, this, &DayCommands::ShowPopupMenu);
    connect(&view_, &QPlainTextEdit::copyAvailable, this, &DayCommands::UpdateSelectionCommands);
    // Matches the enabled state to a selection that may already exist.
    UpdateSelectionCommands(view_.textCursor().hasSelection());
}

DayCommands::~DayCommands() {
    // The bar may outlive the commands; its buttons then do nothing.
    if (barAlive_.isNull())
        return;
    // The handlers' lambdas capture this, so they must not outlive the commands.
    bar_.SetNewOrEditHandler({});
    bar_.SetSendToFileHandler({});
    bar_.SetPrintHandler({});
}

void DayCommands::UpdateSelectionCommands(bool selected) {
    for (QAction* action :
         {actions_.editItem, actions_.deleteItem, popupCopy_, popupEdit_, popupDelete_})
        if (action != nullptr)
            action->setEnabled(selected);
}

bool DayCommands::NewOrEdit() {
    return bar_.NewOrEdit();
}

EntryChange DayCommands::DeleteItem() {
    return operations_.DeleteSelectedEntry(view_.SelectedText());
}

void DayCommands::Copy() {
    view_.copy();
}

void DayCommands::ShowPopupMenu(const QPoint& position) {
    view_.window()->activateWindow();
    // Refreshes the enabled state from the current selection before the menu shows.
    UpdateSelectionCommands(view_.textCursor().hasSelection());
    // The position is in viewport coordinates and is mapped to the screen for popup.
    popup_->popup(view_.viewport()->mapToGlobal(position));
}

void DayCommands::Print() {
    QPrinter printer(QPrinter::HighResolution);
    bool accepted = false;
    // A dialog set through SetPrintDialog replaces the real print dialog.
    if (printDialog_) {
        accepted = printDialog_(printer);
    } else {
        QPrintDialog dialog(&printer, view_.window());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return;
    DayPrinter::Print(view_, printer);
    // Only a printer left in the error state is reported; a cancelled dialog returns before
    // anything prints.
    if (printer.printerState() == QPrinter::Error)
        view_.GetDocument().Prompts().ShowMessage("The day could not be printed.",
                                                  MessageIcon::Stop);
}

bool DayCommands::SendToFile() {
    return operations_.SendToFile();
}

void DayCommands::ShowDate(const CalendarDate& date) {
    bar_.ShowDate(date);
}

std::optional<std::string> DayCommands::ChooseSaveFile() {
    // A chooser set through SetSaveFileChooser replaces the dialog.
    if (chooser_ != nullptr)
        return chooser_->ChooseSaveFile();
    // The dialog asks before an existing file is replaced.
    const QString path = QFileDialog::getSaveFileName(view_.window(), QString(), QString(),
                                                      QString::fromLatin1(kSaveFilter));
    // An empty path means the dialog was cancelled, so no file is chosen.
    if (path.isEmpty())
        return std::nullopt;
    // encodeName gives the path in the local file name encoding that byte-string file functions
    // expect.
    return QFile::encodeName(path).toStdString();
}

} // namespace qv
