// A piece of a printer's line written alone, as text.
#pragma once

#include <string>

#include "forms/printer.h"

template <class Piece>
std::string renderPiece(const Piece& piece) {
    // A room keeps Printer::slack bytes past its end, as a line's does.
    std::string text(piece.most() + forms::Printer::slack, '\0');
    forms::Room room(text.data(), text.data() + piece.most());
    piece.put(room);
    text.resize(std::size_t(room.at() - text.data()));
    return text;
}
