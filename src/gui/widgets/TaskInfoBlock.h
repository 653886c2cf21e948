#pragma once
// The task block under every stage window from the level values stage on: the device, the real
// and the given Nmax, the layout principle (and, in the table stages from Table 2, the circuit
// technology), and on a dark panel the task's own numbers. Laid out by Qt, so that no value,
// however long, runs under the panel or off the block.
//
//   Устройство:          <device>            | По заданию:
//   Nmax =               <nmax>              | Nmax = <task Nmax>
//   Принцип компоновки:  <principle>         | M1 = <M1>   M3 = <M3>
//   [Схемотехника:       <chip set>]         | M2 = <M2>   M4 = <M4>

#include <QFrame>

#include "core/input/calcinput.h"

class QLabel;

namespace prm::gui {

class TaskInfoBlock final : public QFrame {
    Q_OBJECT
public:
    // `withChipSet`: the "Схемотехника:" line of the table stages from Table 2 on.
    explicit TaskInfoBlock(QWidget* parent, bool withChipSet = false);

    void fill(const TaskInfoTexts& texts);

private:
    QFrame* panel_ = nullptr;
    QLabel* device_;
    QLabel* nmax_;
    QLabel* principle_;
    QLabel* chipSet_ = nullptr;
    QLabel* taskNmax_;
    QLabel* taskM_[4];
};

}  // namespace prm::gui
