// A database script's text in the form the patching rules are written for: every line end
// read as one line feed. The script editor writes line feeds, but scripts that came through
// other tools end their lines with CR LF or a lone CR, and a rule that looks for "\n" would
// then find the wrong place or none.
#ifndef OUTFITTER_TAVO_SCRIPT_TEXT_H
#define OUTFITTER_TAVO_SCRIPT_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class ScriptText {
public:
    // Reads CR LF, a lone CR and LF each as one line end.
    explicit ScriptText(std::string_view script);

    // The text with each line end as "\n".
    const std::string &Text() const { return text_; }

    // Inserts text, whose line ends are written "\n", before byte `at` of Text() (at most its
    // size).
    void Insert(std::size_t at, std::string_view insertion);

    // The script with what was inserted. Its own text keeps its own line ends; the inserted
    // text takes the line end the script uses most (LF when it has none, and on a tie LF
    // before CR LF before CR), or its neighbour's where a lone CR would meet an LF. Read
    // again, it gives the same Text().
    std::string Written() const;

private:
    enum class LineEnd : uint8_t {
        Lf,
        CrLf,
        Cr
    };

    std::string text_;
    std::vector<bool> inserted_;        // per byte of text_: it came from Insert
    std::vector<LineEnd> ownLineEnds_;  // the script's line ends, in order
    LineEnd insertedLineEnd_ = LineEnd::Lf;
};

}  // namespace tavo

#endif
