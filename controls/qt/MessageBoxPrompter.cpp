#include "controls/qt/MessageBoxPrompter.h"

#include <QMessageBox>

namespace qv {

namespace {
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
// Messages name paths and quote entry texts, which may hold anything: the box must never take
// them for markup (a tag would change the text, and an image tag could load a local file).
void ShowAsPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
}
} // namespace

bool MessageBoxPrompter::AskYesNo(const std::string& question, MessageIcon icon) {
    return Ask(question, icon, true);
}

bool MessageBoxPrompter::AskYesNoDefaultNo(const std::string& question, MessageIcon icon) {
    return Ask(question, icon, false);
}

bool MessageBoxPrompter::Ask(const std::string& question, MessageIcon icon, bool yesIsDefault) {
    QMessageBox box(IconOf(icon), QStringLiteral("Quorvane"), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    ShowAsPlainText(box);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxPrompter::ShowMessage(const std::string& text, MessageIcon icon) {
    QMessageBox box(IconOf(icon), QStringLiteral("Quorvane"), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    ShowAsPlainText(box);
    box.exec();
}

} // namespace qv
