#pragma once
// The program's own pictures, drawn rather than shipped: the emblem, the toolbar icons (with
// their disabled look), the picture of the new formula file window and those of the level
// lists' add and delete buttons.

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace prm::gui {

// A processor die on a printed board: the program's emblem and window icon.
QPixmap EmblemPixmap(int size);
QIcon EmblemIcon();
// The emblem drawn into a size x size square at the origin, on any paint device: the installed
// icons are made from it, as pictures and as a scalable drawing.
void PaintEmblem(QPainter& p, qreal size);

enum class ToolIcon { Start, Stop, Save, Back, Next };
QIcon ToolbarIcon(ToolIcon which);

// A sheet of text with a formula, for the new formula file window.
QPixmap FormulaFilePixmap(int size);

enum class ListPicture { Add, Delete };
// A green plus or a red minus, with a grey picture for the disabled button.
QIcon ListButtonIcon(ListPicture which);

}  // namespace prm::gui
