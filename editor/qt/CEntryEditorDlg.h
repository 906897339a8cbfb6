#pragma once

#include "editor/EntryEditorForm.h"

#include <QDialog>

#include <initializer_list>

#include <array>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;

namespace qv {

class Prompter;

// "Quorvane Editor": the modal dialog in which one entry is composed. It shows the state of an
// EntryEditorForm and hands every action of the user to it; the form decides what happens.
class CEntryEditorDlg : public QDialog {
    Q_OBJECT

public:
    // Opens `form` (its fields already set by the caller). Messages go through `prompter` while
    // the dialog lives.
    CEntryEditorDlg(EntryEditorForm& form, Prompter& prompter, QWidget* parent = nullptr);
    ~CEntryEditorDlg() override;

    // The text box's lines as typed: each line break ends one, however the box wraps them.
    std::vector<std::string> TextLines() const;

    QLineEdit* BoxWidget(EntryEditorForm::Box box) const { return boxes_[Index(box)]; }
    QCheckBox* CheckWidget(EntryEditorForm::Check check) const { return checks_[Index(check)]; }
    QComboBox* ListWidget(EntryEditorForm::List list) const { return lists_[Index(list)]; }
    QRadioButton* KindButton(int kind) const { return kinds_[static_cast<std::size_t>(kind)]; }
    QPlainTextEdit* TextBox() const { return text_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* DeleteButton() const { return delete_; }
    // Where the dialog tells that Apply stored the entry.
    QLabel* StatusLabel() const { return status_; }

private:
    template <typename E> static std::size_t Index(E e) { return static_cast<std::size_t>(e); }

    QLineEdit* MakeBox(EntryEditorForm::Box box);
    QLabel* MakeLabel(const QString& text, EntryEditorForm::Box follows);
    QCheckBox* MakeCheck(const QString& text, EntryEditorForm::Check check);
    QComboBox* MakeList(EntryEditorForm::List list);
    // The dialog's layout: the three kinds' groups on the left, the text on the right, the
    // status line and the buttons below.
    void BuildLayout();
    QVBoxLayout* BuildKindGroups();
    void AddDateRow(QGridLayout* grid, int row, QWidget* lead,
                    std::initializer_list<EntryEditorForm::Box> boxes);
    static void AlignLeadColumns(std::initializer_list<QGridLayout*> grids);
    QPlainTextEdit* BuildTextBox();
    QHBoxLayout* BuildButtons();

    // Shows the form's state in the widgets.
    void Sync();
    // After OK, Delete or Apply: close, or put the focus on the refused box.
    void Finish(const EntryEditorForm::Step& step);

    EntryEditorForm& form_;
    Prompter& previousPrompter_;
    bool syncing_ = false;
    int textRevision_ = -1;

    std::array<QRadioButton*, 3> kinds_{};
    std::array<QLineEdit*, EntryEditorForm::kBoxCount> boxes_{};
    std::array<QCheckBox*, EntryEditorForm::kCheckCount> checks_{};
    std::array<QComboBox*, EntryEditorForm::kListCount> lists_{};
    std::vector<std::pair<QLabel*, EntryEditorForm::Box>> labels_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* statusTimer_ = nullptr;
};

} // namespace qv
