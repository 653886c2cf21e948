/*
 * Builds the fixed-size modal About dialog from widgets placed at set positions: an emblem,
 * headings, a read-only list of the sources the program follows, a closing line and an OK button.
 * Nothing changes after construction; showEvent only centres the dialog on the primary screen's
 * available area each time it is shown.
 */
#include "gui/shell/UnitAbout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "gui/platform/Looks.h"
#include "gui/shell/Pictures.h"

namespace prm::gui {

namespace {

// Applied with setFixedSize, so the user cannot resize the dialog.
constexpr QSize ClientSize{465, 295};

// The label keeps the given rectangle and alignment without adjustSize, so text that does not fit
// is cut off instead of growing the label.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setGeometry(geometry);
    label->setAlignment(align);
    return label;
}

}  // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    // Gives the window only a title and a close button, with no minimise or maximise; the
    // fixed-size hint gives a thin, non-sizing border on Windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(ClientSize);
    setFont(SansFont(12));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 16, 58, 58);
    // The picture is asked for at 58 pixels, the same size as the label.
    Image1->setPixmap(EmblemPixmap(58));

    Label3 = MakeLabel(this, "Label3", QStringLiteral("Расчет параметров конструкций "),
                       QRect(92, 14, 360, 24), SansFont(18, true));
    // Only Label3 gets the navy text colour; the other labels keep the default.
    QPalette navy = Label3->palette();
    navy.setColor(QPalette::WindowText, ColorNavy);
    Label3->setPalette(navy);
    Label4 = MakeLabel(this, "Label4",
                       QStringLiteral("Учебная программа по курсу\n«Конструирование вычислительных машин и систем»"),
                       QRect(92, 42, 360, 34), SansFont(13));
    Label5 = MakeLabel(this, "Label5",
                       QStringLiteral("Разработка: учебная лаборатория проектирования ЭВМ"),
                       QRect(16, 90, 433, 18), SansFont(12));
    Label6 = MakeLabel(this, "Label6", QStringLiteral("Годы создания: 2026"),
                       QRect(16, 108, 433, 18), SansFont(12));
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Программа создана в соответствии с:"),
                       QRect(16, 136, 433, 18), SansFont(12, true));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 156, 433, 74);
    Memo1->setReadOnly(true);
    // With no wrapping and no scroll bars, the four lines must fit 433 by 74 pixels as they are.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(SansFont(11));
    Memo1->setPlainText(QStringLiteral(
        "Bakoglu H. B. Circuits, Interconnections, and Packaging for VLSI.\n"
        "    Reading (Mass.): Addison-Wesley, 1990. – 527 p.\n"
        "Landman B. S., Russo R. L. On a Pin Versus Block Relationship for\n"
        "    Partitions of Logic Graphs // IEEE Trans. Computers, 1971, C-20."));

    Label2 = MakeLabel(this, "Label2",
                       QStringLiteral("Учебная лаборатория проектирования ЭВМ\nг. Москва, 2026"),
                       QRect(16, 244, 326, 36), SansFont(12), Qt::AlignRight | Qt::AlignVCenter);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(362, 250, 87, 27);
    // As the default button, OK also responds to Enter pressed anywhere in the dialog.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFormAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Puts the dialog's centre on the area's centre; for a 465 by 295 dialog rect().center()
        // is (232, 147), so on an area centred at (960, 520) the dialog moves to (728, 373).
        // Without a primary screen it stays where it was.
        move(area.center() - rect().center());
    }
}

}  // namespace prm::gui
