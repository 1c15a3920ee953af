// Reading the text and the LineBuffer: where lines begin, where a line's content ends,
// and the text position of a LineBuffer column. Nothing here changes either.
#pragma once
#include <optional>

#include "core/work_area.h"

namespace core {

std::optional<Position> NextLineStart(Position p);  // none for the last line
std::optional<Position> PrevLineStart(Position p);  // none for the first line
Position LineStartOf(Position p);

Column LastNonBlank();  // -1 on a blank line
Column ContentEnd();    // the column after LastNonBlank
Position ColumnToPosition(Column column);

}  // namespace core
