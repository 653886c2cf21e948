/*
 * Builds and runs the initial data stage: a group box with the Nmax and M1 ... M4 digit edits, two
 * read-only fields for M0 and the real Nmax, a navy hint, and two radio groups for the principle
 * and the device kind. Every edit change and every radio click ends in FieldChange, which gathers
 * the texts and choices, has the engine validate them, shows its M0 and real Nmax texts, and
 * enables Next only when the check passes. FormShow refills the edits from the stored numbers on
 * each show, and Next asks the Nmax question before filling the first level values.
 */
#include "gui/shell/Unit0startCalc.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/shell/calcinput.h"
#include "core/stages/calculation.h"
#include "gui/platform/Looks.h"

namespace prm::gui {

namespace {

constexpr QSize ClientSize{433, 326};

// Turns an array of C strings, read as UTF-8, into a list of radio item captions.
QStringList Names(const auto& names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

}  // namespace

TForm0startCalc::TForm0startCalc(ShellHost& host, Calculation& calc)
    : InputStageWindow(StageStartCalc, host, ClientSize), calc_(calc)
{
    setObjectName(QStringLiteral("TForm0startCalc"));
    setWindowTitle(QStringLiteral("Ввод исходных данных"));
    setFont(SansFont(11));

    GroupBox1 = new QGroupBox(QStringLiteral("Исходные данные"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 4, 205, 281);

    const QFont labelFont = SansFont(11);
    PlaceLabel(GroupBox1, "LabelNmax", QStringLiteral("Nmax"), 12, 28, labelFont);
    MaskEdit_N = MakeDigitEdit(GroupBox1, "MaskEdit_N", 7, QRect(48, 24, 69, 21));
    // These defaults are replaced in FormShow by any stored number of at least 1.
    MaskEdit_N->setText(QStringLiteral("125000"));
    PlaceLabel(GroupBox1, "LabelM0", QStringLiteral("M0"), 12, 56, labelFont);
    // The placeholder is replaced by the engine's m0Text on the first validation.
    Edit2 = MakeReadOnlyEdit(GroupBox1, "Edit2", QStringLiteral("из prm.ini"), QRect(48, 52, 69, 21));

    const char* const editNames[] = {"MaskEdit_M1", "MaskEdit_M2", "MaskEdit_M3", "MaskEdit_M4"};
    const char* const labelNames[] = {"LabelM1", "LabelM2", "LabelM3", "LabelM4"};
    const char* const initial[] = {"10", "50", "10", "25"};
    // Pointers to the members, so the loop can both create each edit and store it.
    QLineEdit** edits[] = {&MaskEdit_M1, &MaskEdit_M2, &MaskEdit_M3, &MaskEdit_M4};
    for (int i = 0; i < 4; ++i) {
        // The rows lie 28 pixels apart from y = 80 (80, 108, 136, 164), and each label sits 4
        // pixels below its edit.
        const int y = 80 + 28 * i;
        PlaceLabel(GroupBox1, labelNames[i], QStringLiteral("M%1").arg(i + 1), 12, y + 4, labelFont);
        *edits[i] = MakeDigitEdit(GroupBox1, editNames[i], 3, QRect(48, y, 41, 21));
        (*edits[i])->setText(QString::fromLatin1(initial[i]));
    }

    PlaceLabel(GroupBox1, "LabelRealNmax", QStringLiteral("Реальное зна-\nчение Nmax по\nвведенным Mi"), 12, 196,
               labelFont);
    Edit1 = MakeReadOnlyEdit(GroupBox1, "Edit1", QStringLiteral("To be Calculated"), QRect(12, 244, 181, 21));

    Label8 = PlaceLabel(this, "Label8",
                        QStringLiteral("  Введите значения Nmax, M1, M2,\nM3, M4 (значение M0 определено\nв файле "
                                       "формул \"prm.ini\").\n  Затем выберите принцип компо-\nновки и конструкцию "
                                       "рассчитыва-\nемого устройства."),
                        221, 8, labelFont);
    SetTextColour(Label8, ColorNavy);

    RadioGroup1 = new RadioGroup(QStringLiteral("Принцип компоновки"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(221, 112, 204, 70);
    RadioGroup2 = new RadioGroup(QStringLiteral("Рассчитываемое устройство"), this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup2->setGeometry(221, 190, 204, 95);
    RadioGroup1->SetItems(Names(PrincipleNames));
    RadioGroup2->SetItems(Names(DevKindNames));

    ButtonBack = MakeButton(this, "ButtonBack", QStringLiteral("<<  Назад"), QRect(174, 295, 75, 25));
    // Back stays disabled for the whole stage; Next stays off until the first validation passes.
    ButtonBack->setEnabled(false);
    ButtonNext = MakeButton(this, "ButtonNext", QStringLiteral("Далее  >>"), QRect(254, 295, 75, 25));
    ButtonNext->setEnabled(false);
    ButtonExit = MakeButton(this, "ButtonExit", QStringLiteral("Выход"), QRect(350, 295, 75, 25));

    // The chain passes through each radio button on its own, so Tab reaches every choice.
    SetTabChain({MaskEdit_N, MaskEdit_M1, MaskEdit_M2, MaskEdit_M3, MaskEdit_M4, RadioGroup1->Item(0),
                 RadioGroup1->Item(1), RadioGroup2->Item(0), RadioGroup2->Item(1), RadioGroup2->Item(2), ButtonBack,
                 ButtonNext, ButtonExit});

    // Back has no handler here: it stays disabled and its override does nothing.
    for (QLineEdit* edit : {MaskEdit_N, MaskEdit_M1, MaskEdit_M2, MaskEdit_M3, MaskEdit_M4})
        connect(edit, &QLineEdit::textChanged, this, [this] { FieldChange(); });
    connect(RadioGroup1, &RadioGroup::clicked, this, [this] { RadioGroup1Click(); });
    connect(RadioGroup2, &RadioGroup::clicked, this, [this] { RadioGroup2Click(); });
    connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { ButtonExitClick(); });
}

void TForm0startCalc::StageShown()
{
    PlaceInWorkspace();
    FormShow();
    MaskEdit_N->setFocus();
}

void TForm0startCalc::FormShow()
{
    // The items are set again on every show, as well as in the constructor.
    RadioGroup1->SetItems(Names(PrincipleNames));
    RadioGroup2->SetItems(Names(DevKindNames));

    // All stored numbers go in before any is validated: validating after each one would store
    // a mixture of old and new numbers.
    const CalcNumbers stored = Host().State().numbers;
    const std::pair<QLineEdit*, int> fields[] = {{MaskEdit_N, stored.Nmax},  {MaskEdit_M1, stored.M1},
                                                 {MaskEdit_M2, stored.M2},   {MaskEdit_M3, stored.M3},
                                                 {MaskEdit_M4, stored.M4}};
    // Makes FieldChange ignore the textChanged signals that the setText calls below emit.
    fillingFields_ = true;
    for (const auto& [edit, value] : fields) {
        // A stored value below 1 leaves the field's current text, such as the default 125000 for
        // Nmax.
        if (value >= 1)
            edit->setText(QString::number(value));
    }
    fillingFields_ = false;

    // Level lists from an earlier pass are dropped; Next fills the first level values again.
    for (auto& list : calc_.LevelValues)
        list.clear();
    // Validated once, after all fields are in.
    ButtonNext->setEnabled(ValidateInitialData());
    SyncToolbarNavigation(false, ButtonNext->isEnabled());
}

bool TForm0startCalc::ValidateInitialData()
{
    // Passes the raw texts; parsing them is left to the engine.
    const InitialDataFields fields{MaskEdit_N->text().toStdString(),
                                   {MaskEdit_M1->text().toStdString(), MaskEdit_M2->text().toStdString(),
                                    MaskEdit_M3->text().toStdString(), MaskEdit_M4->text().toStdString()}};
    // An ItemIndex of -1 means the group has no choice yet, and the check fails until both groups
    // have one.
    const bool bothChosen = RadioGroup1->ItemIndex() >= 0 && RadioGroup2->ItemIndex() >= 0;
    const InitialDataCheck check = prm::ValidateInitialData(Host().State(), fields, bothChosen, calc_.CompPrinciple);

    Edit2->setText(QString::fromStdString(check.m0Text));
    // Moves the view to the start of the text, so a long text shows its beginning.
    Edit2->setCursorPosition(0);
    Edit1->setText(QString::fromStdString(check.realNmaxText));
    Edit1->setCursorPosition(0);
    // The refusals are longer than the field.
    Edit1->setToolTip(check.realNmaxError ? Edit1->text() : QString());
    // Refusals use the 11-point font and a red colour, while a computed Nmax uses 13 points in
    // black.
    Edit1->setFont(SansFont(check.realNmaxError ? 11 : 13));
    SetTextColour(Edit1, check.realNmaxError ? ColorRed : QColor(Qt::black));
    return check.ok;
}

void TForm0startCalc::FieldChange()
{
    if (fillingFields_)
        return;
    ButtonNext->setEnabled(ValidateInitialData());
    SyncToolbarNavigation(false, ButtonNext->isEnabled());
}

void TForm0startCalc::RadioGroup1Click()
{
    // ItemIndex counts from 0 and the stored principle from 1, so the second item gives 2; it is
    // stored before FieldChange because the validation reads calc_.CompPrinciple.
    calc_.CompPrinciple = RadioGroup1->ItemIndex() + 1;
    FieldChange();
}

void TForm0startCalc::RadioGroup2Click()
{
    // The validation gets only whether a device is chosen, not calc_.DevKind, so storing it
    // afterwards does not change the check.
    FieldChange();
    calc_.DevKind = RadioGroup2->ItemIndex() + 1;
}

void TForm0startCalc::ButtonNextClick()
{
    // The toolbar may call this too; it follows the button, but the question needs valid numbers.
    if (!ButtonNext->isEnabled())
        return;
    const ProgramState& program = Host().State();
    const BoxAnswer answer =
        Host().Boxes().Show(Host().BoxOwner(), ToBoxRequest(NmaxQuestion(program.numbers, program.decimalPoint)));
    // With any answer but Yes, the stage stays and its close flag is cleared, so a close attempt
    // becomes NavStop.
    if (answer != BoxAnswer::Yes) {
        SetCloseAllowed(false);
        return;
    }
    // Filled before the base class posts NavNext, so the level values stage finds the first
    // values.
    FillFirstLevelValues(program.numbers, calc_);
    StageWindow::ButtonNextClick();
}

}  // namespace prm::gui
