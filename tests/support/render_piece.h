// A piece of a printer's line written alone, as text.
#pragma once

#include <string>

#include "forms/printer.h"

template <class Piece>
std::string renderPiece(const Piece& piece) {
    std::string text(piece.most(), '\0');
    forms::Room room(text.data(), text.data() + text.size());
    piece.put(room);
    text.resize(std::size_t(room.at() - text.data()));
    return text;
}
