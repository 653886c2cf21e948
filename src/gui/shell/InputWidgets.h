#pragma once
// Pieces shared by the two input stages (initial data, level values): their small fixed-size
// frame in the workspace, a radio group that reports a selection made from code as well as one
// made by the user, fields that take digits only, and the pictures of the add and delete buttons.

#include <QGroupBox>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

#include "core/shell/boxes.h"
#include "gui/platform/MessageBoxes.h"
#include "gui/shell/StageWindow.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QRect;

namespace prm::gui {

// A stage window of fixed client size in a frame with only a close box, centred in the
// workspace each time it is shown.
class InputStageWindow : public StageWindow {
    Q_OBJECT
public:
    InputStageWindow(int stageCode, ShellHost& host, QSize clientSize);

    bool OpensMaximized() const override { return false; }
    QSize sizeHint() const override { return clientSize_; }
    QSize minimumSizeHint() const override { return clientSize_; }

protected:
    // Sizes the frame around the client area and centres it; call from StageShown().
    void PlaceInWorkspace();
    bool event(QEvent* event) override;

private:
    QSize clientSize_;
};

// A titled group of radio buttons of which at most one is selected. `clicked` follows every
// change of the selection to an item: by mouse, by keyboard or by SetItemIndex.
class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, QWidget* parent);

    // Replaces the item texts; none is selected afterwards and `clicked` is not raised.
    void SetItems(const QStringList& items);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Item(int index) const;
    // -1 when no item is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);

signals:
    void clicked();

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

// A one-line field that admits at most `digits` decimal digits and nothing else.
QLineEdit* MakeDigitEdit(QWidget* parent, const char* name, int digits, const QRect& geometry);
// A read-only field: it shows results, the user may select but not change its text.
QLineEdit* MakeReadOnlyEdit(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                  const QFont& font);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
void SetTextColour(QWidget* widget, const QColor& colour);
// Tab and Shift+Tab visit the widgets in this order.
void SetTabChain(std::initializer_list<QWidget*> widgets);

enum class ListPicture { Add, Delete };
// A green plus or a red minus, with a grey picture for the disabled button.
QIcon ListButtonIcon(ListPicture which);

// A box decided by the engine, as the platform shows it ("\r" between lines).
BoxRequest ToBoxRequest(const prm::BoxText& box);

}  // namespace prm::gui
