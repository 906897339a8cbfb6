#pragma once

#include "dayview/qt/PrintModule.h"
#include "editor/EntryOperations.h"
#include "editor/qt/EntryEditorRunner.h"
#include "ports/DateBarPort.h"
#include "ports/SaveFileChooser.h"
#include "text/Translation.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QPoint;

namespace qv {

class CommandActions;
class CQuorvaneDoc;
class CQuorvaneView;
class CQuorvBar;
class UndoHistory;

// The day view's commands in the desktop program: new, edit and delete item, copy, print and
// send to file. It serves those command actions, whichever menu, button or key triggers them.
// The work is EntryOperations'; this class runs it, runs the print and save dialogs, shows the
// view's pop-up menu and keeps "Copy", "Edit Item" and "Delete Item" enabled only while text is
// selected. The actions it served are disabled again when it goes.
class DayCommands : public QObject, private DateBarPort, private SaveFileChooser {
    Q_OBJECT
public:
    // `confirmDelete` tells whether to ask before deleting (the options' setting).
    DayCommands(CQuorvaneDoc& doc, CQuorvaneView& view, CQuorvBar& bar,
                std::function<bool()> confirmDelete, CommandActions& commands,
                QObject* parent = nullptr);
    ~DayCommands() override;

    // "New Item" and "Edit Item": edits the selected entry or creates one; the date bar's model
    // reports a failure.
    bool NewOrEdit();
    EntryChange DeleteItem();
    void Copy();
    // The print dialog, then the day's text on the printer.
    void Print();
    bool SendToFile();

    // The view's pop-up menu (the "Copy", "Edit Item" and "Delete Item" actions), shown at
    // `position` of the view's viewport.
    QMenu* PopupMenu() const { return popup_; }
    void ShowPopupMenu(const QPoint& position);

    // Test seams: the file the save dialog would give (empty: the dialog is shown), and the
    // print dialog (it prepares the printer and returns false to cancel).
    void SetSaveFileChooser(SaveFileChooser* chooser) { chooser_ = chooser; }
    void SetPrintDialog(PrintDialogHook dialog) { printDialog_ = std::move(dialog); }
    // Test seam: the printing module to load instead of the running program's.
    void SetPrintModule(std::string path) { printModule_ = PrintModule(std::move(path)); }

    EntryOperations& Operations() { return operations_; }

    // Records every change made by the commands in `history` and calls `recorded` after each
    // (none: nothing is recorded).
    void SetHistory(UndoHistory* history, std::function<void()> recorded) {
        history_ = history;
        recorded_ = std::move(recorded);
    }

    // The save dialog's filters: text files first, all files for a name of another kind.
    static constexpr const char* kSaveFilter = QV_MESSAGE("Text files (*.txt);;All files (*)");

private:
    // DateBarPort
    void ShowDate(const CalendarDate& date) override;
    // SaveFileChooser
    std::optional<std::string> ChooseSaveFile() override;

    void UpdateSelectionCommands(bool selected);
    // Runs `command`, recording what it changed in the history.
    template <typename Command> auto Recorded(Command command);

    CQuorvaneView& view_;
    CQuorvBar& bar_;
    QPointer<CommandActions> commands_;
    EntryEditorRunner editor_;
    EntryOperations operations_;
    SaveFileChooser* chooser_ = nullptr;
    PrintDialogHook printDialog_;
    PrintModule printModule_;
    QMenu* popup_ = nullptr;
    UndoHistory* history_ = nullptr;
    std::function<void()> recorded_;
};

} // namespace qv
