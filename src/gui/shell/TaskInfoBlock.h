#pragma once
// The task block under every stage window from the level values stage on: the device, the real
// and the given Nmax, the layout principle (and, in the table stages from Table 2, the circuit
// technology), and on a dark panel the task's own numbers.
//
//   Устройство:          <Label2>            | По заданию:
//   Nmax =               <Label4>            | Nmax = <Label8>
//   Принцип компоновки:  <Label6>            | M1 = <Label10>   M3 = <Label14>
//   [Схемотехника:       <Label19>]          | M2 = <Label12>   M4 = <Label16>

#include <QFrame>

#include "core/shell/calcinput.h"

class QLabel;

namespace prm::gui {

class TaskInfoBlock final : public QFrame {
    Q_OBJECT
public:
    // `withChipSet`: the "Схемотехника:" line of the table stages from Table 2 on.
    explicit TaskInfoBlock(QWidget* parent, bool withChipSet = false);

    QSize sizeHint() const override;
    void Fill(const TaskInfoTexts& texts);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* value(int number) const;

    QFrame* panel_ = nullptr;
    bool withChipSet_;
};

}  // namespace prm::gui
