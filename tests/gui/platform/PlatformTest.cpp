// The real save dialog, served while it runs modally: its check box belongs to one file type,
// and the state the user leaves it in comes back with the name.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "gui/platform/Platform.h"

namespace prm::gui::test {
namespace {

TEST(SaveDialog, ItsCheckBoxCountsForItsFileTypeAndComesBackChecked)
{
    QTemporaryDir dir;
    const QString html = QStringLiteral("Отчет HTML (*.html *.htm)");
    const QString csv = QStringLiteral("Таблицы CSV (*.csv)");
    SaveDialogOption option{QStringLiteral("Приложение"), html, false};
    bool served = false;
    bool enabledWithHtml = false;
    bool enabledWithCsv = true;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || served)
            return;
        served = true;
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("saveOptionBox"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!box || !types) {
            dialog->reject();
            return;
        }
        enabledWithHtml = box->isEnabled() && box->isVisibleTo(dialog) && box->text() == option.text;
        QTest::keyClick(types, Qt::Key_Down);  // the user picks CSV
        enabledWithCsv = box->isEnabled();
        QTest::keyClick(types, Qt::Key_Up);
        box->setChecked(true);
        dialog->selectFile(dir.filePath(QStringLiteral("otchet")));
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as its Save button does
    });
    poll.start();
    QTimer::singleShot(5000, [] {
        if (auto* modal = QApplication::activeModalWidget())
            modal->close();  // never hang: the test fails below instead
    });
    QString selected;
    const QString path =
        Platform::Real().chooseSaveFile(nullptr, QStringLiteral("Сохранить"), dir.path(), html + ";;" + csv, &selected, &option);
    poll.stop();
    ASSERT_TRUE(served) << "the save dialog did not open modally";
    EXPECT_TRUE(enabledWithHtml);
    EXPECT_FALSE(enabledWithCsv);
    EXPECT_EQ(selected, html);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("otchet.html")));
    EXPECT_TRUE(option.checked);
}

}  // namespace
}  // namespace prm::gui::test
