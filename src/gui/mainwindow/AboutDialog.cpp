#include "gui/mainwindow/AboutDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "gui/platform/Looks.h"
#include "gui/widgets/Controls.h"
#include "gui/widgets/Pictures.h"

namespace prm::gui {

namespace {

constexpr QSize ClientSize{465, 335};

// A path shortened in the middle to the label's width, whole in the tooltip.
void ShowPath(QLabel* label, const QString& path)
{
    if (path.isEmpty()) {
        label->setText(QStringLiteral("не найден"));
        return;
    }
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, label->width()));
    label->setToolTip(path);
}

}  // namespace

AboutDialog::AboutDialog(const QString& formulaFile, const QString& helpFile, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(ClientSize);
    setFont(SansFont(12));

    emblemLabel = new QLabel(this);
    emblemLabel->setObjectName(QStringLiteral("emblemLabel"));
    emblemLabel->setGeometry(16, 16, 58, 58);
    emblemLabel->setPixmap(EmblemPixmap(58));

    titleLabel = MakeLabel(this, "titleLabel", QStringLiteral("Расчет параметров конструкций "),
                       QRect(92, 14, 360, 24), SansFont(18, true));
    SetTextColour(titleLabel, ColorNavy);
    courseLabel = MakeLabel(this, "courseLabel",
                       QStringLiteral("Учебная программа по курсу\n«Конструирование вычислительных машин и систем»"),
                       QRect(92, 42, 360, 34), SansFont(13));
    authorLabel = MakeLabel(this, "authorLabel",
                       QStringLiteral("Разработка: учебная лаборатория проектирования ЭВМ"),
                       QRect(16, 90, 433, 18), SansFont(12));
    yearsLabel = MakeLabel(this, "yearsLabel", QStringLiteral("Годы создания: 2026"),
                       QRect(16, 108, 433, 18), SansFont(12));
    sourcesCaption = MakeLabel(this, "sourcesCaption", QStringLiteral("Программа создана в соответствии с:"),
                       QRect(16, 136, 433, 18), SansFont(12, true));

    sourcesView = new QPlainTextEdit(this);
    sourcesView->setObjectName(QStringLiteral("sourcesView"));
    sourcesView->setGeometry(16, 156, 433, 74);
    sourcesView->setReadOnly(true);
    sourcesView->setLineWrapMode(QPlainTextEdit::NoWrap);
    sourcesView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sourcesView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sourcesView->setFont(SansFont(11));
    sourcesView->setPlainText(QStringLiteral(
        "Bakoglu H. B. Circuits, Interconnections, and Packaging for VLSI.\n"
        "    Reading (Mass.): Addison-Wesley, 1990. – 527 p.\n"
        "Landman B. S., Russo R. L. On a Pin Versus Block Relationship for\n"
        "    Partitions of Logic Graphs // IEEE Trans. Computers, 1971, C-20."));

    formulaFileCaption = MakeLabel(this, "formulaFileCaption", QStringLiteral("Файл формул:"),
                       QRect(16, 240, 96, 18), SansFont(12));
    formulaFileLabel = MakeLabel(this, "formulaFileLabel", QString(), QRect(112, 240, 337, 18), SansFont(12));
    ShowPath(formulaFileLabel, formulaFile);
    helpFileCaption = MakeLabel(this, "helpFileCaption", QStringLiteral("Файл справки:"),
                       QRect(16, 258, 96, 18), SansFont(12));
    helpFileLabel = MakeLabel(this, "helpFileLabel", QString(), QRect(112, 258, 337, 18), SansFont(12));
    ShowPath(helpFileLabel, helpFile);

    addressLabel = MakeLabel(this, "addressLabel",
                       QStringLiteral("Учебная лаборатория проектирования ЭВМ\nг. Москва, 2026"),
                       QRect(16, 284, 326, 36), SansFont(12), Qt::AlignRight | Qt::AlignVCenter);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(362, 290, 87, 27);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

}  // namespace prm::gui
