#include "gui/platform/Platform.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>

namespace prm::gui {

namespace {

QString AskForFileToWrite(QWidget* owner, const QString& caption, const QString& folder, const QString& filters,
                          QString* selectedFilter, SaveDialogOption* option)
{
    QFileDialog dialog(owner, caption, folder, filters);
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QCheckBox* box = nullptr;
    if (option) {
        // Only Qt's own dialog takes a widget of ours.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        box = new QCheckBox(option->text, &dialog);
        box->setObjectName(QStringLiteral("saveOptionBox"));
        box->setChecked(option->checked);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog.layout()->addWidget(box);
    }
    // The dialog adds the chosen filter's ending itself, so that its question before replacing a
    // file is about the file that will really be written.
    auto useFilter = [&dialog, box, option](const QString& filter) {
        const QStringList endings = FilterEndings(filter);
        dialog.setDefaultSuffix(endings.isEmpty() ? QString() : endings.front());
        if (box)
            box->setEnabled(filter == option->filter);
    };
    useFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    if (box)
        option->checked = box->isChecked();
    return dialog.selectedFiles().constFirst();
}

}  // namespace

Platform Platform::Real()
{
    return {std::make_shared<QtMessageBoxes>(), std::make_shared<HelpWindowViewer>(), &PrimaryScreenSize,
            [](QDialog& dialog) { dialog.exec(); }, &AskForFileToWrite};
}

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

QStringList FilterEndings(const QString& filter)
{
    QStringList endings;
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return endings;
    for (const QString& pattern : filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (pattern.startsWith(QStringLiteral("*.")) && pattern.size() > 2)
            endings << pattern.mid(2);
    }
    return endings;
}

QString PathWithChosenEnding(const QString& path, const QString& filters, const QString& selectedFilter)
{
    const QString name = QFileInfo(path).fileName();
    const QString ending = name.contains(QLatin1Char('.')) ? name.section(QLatin1Char('.'), -1) : QString();
    for (const QString& filter : filters.split(QStringLiteral(";;"))) {
        if (!ending.isEmpty() && FilterEndings(filter).contains(ending, Qt::CaseInsensitive))
            return path;
    }
    const QStringList chosen = FilterEndings(selectedFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0)
                                                                       : selectedFilter);
    if (chosen.isEmpty())
        return path;
    // "otchet." already has the dot the ending needs.
    return path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + chosen.front();
}

void PostToReceiver(QObject* receiver, std::function<void()> call)
{
    QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
}

QTimer* MakeOneShotTimer(QObject* owner, const QString& name, int milliseconds,
                         std::function<void()> onTimeout)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, owner, std::move(onTimeout));
    return timer;
}

}  // namespace prm::gui
