#include "gui/platform/MessageBoxes.h"

#include <QMessageBox>

namespace prm::gui {

void MessageBoxes::Error(QWidget* owner, const QString& caption, const QString& text)
{
    Show(owner, {BoxIcon::Error, caption, text, BoxButtons::Ok, BoxAnswer::Ok});
}

void MessageBoxes::Information(QWidget* owner, const QString& caption, const QString& text)
{
    Show(owner, {BoxIcon::Information, caption, text, BoxButtons::Ok, BoxAnswer::Ok});
}

bool MessageBoxes::AskYesNo(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text)
{
    return Show(owner, {icon, caption, text, BoxButtons::YesNo, BoxAnswer::No}) == BoxAnswer::Yes;
}

namespace {

QMessageBox::Icon ToQt(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQt(BoxAnswer answer)
{
    switch (answer) {
    case BoxAnswer::Ok: return QMessageBox::Ok;
    case BoxAnswer::Yes: return QMessageBox::Yes;
    case BoxAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

}  // namespace

BoxAnswer QtMessageBoxes::Show(QWidget* owner, const BoxRequest& box)
{
    QMessageBox dialog(owner);
    dialog.setIcon(ToQt(box.icon));
    dialog.setWindowTitle(box.caption);
    // Plain text: messages quote formulas and "<< Назад", which rich text would swallow.
    dialog.setTextFormat(Qt::PlainText);
    QString text = box.text;
    dialog.setText(text.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (box.buttons == BoxButtons::YesNo) {
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setEscapeButton(QMessageBox::No);
    } else {
        dialog.setStandardButtons(QMessageBox::Ok);
    }
    dialog.setDefaultButton(ToQt(box.defaultAnswer));
    switch (dialog.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    default: return box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
}

}  // namespace prm::gui
