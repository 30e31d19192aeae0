// Text held back until what must stand before it is known: the steps of a
// combined script wait for the ids declared above them. Held in a temporary
// file, so that memory does not grow with the log; in memory where no
// temporary file can be made.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tools/logs/block_render.h"

namespace logs {

class Spool {
public:
    Spool();
    void write(std::string_view text);
    // Has `into(std::string&)` append the text in place, without a copy of
    // its own.
    template <class Into>
    void writeInto(Into&& into) {
        into(held_);
        flushPiece();
    }
    // Gives everything written, in order, to `sink`. Throws OutputError when
    // the temporary file lost some of it.
    void replay(const TextSink& sink);

private:
    void flushPiece();
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    std::string held_;  // written to the file a piece at a time, or all of it without a file
    bool failed_ = false;
};

}  // namespace logs
