#pragma once

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace reorder {

// A copy of `list` with the element at `from` moved so that it ends up at `to` (an index
// of the list after the removal, so 0..size-1). Indices outside the list give an
// unchanged copy: a drop outside the list moves nothing.
template<typename List> List moveItem(const List &list, qsizetype from, qsizetype to)
{
    List moved = list;
    const auto size = static_cast<qsizetype>(std::size(moved));
    if (from < 0 || from >= size || to < 0 || to >= size || from == to)
        return moved;
    const auto first = std::begin(moved);
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    return moved;
}

} // namespace reorder
