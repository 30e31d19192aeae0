// The lines a printer has written, after its header line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/printer.h"

inline std::vector<std::string> blockLines(const forms::Printer& block) {
    std::vector<std::string> out;
    const std::string_view text = block.view();
    std::size_t start = text.find("\r\n") + 2;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        out.emplace_back(text.substr(start, end - start));
    return out;
}
