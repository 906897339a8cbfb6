#pragma once

#include "editor/EntryOperations.h"
#include "editor/qt/EntryEditorRunner.h"
#include "ports/DateBarPort.h"
#include "ports/SaveFileChooser.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QPrinter;

namespace qv {

class CQuorvaneDoc;
class CQuorvaneView;
class CQuorvBar;

// The day view's commands in the desktop program: new, edit and delete item, copy, print and
// send to file, reached from the menu, the view's pop-up menu, the date bar's buttons and the
// view's keys. The work is EntryOperations'; this class connects it to the widgets, runs the
// print and save dialogs and keeps "Copy", "Edit Item" and "Delete Item" enabled only while
// text is selected.
class DayCommands : public QObject, private DateBarPort, private SaveFileChooser {
    Q_OBJECT
public:
    // The actions of the main menu that the commands take over (any may be null).
    struct MenuActions {
        QAction* newItem = nullptr;
        QAction* editItem = nullptr;
        QAction* deleteItem = nullptr;
        QAction* print = nullptr;
        QAction* sendToFile = nullptr;
    };

    // `confirmDelete` tells whether to ask before deleting (the options' setting).
    DayCommands(CQuorvaneDoc& doc, CQuorvaneView& view, CQuorvBar& bar,
                std::function<bool()> confirmDelete, const MenuActions& actions,
                QObject* parent = nullptr);
    ~DayCommands() override;

    // The date bar's new-or-edit handler: edits the selected entry or creates one; a failure is
    // reported by the bar.
    bool NewOrEdit();
    EntryChange DeleteItem();
    void Copy();
    // The print dialog, then the day's text on the printer.
    void Print();
    bool SendToFile();

    // The view's pop-up menu ("Copy", "Edit Item", "Delete Item"), shown at `position` of the
    // view's viewport.
    QMenu* PopupMenu() const { return popup_; }
    void ShowPopupMenu(const QPoint& position);

    // Test seams: the file the save dialog would give (empty: the dialog is shown), and the
    // print dialog (it prepares the printer and returns false to cancel).
    void SetSaveFileChooser(SaveFileChooser* chooser) { chooser_ = chooser; }
    void SetPrintDialog(std::function<bool(QPrinter&)> dialog) { printDialog_ = std::move(dialog); }

    EntryOperations& Operations() { return operations_; }

    static constexpr const char* kSaveFilter = "Text File (*.*)";

private:
    // DateBarPort
    void ShowDate(const CalendarDate& date) override;
    // SaveFileChooser
    std::optional<std::string> ChooseSaveFile() override;

    void UpdateSelectionCommands(bool selected);

    CQuorvaneView& view_;
    CQuorvBar& bar_;
    QPointer<CQuorvBar> barAlive_;
    MenuActions actions_;
    EntryEditorRunner editor_;
    EntryOperations operations_;
    SaveFileChooser* chooser_ = nullptr;
    std::function<bool(QPrinter&)> printDialog_;
    QMenu* popup_ = nullptr;
    QAction* popupCopy_ = nullptr;
    QAction* popupEdit_ = nullptr;
    QAction* popupDelete_ = nullptr;
};

} // namespace qv
