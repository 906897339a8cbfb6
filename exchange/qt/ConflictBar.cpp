/*
 * Drives the conflict bar. Refresh picks the first conflict copy in the data directory whose name
 * the user has not ignored, sets the label from it, and shows or hides the bar. Merge and ShowCopy
 * both rebuild the merge plan from the directory and the copy at each click. Merge applies the
 * plan, Ignore records the name, and both end by calling Refresh so the bar reflects what remains.
 * The window's activation also calls Refresh, through the event filter installed in the
 * constructor.
 */
#include "exchange/qt/ConflictBar.h"

#include "exchange/ConflictMerge.h"
#include "ports/Prompter.h"
#include "settings/qt/QtTranslation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

// The directory comes from the callback at each use, not from a stored value, so each refresh and
// merge sees the document's data directory as it is then.
ConflictBar::ConflictBar(DirectorySource directory, Prompter& prompter,
                         std::function<void()> dayChanged, QWidget* window, QWidget* parent)
    : QFrame(parent), directory_(std::move(directory)), prompter_(prompter),
      dayChanged_(std::move(dayChanged)) {
    setObjectName(QStringLiteral("conflictBar"));
    setFrameShape(QFrame::StyledPanel);
    // With auto fill on, the frame paints its own background in the palette's tooltip colour, and
    // the label uses the tooltip text colour.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);

    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("conflictText"));
    auto* merge = new QPushButton(QtTr("&Merge"), this);
    merge->setObjectName(QStringLiteral("mergeButton"));
    merge->setToolTip(QtTr("Add the copy's entries that the file lacks, then move the "
                           "copy into the conflicts folder"));
    auto* show = new QPushButton(QtTr("&Show"), this);
    show->setObjectName(QStringLiteral("showButton"));
    auto* ignore = new QPushButton(QtTr("I&gnore"), this);
    ignore->setObjectName(QStringLiteral("ignoreButton"));
    connect(merge, &QPushButton::clicked, this, &ConflictBar::Merge);
    connect(show, &QPushButton::clicked, this, &ConflictBar::ShowCopy);
    connect(ignore, &QPushButton::clicked, this, &ConflictBar::Ignore);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(text_, 1);
    layout->addWidget(merge);
    layout->addWidget(show);
    layout->addWidget(ignore);

    // With a null window, only explicit calls to Refresh, Merge and Ignore look for copies again.
    if (window != nullptr)
        window->installEventFilter(this);
    // Runs once here, so the bar starts shown or hidden according to what the directory already
    // holds.
    Refresh();
}

void ConflictBar::Refresh() {
    // Cleared first, so that when no copy is found or every copy is ignored, the empty name hides
    // the bar and makes Merge and ShowCopy return at once.
    copy_ = ConflictCopy{};
    for (ConflictCopy& copy : FindConflictCopies(directory_())) {
        // Copies are taken in the order FindConflictCopies returns them. For example, with the
        // first copy ignored and the second not, the bar tells of the second.
        if (ignored_.count(copy.name) == 0) {
            copy_ = std::move(copy);
            break;
        }
    }
    if (copy_.name.empty()) {
        hide();
        return;
    }
    // Translators: {1} is "march.qrv has a conflicting copy from another device"; the buttons
    // Merge, Show and Ignore follow.
    text_->setText(QtTrFormat("{1}:", {QString::fromStdString(ConflictCopyNotice(copy_))}));
    // The tooltip gives the copy's name and, in parentheses, its tool field.
    text_->setToolTip(QString::fromStdString(copy_.name + " (" + copy_.tool + ")"));
    show();
}

void ConflictBar::Merge() {
    if (copy_.name.empty())
        return;
    const DataDirectory directory = directory_();
    // Planned from disk now rather than kept from Refresh, so the merge works on the files as they
    // currently are.
    const ConflictMergePlan plan = PlanConflictMerge(directory, copy_);
    const ConflictMergeResult result = MergeConflictCopy(directory, prompter_, plan);
    // Runs whenever entries were added, even if the merge then failed, because the data files did
    // change.
    if (result.added > 0 && dayChanged_)
        dayChanged_();
    // There are two wordings. When some entries were already added, "No changes made" is left out,
    // because it would be untrue.
    if (!result.Ok())
        prompter_.ShowMessage(
            result.added > 0 ? TrFormat("Unable to merge {1}: {2}.", {copy_.name, result.error})
                             : TrFormat("Unable to merge {1}: {2}.\nNo changes made.",
                                        {copy_.name, result.error}),
            MessageIcon::Stop);
    // Refreshing afterwards lets the bar move on to another copy or hide, depending on what the
    // directory now holds.
    Refresh();
}

void ConflictBar::ShowCopy() {
    if (copy_.name.empty())
        return;
    const ConflictMergePlan plan = PlanConflictMerge(directory_(), copy_);
    // A failed plan shows only the read error; no description of the copy follows.
    if (!plan.Ok()) {
        prompter_.ShowMessage(TrFormat("Unable to read {1}.", {plan.error}), MessageIcon::Stop);
        return;
    }
    prompter_.ShowMessage(DescribeConflictMerge(plan), MessageIcon::Information);
}

void ConflictBar::Ignore() {
    // ignored_ lives only in memory, so an ignored copy is shown again by a new bar.
    if (!copy_.name.empty())
        ignored_.insert(copy_.name);
    Refresh();
}

bool ConflictBar::eventFilter(QObject* watched, QEvent* event) {
    // Another device's sync may have left a copy while the window was in the background.
    if (event->type() == QEvent::WindowActivate)
        Refresh();
    // The event is passed on to QFrame's filter rather than consumed, so the window still receives
    // its activation.
    return QFrame::eventFilter(watched, event);
}

} // namespace qv
