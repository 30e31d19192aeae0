/*
 * Runs one logged block of JavaScript or VBScript statement by statement and builds the event it
 * would have sent, instead of matching lines against patterns. parseBlock gives a Lexer to an
 * Interpreter, whose run reads a statement at a time: it sets a variable, puts a value into a
 * descriptor, list or reference, or makes the final call that moves the finished descriptor into
 * the event. Variables are kept under views into the block's own bytes, so those bytes must stay
 * alive throughout. Faults travel as exceptions up to parseBlock, which turns them into a line, a
 * column and a message. When two variables stood for one id or a key came twice, EditorView makes
 * a second event with these merged. eventIdText stops the same interpreter at the first id, while
 * scanCounters reads lines without interpreting them.
 */
#include "tools/logs/block_parse.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "forms/bounds.h"
#include "forms/statements.h"
#include "forms/type_code_text.h"
#include "sysio/utf16.h"
#include "tools/logs/block_tokens.h"
#include "tools/logs/literal_text.h"

namespace logs {

namespace {

using simhost::Descriptor;
using simhost::List;
using simhost::Reference;
using simhost::ReferenceElement;
using simhost::Value;

// A fault of a statement as a whole: reported at the statement's start.
struct Failure {
    std::string message;
};

// For code that knows no better position than the statement it is in; run catches the Failure and
// adds the line and column. Where an argument is to blame, failAt throws a SyntaxError instead,
// which run lets through unchanged.
[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

// Plain ASCII ranges, so neither the locale nor the sign of char matters: a byte above 0x7F is in
// none of them and ends a name.
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
char folded(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Moves `at` past the name and returns a view into `line`. Where no name starts, the view is empty
// and `at` stays put, which callers test with empty().
std::string_view readName(std::string_view line, std::size_t& at) {
    const std::size_t start = at;
    if (at >= line.size() || !isNameStart(line[at])) return {};
    while (at < line.size() && isNameChar(line[at])) ++at;
    return line.substr(start, at - start);
}

// The lengths must be compared first, since the loop indexes `b` by the length of `a`.
bool equalsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

// The name a statement's spelling calls: "objApp.CharIDToTypeID( " calls
// CharIDToTypeID, "new " is new.
constexpr std::string_view calledName(std::string_view spelling) {
    while (!spelling.empty() && (spelling.back() == ' ' || spelling.back() == '(')) spelling.remove_suffix(1);
    // With its trailing blank and parenthesis gone, "objApp.CharIDToTypeID" has its last dot at 6,
    // so the name starts at 7. A spelling without a dot is already the name.
    const std::size_t dot = spelling.rfind('.');
    return dot == std::string_view::npos ? spelling : spelling.substr(dot + 1);
}
// What stands before the '.' of "DialogModes.NO", and after it.
constexpr std::string_view objectOf(std::string_view member) { return member.substr(0, member.find('.')); }
// Without a dot, find gives npos and npos + 1 wraps to 0, so the whole text comes back, as it does
// from objectOf.
constexpr std::string_view memberOf(std::string_view member) { return member.substr(member.find('.') + 1); }

// The names the statements call, from their spellings.
constexpr std::string_view jsCharId = calledName(forms::charIdCall.js), jsStringId = calledName(forms::stringIdCall.js);
// Derived at compile time from the spellings in forms, so a spelling changed there is followed
// here without a second edit.
constexpr std::string_view vbCharId = calledName(forms::charIdCall.vb), vbStringId = calledName(forms::stringIdCall.vb);
constexpr std::string_view jsExecute = calledName(forms::executeCall.js), vbExecute = calledName(forms::executeCall.vb);
constexpr std::string_view jsNew = calledName(forms::construct.js), vbCreate = calledName(forms::construct.vb);
// Taken from the first entry alone. jsName compares just what follows the dot, so the entries of
// the table have to share this object.
constexpr std::string_view jsDialogModes = objectOf(forms::dialogModes[0].js);

// The words of each language a block is read with, beside the statements of
// forms/statements.h: its keywords, and the built-in functions and constants
// that spell texts.
namespace js {
constexpr std::string_view var = "var", trueWord = "true", falseWord = "false", nan = "NaN", infinity = "Infinity";
constexpr std::string_view string = "String", fromCharCode = "fromCharCode", file = "File", join = "join";
}  // namespace js
namespace vb {
constexpr std::string_view dim = "Dim", set = "Set", redim = "ReDim", call = "Call", trueWord = "True", falseWord = "False";
constexpr std::string_view join = "Join", chr = "Chr", chrW = "ChrW";
struct Constant {
    std::string_view name;
    std::u16string_view units;
};
// vbNullChar is given with an explicit length of 1: a view made from the literal alone would stop
// at the zero unit and be empty, like vbNullString.
constexpr Constant constants[] = {{"vbCr", u"\r"},         {"vbLf", u"\n"},      {"vbCrLf", u"\r\n"},
                                  {"vbNewLine", u"\r\n"},  {"vbTab", u"\t"},     {"vbNullString", u""},
                                  {"vbNullChar", {u"\0", 1}}, {"vbBack", u"\b"}, {"vbFormFeed", u"\f"},
                                  {"vbVerticalTab", u"\v"}};
}  // namespace vb

// The functions that make a text of character codes.
enum class CodeFunction : uint8_t { fromCharCode, chr, chrW };
// The name as a block spells it, for the message unitOf gives when a number is out of range.
constexpr std::string_view nameOf(CodeFunction function) {
    return function == CodeFunction::fromCharCode ? js::fromCharCode : function == CodeFunction::chr ? vb::chr : vb::chrW;
}
// Chr or ChrW in any case: the names of most of a large VBScript value.
bool isChr(std::string_view name, bool& wide) {
    // Refuses by length before looking at a letter. `wide` has a meaning only when the result is
    // true, as it may be set before the last letter is compared.
    if (name.size() != 3 && name.size() != 4) return false;
    // Setting bit 0x20 is an exact fold for these letters: 0x43 ('C') and 0x63 ('c') are the two
    // bytes that give 0x63.
    if ((name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'h' || (name[2] | 0x20) != 'r') return false;
    wide = name.size() == 4;
    return !wide || (name[3] | 0x20) == 'w';
}

// One argument or value, as the block computes it.
struct Arg {
    // `none` is an argument left out, which at() makes. `name` is a variable that does not stand
    // for a plain value: an id, an object, an array still in parts, or a name not set so far.
    // resolve turns the other variables into their values.
    enum Kind : uint8_t { none, name, num, boolean, text, file, mode, undefinedValue } kind = none;
    // Where the argument starts. It is kept after the value has been moved out, so a later check
    // can still point at it.
    uint64_t line = 0, column = 0;
    std::string_view variable;
    double number = 0;
    bool flag = false;
    DialogMode dialogMode = DialogMode::no;
    std::u16string units;
};

// One flat record for each sort of variable; `kind` tells which of the fields count. newVar and
// declareId overwrite the whole record, so a name used again keeps nothing of its former kind.
struct Var {
    enum Kind { id, desc, list, ref, inParts, text, num, boolean, mode, app } kind = id;
    std::string_view name;  // as first written
    // Puts store this one, so the event as written still tells two variables of the same text
    // apart. realId is what they share.
    TypeId typeId = 0;      // an id's, as the block writes it: a twin has one of its own
    TypeId realId = 0;      // an id's, as the editor takes it
    std::shared_ptr<Descriptor> descriptor;
    std::shared_ptr<List> items;
    std::shared_ptr<Reference> reference;
    // parts, text: the units so far; raw data is one unit per byte.
    std::u16string units;
    // Also the index the next part must have, since parts are appended in order.
    std::size_t parts = 0;     // parts written so far
    // Stays 0 in JavaScript, whose arrays are opened with [] and no size; the checks against it
    // are made for VBScript alone.
    std::size_t expected = 0;  // VBScript: parts the ReDim made room for
    double number = 0;
    bool flag = false;
    DialogMode dialogMode = DialogMode::no;
    // Set by nested when the object's contents are about to be moved out. From then on the
    // variable can be neither put again nor changed by a put.
    bool used = false;  // put somewhere already
    // desc, list, ref: the levels the value spans, itself and the deepest
    // value it holds; the plug-in writes no event deeper than
    // forms::maxNestingLevel, and rendering and freeing recurse by level.
    int levels = 1;
    // A descriptor's keys as the editor takes them, once it has too many to
    // look through.
    std::unique_ptr<std::unordered_set<TypeId>> keys;
};

// Variable names as the language compares them: VBScript folds ASCII case.
// The hash takes eight bytes at a time; folding sets bit 0x20 of every byte,
// which makes a letter's two cases one and leaves telling the names apart to
// NameEqual.
struct NameHash {
    // Must agree with NameEqual's `fold`: names that compare equal have to give the same hash, or
    // a lookup would miss an entry that is there.
    bool fold;
    std::size_t operator()(std::string_view name) const {
        const uint64_t mask = fold ? 0x2020202020202020ull : 0;
        uint64_t hash = name.size() * 0x9E3779B97F4A7C15ull;
        std::size_t at = 0;
        for (; at + 8 <= name.size(); at += 8) {
            uint64_t word;
            // Copied out because a name can start at any address in the block, where reading a
            // uint64_t directly would not be allowed.
            std::memcpy(&word, name.data() + at, 8);
            hash = (hash ^ (word | mask)) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 29;
        }
        // The last one to seven bytes, padded with zeros. The mask is cut to the same length, so
        // the padding stays zero: of an 11-character name, 8 go through the loop and 3 through
        // here.
        if (at < name.size()) {
            uint64_t word = 0, tailMask = 0;
            std::memcpy(&word, name.data() + at, name.size() - at);
            std::memcpy(&tailMask, &mask, name.size() - at);
            hash = (hash ^ (word | tailMask)) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 29;
        }
        return std::size_t(hash);
    }
};
struct NameEqual {
    bool fold;
    bool operator()(std::string_view a, std::string_view b) const { return fold ? equalsFolded(a, b) : a == b; }
};

// Codes with a zero byte before another byte, which no text declares: the
// ids of twins of codes (texts of fewer than three characters have several
// codes, 'AB\0\0' and 'AB\0C' alike).
constexpr TypeId firstCodeTwin = 0x21000001, lastCodeTwin = 0x2100FFFF;

// Good for one block: the variables, twins, counters and the done mark are not reset between runs.
// The lexer, the registry and the text behind `firstId` belong to the caller and must outlive it.
class Interpreter {
public:
    // A non-null `firstId` selects the short reading: declareId stores the first id's text there
    // and run stops. No id is checked or registered in that mode.
    Interpreter(Language language, simhost::RuntimeIdRegistry& runtimeIds, std::u16string* firstId = nullptr)
        : js_(language == Language::JavaScript),
          dialect_(js_ ? forms::Dialect::JavaScript : forms::Dialect::VBScript),
          runtimeIds_(runtimeIds),
          firstId_(firstId) {}

    // Runs the block; throws SyntaxError where it cannot.
    void run(Lexer& lexer);
    // Whether the call line was reached. A run that ends without an exception can still leave this
    // false, when the block stops early.
    bool done() const { return done_; }
    bool firstIdRead() const { return firstIdRead_; }
    // This, event() and warnings() give out non-const references so that parseBlock can move the
    // contents into its result.
    std::u16string& firstIdText() { return firstIdText_; }
    simhost::Event& event() { return event_; }
    Counters& counters() { return counters_; }
    const IdTwins& twins() const { return twins_; }
    bool repeatedKeys() const { return repeatedKeys_; }
    std::vector<BlockWarning>& warnings() { return warnings_; }
    std::optional<DialogMode> dialogMode() const { return dialogMode_; }

private:
    // Tokens.
    const Token& tok() const { return lex_->token(); }
    void next() { lex_->next(); }
    bool isPunct(char c) const { return tok().kind == TokenKind::punct && tok().punct == c; }
    // Steps past the punctuation only when it is there, so a chain of accepts can try one form
    // after another.
    bool accept(char c) {
        if (!isPunct(c)) return false;
        next();
        return true;
    }
    // Blames the token the lexer stands on, so it has to be called before that token is passed.
    [[noreturn]] void expected(const std::string& what) const { lex_->fail(tok(), "expected " + what); }
    void expect(char c) {
        if (!accept(c)) expected(std::string("'") + c + "'");
    }
    // Most words a reader asks about are of another length: told at once.
    bool same(std::string_view a, std::string_view b) const {
        // The one place where names follow the language's rule: exact in JavaScript, without
        // regard to ASCII case in VBScript.
        return a.size() == b.size() && (js_ ? a == b : equalsFolded(a, b));
    }
    bool isWord(std::string_view word) const { return tok().kind == TokenKind::name && same(tok().spelling, word); }
    std::string_view expectName(const char* what) {
        if (tok().kind != TokenKind::name) expected(what);
        // Taken before next() replaces the token. The view points into the block, so it may be
        // kept as a key of vars_.
        const std::string_view name = tok().spelling;
        next();
        return name;
    }
    void endStatement();
    [[noreturn]] void failAt(const Arg& arg, std::string what) const { throw SyntaxError{arg.line, arg.column, std::move(what)}; }
    // An Arg of kind `none` at the current token. Callers fill in a kind; left as it is, it stands
    // for an argument that was omitted.
    Arg at() const {
        Arg arg;
        arg.line = tok().line;
        arg.column = tok().column;
        return arg;
    }

    // Variables.
    Var* find(std::string_view name) {
        // The pointer stays good while other variables are added, since an unordered_map does not
        // move its elements when it grows. Null means the name was not set.
        auto found = vars_.find(name);
        return found == vars_.end() ? nullptr : &found->second;
    }
    Var& lookup(std::string_view name) {
        Var* var = find(name);
        if (!var) fail("the variable " + std::string(name) + " is used before it is set");
        return *var;
    }
    // For a name the statement needs to be of one kind; `what` completes the message, as in "x is
    // not an id".
    Var& lookup(std::string_view name, Var::Kind kind, const char* what) {
        Var& var = lookup(name);
        if (var.kind != kind) fail(std::string(name) + " is not " + what);
        return var;
    }

    // Statements.
    void statement();
    void jsStatement();
    void vbStatement();
    void jsAssign(std::string_view name);
    void vbAssign(std::string_view name);
    void call(std::string_view owner, bool withCall);
    std::vector<Arg>& args(char close);
    void comment(const Token& token);
    void declareId(std::string_view name, bool runtime, const std::u16string& text);
    TypeId twinId(TypeId real);
    TypeId realOf(TypeId id) const;
    void noteKey(Var& target, std::string_view owner, std::string_view keyName, TypeId key);
    Var& newVar(std::string_view name, Var::Kind kind);
    void count(std::string_view name, Var::Kind kind);
    void newObject(std::string_view name, std::string_view className, bool server);
    void assignValue(std::string_view name, Arg& value);
    void part(std::string_view name, const Arg& index, Arg& value);
    void join(std::string_view target, std::string_view source, const Arg& separator);
    void put(std::string_view owner, std::string_view method, std::vector<Arg>& args);
    void putElement(Reference& reference, const forms::PutMethod& method, std::vector<Arg>& args);
    Value value(const forms::PutMethod& method, std::vector<Arg>& args, std::size_t first);
    void execute(std::vector<Arg>& args);
    void skipped(std::string_view comment);

    // Values.
    // One level of the reading's recursion into a value, for as long as it lives.
    class Descent {
    public:
        // Guards the stack: parentheses, nested calls and runs of signs each recurse, and a block
        // could nest them without end. A throw from here leaves depth_ raised, which has no effect
        // because it ends the reading.
        explicit Descent(Interpreter& reader) : depth_(reader.depth_) {
            if (++depth_ > maxExpressionDepth)
                reader.lex_->fail(reader.tok(), "a value nested deeper than " + std::to_string(maxExpressionDepth) + " levels");
        }
        ~Descent() { --depth_; }
        Descent(const Descent&) = delete;
        Descent& operator=(const Descent&) = delete;

    private:
        int& depth_;
    };
    Arg expression();
    Arg sum();
    Arg sumFrom(Arg left);
    Arg unary();
    Arg primary();
    Arg jsName();
    Arg vbName();
    void resolve(Arg& arg);
    double numberOf(Arg& arg);
    int32_t int32Of(Arg& arg);
    uint32_t unitOf(Arg& arg, CodeFunction function);
    TypeId idOf(const Arg& arg);
    std::u16string textOf(Arg& arg);
    std::vector<uint8_t> dataOf(Arg& arg);
    DialogMode modeOf(Arg& arg);
    // The variable `arg` names, taken by a put (`intoAnother`) or by the call.
    Var& nested(const Arg& arg, Var::Kind kind, const char* what, bool intoAnother = true);

    // Declared first because dialect_, nameHash_ and nameEqual_ are computed from it, and members
    // are initialised in the order of their declaration.
    bool js_;
    forms::Dialect dialect_;
    // The caller's registry: names registered while this block is read are still there afterwards,
    // even when the block turns out to be faulty.
    simhost::RuntimeIdRegistry& runtimeIds_;
    std::u16string* firstId_;
    bool firstIdRead_ = false;
    std::u16string firstIdText_;
    // The lexer being read from. comment() points it at a lexer of its own for the length of one
    // commented line and must put the outer one back.
    Lexer* lex_ = nullptr;
    // The commented put line of a value VBScript has no literal for.
    bool nonFinite_ = false;
    // The arguments of the call being read, kept from call to call: no
    // statement holds another call, and most blocks are thousands of them.
    std::vector<Arg> args_;
    // By the names as the block spells them (its bytes outlive the reading),
    // VBScript's in any case: a lookup copies no key.
    NameHash nameHash_{!js_};
    // Both functors have to stand before the two containers, which copy them when they are built.
    NameEqual nameEqual_{!js_};
    std::unordered_map<std::string_view, Var, NameHash, NameEqual> vars_{16, nameHash_, nameEqual_};
    // Names a Dim has declared. They are kept apart from vars_ because declaring a name does not
    // set it, so using it before an assignment is still a fault.
    std::unordered_set<std::string_view, NameHash, NameEqual> dimmed_{16, nameHash_, nameEqual_};
    simhost::Event event_;
    Counters counters_{};
    bool done_ = false;
    // The levels of the value the last put took from a variable (0: none).
    int nestedLevels_ = 0;
    int depth_ = 0;  // Descents into the value being read
    std::optional<DialogMode> dialogMode_;
    // The line of the statement being run, for warnings, which are made after the lexer has moved
    // on.
    uint64_t line_ = 0;
    // The first id variable of each id, by the id as the editor takes it.
    std::unordered_map<TypeId, std::string_view> holders_;
    // From each twin to the id it stands for; an id that is not a twin is not listed. Empty for a
    // block whose ids each had one variable.
    IdTwins twins_;
    TypeId nextCodeTwin_ = firstCodeTwin;
    TypeId nextRuntimeTwin_ = firstFourCharCode - 1;
    bool repeatedKeys_ = false;
    std::vector<BlockWarning> warnings_;
};

// ---------------------------------------------------------------- statements

void Interpreter::run(Lexer& lexer) {
    lex_ = &lexer;
    // In the short reading the loop ends as soon as declareId has stored an id, so faults further
    // down the block go unseen.
    while (tok().kind != TokenKind::end && !(firstId_ && firstIdRead_)) {
        const Token& t = tok();
        // Stray separators and empty lines are passed here, before the check for statements after
        // the call, so line ends behind the call line do no harm.
        if (t.kind == TokenKind::lineEnd || isPunct(';') || (!js_ && isPunct(':'))) {
            next();
            continue;
        }
        // The call must be the last thing in the block. A comment after it is refused as well,
        // since this stands before the kind of statement is looked at.
        if (done_) lex_->fail(t, "a statement after the call line");
        // Copied now because statement() moves the lexer on, and a Failure has to be reported
        // where its statement began.
        const uint64_t line = t.line, column = t.column;
        line_ = line;
        try {
            statement();
        } catch (Failure& failure) {
            throw SyntaxError{line, column, std::move(failure.message)};
        }
    }
}

void Interpreter::statement() {
    if (tok().kind == TokenKind::comment) {
        // The outer lexer still stands on the comment when comment() returns, even if a lexer of
        // its own has read the text, so next() below steps past it once.
        const Token token = tok();
        comment(token);
        next();
        return;
    }
    if (js_) jsStatement();
    else vbStatement();
}

// JavaScript ends a statement at ';', or at a line end where it is complete;
// VBScript at a line end or ':'.
void Interpreter::endStatement() {
    const Token& t = tok();
    if (js_) {
        // Only the ';' is consumed. The other three are left for run: in "a = 1" followed by a
        // line "b = 2", the token b has lineBefore set and ends the first statement without being
        // part of it.
        if (accept(';') || t.kind == TokenKind::end || t.lineBefore || t.kind == TokenKind::comment) return;
        expected("';' or a line end");
    }
    if (t.kind == TokenKind::end) return;
    // A comment behind a VBScript statement on the same line does not end it here, unlike in
    // JavaScript; comments are read as statements of their own.
    if (t.kind == TokenKind::lineEnd || isPunct(':')) {
        next();
        return;
    }
    expected("the end of the statement");
}

// The token after the name decides the form: '=' assigns, '[' writes a part of an array, '.' calls
// a method, '(' calls a function.
void Interpreter::jsStatement() {
    const bool declared = isWord(js::var);
    if (declared) next();
    const std::string_view name = expectName(declared ? "a variable's name" : "a statement");
    if (accept('=')) {
        jsAssign(name);
    } else if (declared) {
        // "var name;" declares and sets nothing.
    } else if (accept('[')) {
        // "name[0] = text": an element is assigned only as the next part of a large value, so
        // part() also checks the index.
        Arg index = expression();
        expect(']');
        expect('=');
        Arg v = expression();
        part(name, index, v);
    } else if (accept('.')) {
        call(name, true);
    } else if (isPunct('(')) {
        // The call that plays the event is the one function taken without an object before it. Any
        // other is refused by name, which says more than a missing token would.
        if (name != jsExecute) fail("a call of " + std::string(name) + ", which no block makes");
        next();
        execute(args(')'));
    } else {
        expected("'=', '.', '[' or '('");
    }
    endStatement();
}

// Looks first for the right-hand sides that are not values: an id declaration, a new object, a
// join and an empty array. Anything else is left to expression().
void Interpreter::jsAssign(std::string_view name) {
    if (tok().kind == TokenKind::name) {
        const std::string_view word = tok().spelling;
        const bool charId = word == jsCharId;
        // The word counts as the function only with a '(' behind it, so a variable of the same
        // name is still read as a variable. The two next() calls below pass the word and the '('.
        if ((charId || word == jsStringId) && lex_->peek().kind == TokenKind::punct &&
            lex_->peek().punct == '(') {
            next();
            next();
            Arg text = expression();
            expect(')');
            return declareId(name, !charId, textOf(text));
        }
        // "new File(...)" is left out here because it is a value, a path, which jsName reads.
        if (word == jsNew && lex_->peek().kind == TokenKind::name &&
            lex_->peek().spelling != js::file) {
            next();
            const std::string_view className = expectName("a class");
            // The parentheses may be missing, as JavaScript allows, but nothing may stand between
            // them.
            if (accept('(')) expect(')');
            return newObject(name, className, false);
        }
        const Var* source = find(word);
        // A name and a dot mean a join only when the name is an array in parts. Otherwise they may
        // begin String.fromCharCode or a dialog mode, which expression() reads.
        if (source && source->kind == Var::inParts && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == '.') {
            next();
            next();
            if (expectName("join") != js::join) fail("a method of an array other than join");
            expect('(');
            const Arg separator = expression();
            expect(')');
            return join(name, word, separator);
        }
    }
    if (accept('[')) {
        expect(']');
        // count comes before newVar because it refuses a name that is set already, and newVar
        // would have set it.
        count(name, Var::inParts);
        newVar(name, Var::inParts);
        return;
    }
    Arg v = expression();
    assignValue(name, v);
}

// Dim, Set, ReDim and Call are told by their first word. Any other line starts with a name, and
// what follows it decides, as in JavaScript.
void Interpreter::vbStatement() {
    if (isWord(vb::dim)) {
        next();
        do {
            const std::string_view name = expectName("a variable's name");
            // The set compares names without case, so "Dim a, A" is refused too.
            if (!dimmed_.insert(name).second)
                fail(std::string(name) + " is declared a second time, which VBScript refuses");
        } while (accept(','));
    } else if (isWord(vb::set)) {
        next();
        const std::string_view name = expectName("a variable's name");
        expect('=');
        if (!isWord(vbCreate)) expected(std::string(vbCreate) + "( ... )");
        next();
        expect('(');
        Arg progId = expression();
        expect(')');
        // Moves the text out of progId, which keeps its position for the message below.
        const std::u16string id = textOf(progId);
        const std::optional<std::string> bytes = sysio::utf8Of(id);
        // The automation server takes its objects' names in any case.
        if (!bytes || !equalsFolded(std::string_view(*bytes).substr(0, forms::serverPrefix.size()), forms::serverPrefix))
            failAt(progId, "an object that is not the editor's");
        // The class name is a view into `bytes`, good only during this call; newObject compares it
        // and keeps nothing of it.
        newObject(name, std::string_view(*bytes).substr(forms::serverPrefix.size()), true);
    } else if (isWord(vb::redim)) {
        next();
        const std::string_view name = expectName("a variable's name");
        expect('(');
        Arg last = expression();
        // ReDim names the last index and not the size: ReDim x(2) makes room for parts 0, 1 and 2,
        // so `expected` becomes 3.
        const int32_t parts = int32Of(last);
        if (parts < 0) failAt(last, "an array of fewer than one element");
        expect(')');
        count(name, Var::inParts);
        newVar(name, Var::inParts).expected = std::size_t(parts) + 1;
    } else if (isWord(vb::call)) {
        next();
        const std::string_view owner = expectName("the object of the call");
        expect('.');
        call(owner, true);
    } else {
        const std::string_view name = expectName("a statement");
        if (accept('=')) {
            vbAssign(name);
        } else if (accept('(')) {
            // "name(0) = text" writes a part: VBScript indexes with parentheses, so only the '='
            // behind them sets this apart from a call.
            Arg index = expression();
            expect(')');
            expect('=');
            Arg v = expression();
            part(name, index, v);
        } else if (accept('.')) {
            call(name, false);
        } else {
            expected("'=', '(' or '.'");
        }
    }
    endStatement();
}

void Interpreter::vbAssign(std::string_view name) {
    if (tok().kind == TokenKind::name) {
        const std::string_view word = tok().spelling;
        // Join takes the array as an argument, where JavaScript calls a method of it; both end in
        // join().
        if (same(word, vb::join) && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == '(') {
            next();
            next();
            const std::string_view source = expectName("the array to join");
            expect(',');
            const Arg separator = expression();
            expect(')');
            return join(name, source, separator);
        }
        // Caught by name to give the reason; read as a value it would merely be an unset variable.
        if (same(word, vbCreate)) fail("an object assigned without Set, which VBScript refuses");
        // The application is found by what the variable holds, not by its name, so a block that
        // calls it something else is read as well.
        const Var* app = find(word);
        if (app && app->kind == Var::app && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == '.') {
            next();
            next();
            const std::string_view method = expectName("a method of the application");
            const bool charId = same(method, vbCharId);
            if (!charId && !same(method, vbStringId))
                fail("the application's method " + std::string(method) + ", which no block calls");
            expect('(');
            Arg text = expression();
            expect(')');
            return declareId(name, !charId, textOf(text));
        }
    }
    Arg v = expression();
    assignValue(name, v);
}

// "owner.method( ... )", past the '.'. VBScript without Call takes its
// arguments without parentheses.
void Interpreter::call(std::string_view owner, bool withCall) {
    const std::string_view method = expectName("a method's name");
    std::vector<Arg>& list = args_;
    // The same vector args() clears and fills. Reusing it is possible because no expression reads
    // another argument list into it.
    list.clear();
    if (js_ || withCall) {
        if (accept('(')) args(')');
        else if (js_) expected("'('");
    } else if (accept('(')) {
        // Without Call, parentheses around one argument are just part of that value, so a single
        // one passes; a list inside them is an error in VBScript.
        args(')');
        if (list.size() > 1) fail("parentheses around the arguments of a call without Call, which VBScript refuses");
    } else if (tok().kind != TokenKind::lineEnd && tok().kind != TokenKind::end && !isPunct(':')) {
        for (;;) {
            // A comma where a value should start marks an argument left out: "a, , b" gives a, an
            // empty one and b.
            if (isPunct(',')) list.push_back(at());
            else list.push_back(expression());
            if (!accept(',')) break;
            if (tok().kind == TokenKind::lineEnd || tok().kind == TokenKind::end || isPunct(':')) list.push_back(at());
        }
    }
    Var& target = lookup(owner);
    // Of the application's methods only the one that plays the event can be a statement. The two
    // that make ids give a value and are read by vbAssign.
    if (target.kind == Var::app) {
        if (!same(method, vbExecute))
            fail("the application's method " + std::string(method) + ", which no block calls");
        return execute(list);
    }
    put(owner, method, list);
}

// The arguments of a call, past its '('. VBScript may leave one out.
std::vector<Arg>& Interpreter::args(char close) {
    std::vector<Arg>& list = args_;
    list.clear();
    // "()" gives no arguments at all, not one that was left out.
    if (accept(close)) return list;
    for (;;) {
        // In VBScript a ',' or the closing parenthesis in place of a value leaves that argument
        // out: "(a,,b)" has three arguments and "(a,)" two. JavaScript falls through to
        // expression(), which refuses it.
        if (!js_ && (isPunct(',') || isPunct(close))) list.push_back(at());
        else list.push_back(expression());
        if (accept(',')) continue;
        if (accept(close)) return list;
        expected(std::string("',' or '") + close + "'");
    }
}

void Interpreter::comment(const Token& token) {
    const std::string_view text = token.spelling;
    constexpr std::string_view call = " Call ";
    // The length is tested first because the last comparison subtracts the remark's length from
    // that of the text. It also demands something between " Call " and the remark.
    if (js_ || text.size() <= call.size() + forms::vbNoLiteralRemark.size() ||
        !equalsFolded(text.substr(0, call.size()), call) ||
        text.substr(text.size() - forms::vbNoLiteralRemark.size()) != forms::vbNoLiteralRemark) {
        skipped(text.substr(1));
        return;
    }
    // The put line of a value VBScript cannot write, kept as a comment:
    // read as the line it would be.
    const std::string_view line = text.substr(1, text.size() - 1 - forms::vbNoLiteralRemark.size());
    // The comment mark takes the three characters before the text and a blank follows, so the line
    // begins 4 further on: a comment at column 1 gives column 5, and faults point into the real
    // line.
    const uint64_t column = token.column + uint64_t(line.data() - (text.data() - 3));
    Lexer inner(line, dialect_, token.line, column);
    Lexer* outer = lex_;
    lex_ = &inner;
    // Lets vbName read NaN and Infinity as numbers, which elsewhere in VBScript would be names of
    // variables.
    nonFinite_ = true;
    try {
        vbStatement();
        if (tok().kind != TokenKind::end) expected("the end of the line");
    } catch (...) {
        // `inner` is about to be destroyed, so lex_ must not be left pointing at it when the
        // exception goes on.
        lex_ = outer;
        nonFinite_ = false;
        throw;
    }
    lex_ = outer;
    nonFinite_ = false;
}

// Gives `name` the id of `text`. A runtime id gets its number from the registry; a character code
// is its own number, made from its bytes.
void Interpreter::declareId(std::string_view name, bool runtime, const std::u16string& text) {
    if (firstId_) {
        // eventIdText needs no more.
        *firstId_ = text;
        firstIdRead_ = true;
        return;
    }
    // The first id declared in the block, whichever it is, kept as written for the result.
    if (!firstIdRead_) {
        firstIdText_ = text;
        firstIdRead_ = true;
    }
    TypeId id = 0;
    if (runtime) {
        const std::optional<std::string> bytes = sysio::utf8Of(text);
        if (!bytes) fail("a runtime id name with an unpaired surrogate, which no name the editor gives reads as");
        // The registry is shared with the caller, so the number may come from an earlier block
        // that used the same name.
        id = runtimeIds_.registerName(*bytes);
    } else {
        if (text.empty() || text.size() > 4) fail("a four-character code of " + std::to_string(text.size()) + " characters");
        for (std::size_t i = 0; i < 4; ++i) {
            // A shorter code is filled up with zero bytes at its end. A zero inside the text is
            // refused below, or the text would be mistaken for a shorter one.
            const char16_t unit = i < text.size() ? text[i] : 0;
            if (i < text.size() && (unit == 0 || unit > 0xFF)) fail("a four-character code with a character that is not one byte");
            // The first character ends up in the highest byte: "AB" goes through 0x41, 0x4142 and
            // 0x414200 to 0x41420000.
            id = (id << 8) | unit;
        }
        if (id < firstFourCharCode) fail("a four-character code below 0x20202020, which the plug-in writes as a runtime id");
    }
    // Makes an entry when the name is new. A fresh one has kind `id` too, so the test for a
    // repeated declaration also asks that typeId is not 0.
    Var& var = vars_[name];
    // The plug-in declares an id again, in the same words, where it comes again.
    if (var.kind == Var::id && var.typeId != 0 && var.realId == id) return;
    // The name may have held another id or a plain value; a later declaration replaces it.
    var = Var{};
    var.kind = Var::id;
    var.name = name;
    var.realId = id;
    var.typeId = id;
    const auto holder = holders_.find(id);
    if (holder == holders_.end()) {
        // The first variable of an id keeps the plain number, and later ones under other names get
        // twins. An entry is not removed when its variable is given another id.
        holders_.emplace(id, name);
    } else if (!same(holder->second, name)) {
        // Another variable of the same text: the plug-in had two ids there.
        var.typeId = twinId(id);
        // Recorded so that realOf and EditorView can lead the twin back to its text.
        twins_.emplace(var.typeId, id);
    }
}

// Finds a number that no text in the block can have, of the same sort as the id it doubles: a code
// for a code, a runtime id for a runtime id.
TypeId Interpreter::twinId(TypeId real) {
    if (real >= firstFourCharCode) {
        // The range holds 65535 numbers (0x2100FFFF - 0x21000001 + 1); past it the numbers could
        // be codes a text does declare.
        if (nextCodeTwin_ > lastCodeTwin) fail("more ids of one text than a block is read with");
        return nextCodeTwin_++;
    }
    // From the top down: the registry gives numbers out from the bottom.
    while (runtimeIds_.nameOf(nextRuntimeTwin_) != nullptr) --nextRuntimeTwin_;
    // The number is not entered in the registry; twins_ alone ties it to a name. The decrement
    // keeps the next twin from getting the same one.
    return nextRuntimeTwin_--;
}

// An id without a twin entry is returned as it is, so this can be asked of any id.
TypeId Interpreter::realOf(TypeId id) const {
    const auto twin = twins_.find(id);
    return twin == twins_.end() ? id : twin->second;
}

// A key put into a descriptor that holds it already (as the editor takes
// ids) is one key to the editor, which keeps the later value: a warning, not
// a fault, since the plug-in writes what the host gave it.
void Interpreter::noteKey(Var& target, std::string_view owner, std::string_view keyName, TypeId key) {
    // Up to this many entries a scan is enough; most work would otherwise go into building a set
    // for small descriptors.
    constexpr std::size_t scanned = 16;
    const TypeId real = realOf(key);
    const auto& entries = target.descriptor->entries;
    bool repeated = false;
    if (target.keys) {
        // insert does both jobs: it reports whether the key was there and records it for the next
        // call.
        repeated = !target.keys->insert(real).second;
    } else {
        for (const auto& entry : entries)
            if (realOf(entry.first) == real) repeated = true;
        // Reached with the 17th key: the set is filled from the 16 entries present and the new
        // key, and later calls no longer scan.
        if (entries.size() >= scanned) {
            target.keys = std::make_unique<std::unordered_set<TypeId>>();
            for (const auto& entry : entries) target.keys->insert(realOf(entry.first));
            target.keys->insert(real);
        }
    }
    if (!repeated) return;
    repeatedKeys_ = true;
    std::string what = "warning: " + std::string(owner) + " is given the key " + std::string(keyName);
    // The key is a twin, so its own name would not show what it repeats; the first variable of
    // that text is named as well. Its holder exists, because a twin is only made when there is
    // one.
    if (key != real) what += " (the text of " + std::string(holders_[real]) + ")";
    what += " a second time; the editor takes them as one key and keeps the later value";
    // The reading goes on and the second entry is still added, so the event as written keeps both.
    warnings_.push_back(BlockWarning{line_, std::move(what)});
}

// A variable of the kinds the plug-in numbers: its number counts when it is
// named as the plug-in names that kind (a variable renamed is read all the
// same, and check shows the name).
void Interpreter::count(std::string_view name, Var::Kind kind) {
    // Objects and arrays may be set once only. Ids, plain values and the application do not pass
    // through here and can be set again.
    if (find(name)) fail(std::string(name) + " is set a second time");
    const auto& prefixes = forms::numberedPrefixes;
    for (std::size_t k = 0; k < std::size(prefixes); ++k) {
        const std::size_t counter = k;
        // An array in parts fits two counters, data and text, as nothing tells which it is until
        // it is put; its prefix decides.
        const bool fits = kind == Var::desc   ? counter == std::size_t(Counter::desc)
                          : kind == Var::list ? counter == std::size_t(Counter::list)
                          : kind == Var::ref  ? counter == std::size_t(Counter::ref)
                                              : counter == std::size_t(Counter::data) || counter == std::size_t(Counter::text);
        const std::string_view prefix = prefixes[k];
        if (!fits || name.size() <= prefix.size() || !same(name.substr(0, prefix.size()), prefix)) continue;
        std::size_t at = prefix.size();
        int64_t number = 0;
        // The digits must fill the rest of the name: a prefix followed by 12 counts as 12, but
        // with a letter behind the digits the name is taken as renamed and passed over.
        if (!readInteger(name, at, number) || at != name.size() || number < 1 || number > INT32_MAX) continue;
        int32_t& first = counters_[k];
        // Keeps the first number of each counter: variables numbered 7, 8 and 9 leave 7. A 0 means
        // that none was seen.
        if (first == 0) first = int32_t(number);
    }
}

Var& Interpreter::newVar(std::string_view name, Var::Kind kind) {
    Var& var = vars_[name];
    // Clears what the name held before, so no text, object or `used` mark carries over. The caller
    // then fills the field of its kind.
    var = Var{};
    var.kind = kind;
    var.name = name;
    return var;
}

// "new ActionDescriptor()" in JavaScript, the automation server's object of
// that class in VBScript (`server`: the application too).
void Interpreter::newObject(std::string_view name, std::string_view className, bool server) {
    auto is = [&](std::string_view c) { return server ? equalsFolded(className, c) : className == c; };
    if (server && is(forms::applicationClass)) {
        newVar(name, Var::app);
        return;
    }
    // Var::id stands for "no such class" here, since an id is not made from a class.
    const Var::Kind kind = is(forms::descriptorClass) ? Var::desc
                           : is(forms::listClass)     ? Var::list
                           : is(forms::referenceClass) ? Var::ref
                                                       : Var::id;
    if (kind == Var::id) fail("an object of the class " + std::string(className) + ", which no block builds");
    count(name, kind);
    Var& var = newVar(name, kind);
    // Each object starts out empty and belongs to this variable alone; nested later moves its
    // contents into whatever takes it.
    if (kind == Var::desc) var.descriptor = std::make_shared<Descriptor>();
    if (kind == Var::list) var.items = std::make_shared<List>();
    if (kind == Var::ref) var.reference = std::make_shared<Reference>();
}

// The variable gets a copy of the value. Giving an object, an id or an array a second name is
// refused, so an object can be reached through one variable only.
void Interpreter::assignValue(std::string_view name, Arg& value) {
    resolve(value);
    switch (value.kind) {
    case Arg::num: newVar(name, Var::num).number = value.number; return;
    case Arg::boolean: newVar(name, Var::boolean).flag = value.flag; return;
    case Arg::text: newVar(name, Var::text).units = std::move(value.units); return;
    case Arg::mode: newVar(name, Var::mode).dialogMode = value.dialogMode; return;
    default:
        // A name that is still unresolved is either unset or of a kind that cannot be copied; the
        // two get different messages.
        if (value.kind == Arg::name && !find(value.variable))
            failAt(value, "the variable " + std::string(value.variable) + " is used before it is set");
        failAt(value, "a value a variable is not read with");
    }
}

// One part of a large value.
void Interpreter::part(std::string_view name, const Arg& index, Arg& value) {
    Var& var = lookup(name);
    if (var.kind != Var::inParts) fail(std::string(name) + " is not a value built in parts");
    Arg place = index;
    const int32_t at = int32Of(place);
    // The index must be the number of parts so far: 0, then 1, then 2. Since the units are simply
    // appended, a part skipped or repeated would give a wrong text without notice.
    if (at < 0 || std::size_t(at) != var.parts || (!js_ && std::size_t(at) >= var.expected))
        fail("the parts of " + std::string(name) + " are out of order");
    ++var.parts;
    resolve(value);
    if (value.kind != Arg::text) failAt(value, "expected a text");
    var.units += value.units;
}

void Interpreter::join(std::string_view target, std::string_view source, const Arg& separator) {
    Var& var = lookup(source);
    // A join before the first part is refused. VBScript must also have filled the whole ReDim,
    // which JavaScript has no size to compare with.
    if (var.kind != Var::inParts || var.parts == 0 || (!js_ && var.parts != var.expected))
        fail("the parts of " + std::string(source) + " are joined before they are all written");
    Arg between = separator;
    // textOf also refuses a separator that is not a text. The copy is needed because it moves the
    // units out, while `separator` still gives the position.
    if (!textOf(between).empty()) failAt(separator, "parts joined with a separator, which no block puts between them");
    // The usual form, "x = x.join(...)": the units are gathered already, so only the kind changes
    // and a large text is not copied.
    if (same(target, source)) {
        var.kind = Var::text;
        return;
    }
    // Copied, not moved: the source remains an array in parts and can still be joined again.
    std::u16string units = var.units;
    newVar(target, Var::text).units = std::move(units);
}

// The put method of `name` on `owner`, as its engine finds it (VBScript in
// any case).
const forms::PutMethod* findPutIn(forms::Owner owner, forms::Dialect dialect, std::string_view name) {
    // JavaScript names are exact and go through the table's own lookup. VBScript needs a
    // comparison without case, so its tables are walked here and the first match is taken.
    if (dialect != forms::Dialect::VBScript) return forms::findPut(owner, dialect, name);
    auto look = [&](const auto& table) -> const forms::PutMethod* {
        for (const forms::PutMethod& method : table)
            if (equalsFolded(method.name.in(dialect), name)) return &method;
        return nullptr;
    };
    return owner == forms::Owner::descriptor ? look(forms::descriptorPuts)
           : owner == forms::Owner::list     ? look(forms::listPuts)
                                             : look(forms::referencePuts);
}

// Stands before the arguments are indexed; without it a call with too few would be read past the
// end of the vector.
void expectArgs(const std::vector<Arg>& args, std::size_t count, std::string_view method) {
    if (args.size() != count)
        fail(std::string(method) + " with " + std::to_string(args.size()) + " arguments instead of " + std::to_string(count));
}

// `first` is the place of the first argument that belongs to the value: 1 in a descriptor, where
// the key comes before it, and 0 in a list.
Value Interpreter::value(const forms::PutMethod& method, std::vector<Arg>& args, std::size_t first) {
    using forms::PutWhat;
    // `arguments` counts those of the value without the key: a method with 2 needs three in a
    // descriptor and two in a list.
    expectArgs(args, first + method.arguments, method.name.in(dialect_));
    Arg& a = args[first];
    switch (method.what) {
    case PutWhat::integer: return Value::makeInteger(int32Of(a));
    case PutWhat::floating: return Value::makeFloat(numberOf(a));
    case PutWhat::unitFloat: return Value::makeUnitFloat(idOf(a), numberOf(args[first + 1]));
    case PutWhat::boolean:
        resolve(a);
        if (a.kind != Arg::boolean) failAt(a, "expected a boolean");
        return Value::makeBoolean(a.flag);
    case PutWhat::text: return Value::makeText(textOf(a));
    case PutWhat::enumerated: return Value::makeEnumerated(idOf(a), idOf(args[first + 1]));
    case PutWhat::classValue: return Value::makeClass(idOf(a));
    // JavaScript must wrap a path in new File( ... ), which tells it from a text; in VBScript the
    // path is a plain text and the method alone makes it one.
    case PutWhat::path:
        if (js_) {
            if (a.kind != Arg::file) failAt(a, "expected a path as new File( ... )");
            return Value::makePath(std::move(a.units));
        }
        return Value::makePath(textOf(a));
    case PutWhat::data: return Value::makeData(dataOf(a));
    // The contents are moved out of the variable, here and in the two cases below. nested marks it
    // as used first, so the emptied object is not read again.
    case PutWhat::reference: return Value::makeReference(std::move(*nested(a, Var::ref, "a reference").reference));
    case PutWhat::list: return Value::makeList(std::move(*nested(a, Var::list, "a list").items));
    case PutWhat::object: {
        // Read before the descriptor is taken, so a bad class is reported without touching the
        // other variable.
        const TypeId objectClass = idOf(a);
        return Value::makeObject(objectClass, std::move(*nested(args[first + 1], Var::desc, "a descriptor").descriptor));
    }
    default: break;
    }
    fail("the method " + std::string(method.name.in(dialect_)) + " is not one the plug-in calls");
}

// In contrast to value(), `arguments` here includes the desired class, which comes first in each
// of these methods.
void Interpreter::putElement(Reference& reference, const forms::PutMethod& method, std::vector<Arg>& args) {
    using forms::PutWhat;
    expectArgs(args, method.arguments, method.name.in(dialect_));
    const TypeId desired = idOf(args[0]);
    switch (method.what) {
    case PutWhat::elementClass: reference.add(ReferenceElement::makeClass(desired)); break;
    case PutWhat::elementEnumerated:
        reference.add(ReferenceElement::makeEnumerated(desired, idOf(args[1]), idOf(args[2])));
        break;
    case PutWhat::elementIdentifier: reference.add(ReferenceElement::makeIdentifier(desired, int32Of(args[1]))); break;
    case PutWhat::elementIndex: reference.add(ReferenceElement::makeIndex(desired, int32Of(args[1]))); break;
    case PutWhat::elementName: reference.add(ReferenceElement::makeName(desired, textOf(args[1]))); break;
    case PutWhat::elementProperty: reference.add(ReferenceElement::makeProperty(desired, idOf(args[1]))); break;
    case PutWhat::elementOffset: reference.add(ReferenceElement::makeOffset(desired, int32Of(args[1]))); break;
    default: fail("the method " + std::string(method.name.in(dialect_)) + " is not one the plug-in calls on a reference");
    }
}

void Interpreter::put(std::string_view owner, std::string_view method, std::vector<Arg>& args) {
    Var& target = lookup(owner);
    // The contents of a used object have moved into another one, so a late put would land in an
    // object nobody holds and be lost without a word.
    if (target.used) fail(std::string(owner) + " is changed after it was put");
    // Anything that is neither a descriptor nor a list counts as a reference for a moment; the
    // check that follows turns the other kinds away before `kind` is used.
    const forms::Owner kind = target.kind == Var::desc   ? forms::Owner::descriptor
                              : target.kind == Var::list ? forms::Owner::list
                                                         : forms::Owner::reference;
    if (target.kind != Var::desc && target.kind != Var::list && target.kind != Var::ref)
        fail(std::string(owner) + " is not a descriptor, list or reference");
    const forms::PutMethod* found = findPutIn(kind, dialect_, method);
    if (!found)
        fail("the method " + std::string(method) + " is not one the plug-in calls" +
             (kind == forms::Owner::reference ? " on a reference" : ""));
    if (kind == forms::Owner::descriptor) {
        if (args.empty()) fail(std::string(method) + " without a key");
        const TypeId key = idOf(args[0]);
        // Cleared so that a plain value counts as 0 levels and not as those of the object put
        // before it.
        nestedLevels_ = 0;
        Value v = value(*found, args, 1);
        // The target is one level deeper than what it takes in, and keeps its deepest: after a
        // value of 3 levels and a plain number it stands at 4.
        target.levels = std::max(target.levels, nestedLevels_ + 1);
        noteKey(target, owner, args[0].variable, key);
        // A repeated key makes a second entry here. Merging the two is left to EditorView, so that
        // the event as written stays available.
        target.descriptor->add(key, std::move(v));
    } else if (kind == forms::Owner::list) {
        nestedLevels_ = 0;
        target.items->add(value(*found, args, 0));
        target.levels = std::max(target.levels, nestedLevels_ + 1);
    } else {
        // The elements of a reference hold no objects, so its levels stay at 1.
        putElement(*target.reference, *found, args);
    }
}

// The last step of a block: takes the event's id, its descriptor and the dialog mode, of which the
// last two may be missing.
void Interpreter::execute(std::vector<Arg>& args) {
    if (args.empty() || args.size() > 3)
        fail("a call of the event with " + std::to_string(args.size()) +
             " arguments: it takes the event's id, its descriptor and the dialog mode");
    event_.id = idOf(args[0]);
    Arg none;
    Arg& descriptor = args.size() > 1 ? args[1] : none;
    // An argument left out, one omitted in VBScript and JavaScript's word for no descriptor all
    // come to the same: an event without one, which is not an event with an empty one.
    if (descriptor.kind == Arg::none || descriptor.kind == Arg::undefinedValue) {
        event_.descriptor.reset();
    } else {
        // `false` lifts the nesting limit by one, as the event does not add a level: a descriptor
        // of exactly maxNestingLevel levels can be played but not put into another.
        event_.descriptor = std::move(*nested(descriptor, Var::desc, "a descriptor", false).descriptor);
    }
    // When no mode is given, dialogMode_ stays without a value, so the caller can tell that apart
    // from a mode that was written.
    if (args.size() == 3 && args[2].kind != Arg::none) dialogMode_ = modeOf(args[2]);
    done_ = true;
}

// The type code of a skipped value, read as the plug-in writes it from `at`:
// ", a value of type ", the code's text (forms/type_code_text.h), then
// " that no script method puts".
TypeId skippedTypeCode(std::string_view comment, std::size_t at) {
    if (!skip(comment, at, forms::skippedType)) fail("a skipped value without its type code");
    TypeId type = 0;
    switch (forms::readTypeCodeText(comment, at, type)) {
    case forms::TypeCodeRead::read: break;
    case forms::TypeCodeRead::missing: fail("a skipped value without its type code");
    case forms::TypeCodeRead::notHex: fail("a skipped value's type code that is not eight hex digits");
    case forms::TypeCodeRead::notItsCharacters: fail("a skipped value's type code whose characters are not its number");
    }
    // The comment has to end here. A remark that merely starts like one of the plug-in's is
    // refused, not half read.
    if (!skip(comment, at, forms::skippedEnd) || at != comment.size())
        fail("a comment that is not one the plug-in writes");
    return type;
}

// Such a comment stands where a put would be, for a value no method can write. It adds a
// placeholder that carries only the type code, so the object keeps its entry and the order around
// it.
void Interpreter::skipped(std::string_view comment) {
    std::size_t at = 0;
    const std::string_view owner = readName(comment, at);
    if (owner.empty() || !skip(comment, at, forms::skippedStart)) fail("a comment that is not one the plug-in writes");
    Var& target = lookup(owner);
    bool item = skip(comment, at, forms::skippedItem);
    if (item) {
        int64_t index = 0;
        // An item is numbered and belongs to a list; a key is named and belongs to a descriptor. A
        // comment that mixes the two is refused.
        if (target.kind != Var::list || !readInteger(comment, at, index)) fail("a skipped item that is not written as the plug-in writes it");
    } else {
        const std::string_view key = readName(comment, at);
        if (target.kind != Var::desc || key.empty()) fail("a skipped key that is not written as the plug-in writes it");
        // Only checks that the key is an id declared earlier; its number is taken further down,
        // once the type code has been read.
        lookup(key, Var::id, "an id");
    }
    const TypeId type = skippedTypeCode(comment, at);
    if (item) {
        target.items->add(Value::makeUnknown(type));
    } else {
        // The key's name is read again from its known place, directly behind the owner and the
        // fixed words.
        std::size_t keyAt = owner.size() + forms::skippedStart.size();
        const std::string_view keyName = readName(comment, keyAt);
        const TypeId key = lookup(keyName).typeId;
        // A skipped value counts as a key like any other, so it can set off the warning for a
        // repeated one.
        noteKey(target, owner, keyName, key);
        target.descriptor->add(key, Value::makeUnknown(type));
    }
}

// ---------------------------------------------------------------- values

// JavaScript: terms joined or added by '+' (and '-' between numbers);
// VBScript: those joined by '&'.
Arg Interpreter::expression() {
    // Parentheses, indexes and the arguments of Chr come back here, so this is where most nesting
    // is counted.
    const Descent descent(*this);
    Arg left = sum();
    // JavaScript has no '&' between texts. The result may still be an unresolved name, which the
    // caller must handle.
    if (js_) return left;
    while (isPunct('&')) {
        next();
        // Raw data and texts are thousands of Chr(n) and ChrW(n) joined:
        // each taken as it comes.
        const Token& t = tok();
        // Whether the text ends its term. '+' and '-' bind tighter than '&', so with one of them
        // behind it the term has to be added up before it is joined on.
        auto alone = [&] {
            const Token& after = lex_->peek();
            return after.kind != TokenKind::punct || (after.punct != '+' && after.punct != '-');
        };
        // The common case of a literal is appended straight from the token, without making an Arg
        // for it.
        if (left.kind == Arg::text && t.kind == TokenKind::text && alone()) {
            left.units += t.units;
            next();
            continue;
        }
        bool wide = false;
        if (left.kind == Arg::text && t.kind == TokenKind::name && isChr(t.spelling, wide)) {
            if (lex_->peek().kind == TokenKind::punct && lex_->peek().punct == '(') {
                next();
                next();
                const Token& n = tok();
                // Chr of a plain number, by far the most frequent form in raw data, is read
                // without going down through expression().
                if (n.kind == TokenKind::number && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == ')') {
                    Arg code = at();
                    code.kind = Arg::num;
                    code.number = n.number;
                    next();
                    next();
                    const char16_t unit = char16_t(unitOf(code, wide ? CodeFunction::chrW : CodeFunction::chr));
                    // The usual end of the step: "a" & Chr(66) appends the unit 0x42, giving "aB",
                    // and goes on to the next '&'.
                    if (!isPunct('+') && !isPunct('-')) {
                        left.units += unit;
                        continue;
                    }
                    // The record of the number is turned into the text it makes, and sumFrom
                    // carries on from there with the '+' that follows.
                    code.kind = Arg::text;
                    code.units.assign(1, unit);
                    Arg right = sumFrom(std::move(code));
                    resolve(right);
                    if (right.kind != Arg::text) failAt(right, "'&' joins texts here, not a value of another kind");
                    left.units += right.units;
                    continue;
                }
                // The code is something other than one number, such as a sum or a variable, and
                // needs a full reading.
                Arg code = expression();
                expect(')');
                Arg unit = at();
                unit.kind = Arg::text;
                unit.units.assign(1, char16_t(unitOf(code, wide ? CodeFunction::chrW : CodeFunction::chr)));
                Arg right = sumFrom(std::move(unit));
                resolve(right);
                if (right.kind != Arg::text) failAt(right, "'&' joins texts here, not a value of another kind");
                left.units += right.units;
                continue;
            }
            Arg unit = vbName();
            if (!isPunct('+') && !isPunct('-')) {
                left.units += unit.units;
                continue;
            }
            Arg right = sumFrom(std::move(unit));
            resolve(right);
            if (right.kind != Arg::text) failAt(right, "'&' joins texts here, not a value of another kind");
            left.units += right.units;
            continue;
        }
        // The general way, also taken as long as `left` is not known to be a text; both sides are
        // resolved, so variables holding texts can be joined.
        Arg right = sum();
        resolve(left);
        resolve(right);
        if (left.kind != Arg::text || right.kind != Arg::text)
            failAt(left.kind != Arg::text ? left : right, "'&' joins texts here, not a value of another kind");
        left.units += right.units;
    }
    return left;
}

Arg Interpreter::sum() { return sumFrom(unary()); }

// Takes a first term that is already read, so expression() can look at a term and still hand it
// on. Works from left to right: 5 - 2 - 1 gives 2.
Arg Interpreter::sumFrom(Arg left) {
    while (isPunct('+') || isPunct('-')) {
        const char op = tok().punct;
        next();
        Arg right = unary();
        // Variables are only looked up once an operator needs their values; a name standing alone
        // passes through unresolved and can still be an id or an object.
        resolve(left);
        resolve(right);
        // Kinds are not converted: a number added to a text is refused, although both languages
        // would make something of it.
        if (left.kind == Arg::num && right.kind == Arg::num) {
            left.number = op == '+' ? left.number + right.number : left.number - right.number;
        } else if (op == '+' && left.kind == Arg::text && right.kind == Arg::text) {
            left.units += right.units;
        } else {
            failAt(right, std::string("a '") + op + "' between values of other kinds than two numbers or two texts");
        }
    }
    return left;
}

Arg Interpreter::unary() {
    if (isPunct('-') || isPunct('+')) {
        const bool minus = tok().punct == '-';
        Arg sign = at();
        // A run of signs recurses here without passing through expression(), so it has to be
        // counted separately.
        const Descent descent(*this);
        next();
        // Recursion takes the inner sign first: "--5" gives -5 and then 5.
        Arg v = unary();
        resolve(v);
        if (v.kind != Arg::num) failAt(sign, "a sign before a value that is not a number");
        if (minus) v.number = -v.number;
        // A signed number begins at its sign, so a later message points there and not at the
        // digits.
        v.line = sign.line;
        v.column = sign.column;
        return v;
    }
    return primary();
}

Arg Interpreter::primary() {
    const Token& t = tok();
    Arg arg = at();
    switch (t.kind) {
    case TokenKind::number:
        arg.kind = Arg::num;
        arg.number = t.number;
        next();
        return arg;
    case TokenKind::text:
        arg.kind = Arg::text;
        // Swapped out of the token instead of copied, since a text can be large. The token is
        // spent after this, and next() follows at once.
        arg.units.swap(lex_->tokenUnits());
        next();
        return arg;
    case TokenKind::name: return js_ ? jsName() : vbName();
    default: break;
    }
    if (accept('(')) {
        Arg inner = expression();
        expect(')');
        // Comes back with the position of what is inside the parentheses, and may still be a name.
        return inner;
    }
    expected("a value");
}

// Branches that take several tokens return by themselves; the one-word values fall through to the
// next() at the end.
Arg Interpreter::jsName() {
    Arg arg = at();
    const std::string_view word = tok().spelling;
    auto followedBy = [&](char c) { return lex_->peek().kind == TokenKind::punct && lex_->peek().punct == c; };
    if (word == js::trueWord || word == js::falseWord) {
        arg.kind = Arg::boolean;
        arg.flag = word == js::trueWord;
    } else if (word == js::nan || word == js::infinity) {
        arg.kind = Arg::num;
        arg.number = word == js::nan ? std::nan("") : INFINITY;
    } else if (word == forms::noDescriptor.js) {
        // Kept as a kind of its own, since only the event's call accepts it in place of a value.
        arg.kind = Arg::undefinedValue;
    } else if (word == js::string && followedBy('.')) {
        next();
        next();
        if (expectName("fromCharCode") != js::fromCharCode) fail("a method of String other than fromCharCode");
        expect('(');
        arg.kind = Arg::text;
        // Without arguments the result is an empty text, as in JavaScript.
        if (accept(')')) return arg;
        for (;;) {
            // Raw data is thousands of plain numbers: taken as they come.
            const Token& n = tok();
            // A number directly followed by ',' or ')' is the whole argument, so expression() can
            // be passed by.
            if (n.kind == TokenKind::number && lex_->peek().kind == TokenKind::punct &&
                (lex_->peek().punct == ',' || lex_->peek().punct == ')')) {
                const double v = n.number;
                if (v > 0xFFFF || v != std::floor(v)) {
                    Arg bad = at();
                    bad.kind = Arg::num;
                    bad.number = v;
                    // Called for its message: the number is above 65535 or has a fraction, and
                    // unitOf refuses both, so the line below is not reached with it.
                    unitOf(bad, CodeFunction::fromCharCode);
                }
                arg.units += char16_t(v);
                next();
            } else {
                Arg code = expression();
                arg.units += char16_t(unitOf(code, CodeFunction::fromCharCode));
            }
            if (accept(',')) continue;
            if (accept(')')) return arg;
            expected("',' or ')'");
        }
    } else if (word == jsDialogModes && followedBy('.')) {
        next();
        next();
        // The member's own position, so that an unknown mode is reported at the word after the
        // dot.
        const Arg place = at();
        const std::string_view member = expectName("a dialog mode");
        for (std::size_t k = 0; k < std::size(forms::dialogModes); ++k)
            if (member == memberOf(forms::dialogModes[k].js)) {
                arg.kind = Arg::mode;
                // The place in the table is taken as the enum's value, so the table and DialogMode
                // must list the modes in the same order.
                arg.dialogMode = DialogMode(k);
                return arg;
            }
        failAt(place, "a dialog mode other than ALL, ERROR and NO");
    } else if (word == jsNew && lex_->peek().kind == TokenKind::name &&
               lex_->peek().spelling == js::file) {
        next();
        next();
        expect('(');
        Arg path = expression();
        expect(')');
        arg.kind = Arg::file;
        // Only the path's text is kept. The kind `file` is what lets value() insist on new File
        // for a path.
        arg.units = textOf(path);
        return arg;
    } else {
        arg.kind = Arg::name;
        arg.variable = word;
        next();
        // A variable with a plain value becomes a copy of it. One that holds an object or an id,
        // or is not set, keeps the kind `name`, and the caller decides whether that is acceptable.
        resolve(arg);
        return arg;
    }
    next();
    return arg;
}

Arg Interpreter::vbName() {
    Arg arg = at();
    const std::string_view word = tok().spelling;
    bool wide = false;
    if (isChr(word, wide) && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == '(') {
        next();
        next();
        arg.kind = Arg::text;
        const Token& n = tok();
        Arg code = at();
        // The same shortcut as for a chain of '&', for a Chr at the start of a value or outside
        // one.
        if (n.kind == TokenKind::number && lex_->peek().kind == TokenKind::punct && lex_->peek().punct == ')') {
            code.kind = Arg::num;
            code.number = n.number;
            next();
        } else {
            // Replaces the record with whatever the expression gives, which may be a variable's
            // name; unitOf resolves it.
            code = expression();
        }
        expect(')');
        arg.units += char16_t(unitOf(code, wide ? CodeFunction::chrW : CodeFunction::chr));
        return arg;
    }
    if (same(word, vb::trueWord) || same(word, vb::falseWord)) {
        arg.kind = Arg::boolean;
        arg.flag = same(word, vb::trueWord);
        next();
        return arg;
    }
    // Compared exactly and not through same(): these are JavaScript's spellings, and only the
    // commented put lines contain them.
    if (nonFinite_ && (word == js::nan || word == js::infinity)) {
        arg.kind = Arg::num;
        arg.number = word == js::nan ? std::nan("") : INFINITY;
        next();
        return arg;
    }
    // The constants come before the variables, so a variable of such a name would not be seen. The
    // test of the first letter saves most names the comparison with the whole table.
    for (const vb::Constant& constant : vb::constants)
        if (folded(word[0]) == 'v' && same(word, constant.name)) {
            arg.kind = Arg::text;
            arg.units = constant.units;
            next();
            return arg;
        }
    arg.kind = Arg::name;
    arg.variable = word;
    next();
    resolve(arg);
    return arg;
}

// A name of a variable that holds a value stands for the value.
void Interpreter::resolve(Arg& arg) {
    // Anything but a name is a value already, so resolving twice does nothing.
    if (arg.kind != Arg::name) return;
    const Var* var = find(arg.variable);
    // An unset name is left alone, so that each caller can word its own message.
    if (!var) return;
    switch (var->kind) {
    case Var::num: arg.kind = Arg::num, arg.number = var->number; break;
    case Var::boolean: arg.kind = Arg::boolean, arg.flag = var->flag; break;
    // A copy, because the variable may be used again later.
    case Var::text: arg.kind = Arg::text, arg.units = var->units; break;
    case Var::mode: arg.kind = Arg::mode, arg.dialogMode = var->dialogMode; break;
    default: break;
    }
}

double Interpreter::numberOf(Arg& arg) {
    resolve(arg);
    // Told apart from the wrong kind, as an unset name is a different mistake from a text where a
    // number belongs.
    if (arg.kind == Arg::name && !find(arg.variable))
        failAt(arg, "the variable " + std::string(arg.variable) + " is used before it is set");
    if (arg.kind != Arg::num) failAt(arg, "expected a number");
    return arg.number;
}

// No rounding: a number that is not whole is not an integer.
int32_t Interpreter::int32Of(Arg& arg) {
    const double v = numberOf(arg);
    // Infinity is let past here on purpose and caught by the range checks, which name it too large
    // or too small; NaN would pass both of those and must stop here. 3.0 is taken as 3, while 3.5
    // is refused.
    if (std::isnan(v) || (std::isfinite(v) && v != std::floor(v))) failAt(arg, "expected an integer, not a number with a fraction");
    if (v > INT32_MAX) failAt(arg, "a number too large for a 32-bit integer");
    if (v < INT32_MIN) failAt(arg, "a number too small for a 32-bit integer");
    // The cast comes last because converting a double outside the range of int32_t is undefined.
    return int32_t(v);
}

// The unit of a character code: String.fromCharCode and ChrW take 0 to
// 65535 (ChrW -32768 to -1 for the upper half too); Chr only ASCII, since
// above it each code page has its own character.
uint32_t Interpreter::unitOf(Arg& arg, CodeFunction function) {
    const double v = arg.kind == Arg::num ? arg.number : numberOf(arg);
    const bool wide = function == CodeFunction::chrW;
    const double lowest = wide && !js_ ? -32768 : 0, highest = function == CodeFunction::chr && !js_ ? 127 : 65535;
    // Written as a negation so that NaN, for which each comparison is false, is refused too.
    if (!(v >= lowest && v <= highest) || v != std::floor(v)) {
        if (function == CodeFunction::chr && !js_ && v > 127 && v <= 255 && v == std::floor(v))
            failAt(arg, "Chr of a code above 127, which is another character in each code page (ChrW is the same everywhere)");
        failAt(arg, std::string(nameOf(function)) + " of a number that is not a character code from " + std::to_string(int(lowest)) +
                        " to " + std::to_string(int(highest)));
    }
    // Negative codes stand for the upper half: -1 becomes 65535 and -32768 becomes 32768.
    return uint32_t(v < 0 ? v + 65536 : v);
}

// Gives the id as the block writes it, which may be a twin; parseBlock leads twins back to their
// real ids once the whole event is built.
TypeId Interpreter::idOf(const Arg& arg) {
    if (arg.kind != Arg::name) failAt(arg, "expected an id variable");
    const Var* var = find(arg.variable);
    if (!var) failAt(arg, "the variable " + std::string(arg.variable) + " is used before it is set");
    if (var->kind != Var::id) failAt(arg, std::string(arg.variable) + " is not an id");
    return var->typeId;
}

std::u16string Interpreter::textOf(Arg& arg) {
    if (arg.kind == Arg::name) {
        const Var* var = find(arg.variable);
        // An array whose parts were never joined gets its own message, since "expected a text"
        // would not tell what is missing.
        if (var && var->kind == Var::inParts)
            failAt(arg, "the text " + std::string(arg.variable) + " is put before its parts are joined");
        if (!var) failAt(arg, "the variable " + std::string(arg.variable) + " is used before it is set");
    }
    resolve(arg);
    if (arg.kind != Arg::text) failAt(arg, "expected a text");
    // The text is moved out, so it can be asked for once; the position stays in `arg` for
    // messages.
    return std::move(arg.units);
}

std::vector<uint8_t> Interpreter::dataOf(Arg& arg) {
    const std::u16string units = textOf(arg);
    std::vector<uint8_t> bytes(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Raw data has one byte to a unit, so a larger one cannot be kept without loss.
        if (units[i] > 0xFF) failAt(arg, "raw data with a character code above 255");
        bytes[i] = uint8_t(units[i]);
    }
    return bytes;
}

// JavaScript: a member of DialogModes; VBScript: the automation server's number.
DialogMode Interpreter::modeOf(Arg& arg) {
    resolve(arg);
    if (js_) {
        if (arg.kind != Arg::mode) failAt(arg, "expected a dialog mode: DialogModes.ALL, ERROR or NO");
        return arg.dialogMode;
    }
    if (arg.kind == Arg::num)
        for (std::size_t k = 0; k < std::size(forms::dialogModes); ++k)
            if (std::to_string(int64_t(arg.number)) == forms::dialogModes[k].vb && arg.number == std::floor(arg.number))
                return DialogMode(k);
    failAt(arg, "expected a dialog mode: 1 (all dialogs), 2 (errors) or 3 (none)");
}

// Hands out the object a variable holds, once. The caller moves the contents out right away, so
// the checks stand before the mark and a refused variable is left as it was.
Var& Interpreter::nested(const Arg& arg, Var::Kind kind, const char* what, bool intoAnother) {
    if (arg.kind != Arg::name) failAt(arg, std::string("expected ") + what);
    Var* var = find(arg.variable);
    if (!var) failAt(arg, "the variable " + std::string(arg.variable) + " is used before it is set");
    if (var->kind != kind) failAt(arg, std::string(arg.variable) + " is not " + what);
    if (var->used) failAt(arg, std::string(arg.variable) + " is put a second time");
    // An object at the limit cannot go into another, which would then have one level more than
    // allowed.
    if (intoAnother && var->levels >= forms::maxNestingLevel)
        failAt(arg, std::string(arg.variable) + " would nest deeper than the " + std::to_string(forms::maxNestingLevel) +
                        " levels the plug-in writes");
    var->used = true;
    // Left for put, which works out the levels of the object that takes this one.
    nestedLevels_ = var->levels;
    return *var;
}

// The event with every twin id as the id of its text, and of each key put
// twice in a descriptor one entry: in the first one's place, the later value.
class EditorView {
public:
    // Holds a reference to the table, so the table has to outlive the view.
    explicit EditorView(const IdTwins& twins) : twins_(twins) {}

    TypeId real(TypeId id) const {
        const auto twin = twins_.find(id);
        return twin == twins_.end() ? id : twin->second;
    }

    Descriptor descriptor(const Descriptor& written) const {
        Descriptor out;
        out.entries.reserve(written.entries.size());
        // From each real id to its place among the entries of `out`, so a repeated key is found
        // without a search.
        std::unordered_map<TypeId, std::size_t> at;
        for (const auto& [key, entry] : written.entries) {
            const TypeId k = real(key);
            // Keys A, B and then a twin of A give two entries: A, with the value that came last,
            // and B. emplace changes nothing when the key is there and returns its place.
            const auto [place, isNew] = at.emplace(k, out.entries.size());
            if (isNew) out.entries.emplace_back(k, value(entry));
            else out.entries[place->second].second = value(entry);
        }
        return out;
    }

    Value value(const Value& written) const {
        // Copies first and then replaces ids. Fields this kind of value does not use are looked up
        // too, which leaves them alone as long as they are no twin.
        Value out = written;
        out.unit = real(written.unit);
        out.enumType = real(written.enumType);
        out.enumValue = real(written.enumValue);
        out.classId = real(written.classId);
        // Nested contents are shared with `written` after the copy, so they are built anew and not
        // changed in place; the event as written must keep its twins.
        if (written.object) out.object = std::make_shared<const Descriptor>(descriptor(*written.object));
        if (written.list) {
            List items;
            items.items.reserve(written.list->items.size());
            for (const Value& item : written.list->items) items.items.push_back(value(item));
            out.list = std::make_shared<const List>(std::move(items));
        }
        if (written.reference) {
            Reference reference = *written.reference;
            for (ReferenceElement& element : reference.elements) {
                element.desiredClass = real(element.desiredClass);
                element.enumType = real(element.enumType);
                element.enumValue = real(element.enumValue);
                element.property = real(element.property);
            }
            out.reference = std::make_shared<const Reference>(std::move(reference));
        }
        return out;
    }

private:
    const IdTwins& twins_;
};

// Leaves `written` untouched, since parseBlock returns both forms. An event without a descriptor
// stays without one.
simhost::Event asTheEditorTakesIt(const simhost::Event& written, const IdTwins& twins) {
    const EditorView view(twins);
    simhost::Event event;
    event.id = view.real(written.id);
    if (written.descriptor) event.descriptor = view.descriptor(*written.descriptor);
    return event;
}

// The block's last line (from 1): the empty line its last line end leaves,
// or (not `complete`) the line it is cut short in.
uint64_t lastLine(std::string_view block, bool& complete) {
    uint64_t ends = 0;
    // Counts "\r\n" once, at its '\n': a '\r' counts only when no '\n' follows it.
    for (std::size_t i = 0; i < block.size(); ++i)
        if (block[i] == '\n' || (block[i] == '\r' && (i + 1 == block.size() || block[i + 1] != '\n'))) ++ends;
    complete = !block.empty() && (block.back() == '\n' || block.back() == '\r');
    // Two lines that both have their line end give 2, and so do two lines of which the last has
    // none (1 + 1).
    return complete ? (ends == 0 ? 1 : ends) : ends + 1;
}

forms::Dialect dialectOf(Language language) {
    return language == Language::JavaScript ? forms::Dialect::JavaScript : forms::Dialect::VBScript;
}

}  // namespace

ParsedBlock parseBlock(std::string_view block, Language language, simhost::RuntimeIdRegistry& runtimeIds) {
    ParsedBlock result;
    Interpreter interpreter(language, runtimeIds);
    try {
        Lexer lexer(block, dialectOf(language));
        interpreter.run(lexer);
        // The largest possible line number stands for "at the end"; the handler below brings it
        // down to the block's last line with column 0.
        if (!interpreter.done()) throw SyntaxError{UINT64_MAX, 0, "the block is cut short: it ends without its call line"};
    } catch (SyntaxError& error) {
        bool complete = true;
        const uint64_t last = lastLine(block, complete);
        // Also keeps a reported line from lying beyond the block.
        result.errorLine = error.line > last ? last : error.line;
        result.errorColumn = error.line > last ? 0 : error.column;
        result.error = std::move(error.what);
        // A last line without its line end: the block was cut short there.
        if (!complete && result.errorLine == last) result.error = "the block is cut short in this line (" + result.error + ")";
        return result;
    }
    result.ok = true;
    result.counters = interpreter.counters();
    result.warnings = std::move(interpreter.warnings());
    result.dialogMode = interpreter.dialogMode();
    if (interpreter.firstIdRead()) result.firstIdText = std::move(interpreter.firstIdText());
    // In the ordinary case both forms of the event are the same, so it is moved out and nothing is
    // copied.
    if (interpreter.twins().empty() && !interpreter.repeatedKeys()) {
        result.event = std::move(interpreter.event());
        return result;
    }
    result.twins = interpreter.twins();
    // Has to come before the next line, which moves the event away.
    result.event = asTheEditorTakesIt(interpreter.event(), result.twins);
    result.asWritten = std::move(interpreter.event());
    return result;
}

bool eventIdText(std::string_view block, Language language, std::u16string& text) {
    // Only there because the interpreter needs a registry; in this mode declareId returns before
    // it registers anything.
    simhost::RuntimeIdRegistry unused;
    Interpreter interpreter(language, unused, &text);
    try {
        Lexer lexer(block, dialectOf(language));
        interpreter.run(lexer);
    } catch (const SyntaxError&) {
        return false;
    }
    // False as well when the block ends without declaring an id. Faults behind the first id do not
    // count, since nothing after it is read.
    return interpreter.firstIdRead();
}

namespace {

bool isBlankByte(char c) { return c == ' ' || c == '\t'; }

// Skips `word` and the blanks after it, in VBScript in any case; false when
// the line does not go on with the word and a blank.
bool skipWord(std::string_view line, std::size_t& at, std::string_view word, bool anyCase) {
    // There must be at least one character behind the word, which the check for a blank then
    // reads.
    if (line.size() - at <= word.size()) return false;
    const std::string_view here = line.substr(at, word.size());
    if (anyCase ? !equalsFolded(here, word) : here != word) return false;
    // Keeps a longer name that starts with the word from being taken for it: "variable" is not
    // "var". Until here `at` is unchanged, so a failed try costs nothing.
    if (!isBlankByte(line[at + word.size()])) return false;
    at += word.size();
    while (at < line.size() && isBlankByte(line[at])) ++at;
    return true;
}

}  // namespace

// Looks at the start of each line and nothing else, so it also gives an answer for a block
// parseBlock would refuse. `declared`, when given, receives how many declarations each counter
// had.
Counters scanCounters(std::string_view block, Language language, Counters* declared) {
    Counters first{};
    if (declared) *declared = Counters{};
    const bool js = language == Language::JavaScript;
    std::size_t at = 0;
    while (at < block.size()) {
        const char* from = block.data() + at;
        const std::size_t rest = block.size() - at;
        const char* lf = static_cast<const char*>(std::memchr(from, '\n', rest));
        const std::size_t upTo = lf ? std::size_t(lf - from) : rest;
        // Searched only up to the '\n', so a lone '\r' ends a line as well, and the rest is looked
        // at in the next round.
        const char* cr = static_cast<const char*>(std::memchr(from, '\r', upTo));
        const std::size_t end = cr ? std::size_t(cr - from) : upTo;
        const std::string_view line(from, end);
        // Steps over "\r\n" as one line end: for "ab\r\ncd" the '\r' is at 2 and the '\n' at 3, so
        // the next line starts at 2 + 2 = 4. A single end takes 1.
        at += end + (cr && end + 1 == upTo && lf ? 2 : 1);
        std::size_t p = 0;
        while (p < line.size() && isBlankByte(line[p])) ++p;
        // Most lines are puts and values: no declaration starts with a digit or a blank.
        if (p >= line.size() || !isNameStart(line[p])) continue;
        // JavaScript: "var name = new ..." or "var name = [];", the var
        // optional; VBScript: "Set name =" and "ReDim name(".
        const bool declaration = js ? (skipWord(line, p, js::var, false), true)
                                    : skipWord(line, p, vb::set, true) || skipWord(line, p, vb::redim, true);
        // In JavaScript any line that starts with a name gets this far, because the var may be
        // missing; the '=' and what follows it are checked further down.
        if (!declaration) continue;
        const auto& prefixes = forms::numberedPrefixes;
        for (std::size_t k = 0; k < std::size(prefixes); ++k) {
            // Each prefix starts again from the same place, as a failed try may have moved `q`.
            std::size_t q = p;
            int64_t n = 0;
            if (line.size() - q <= prefixes[k].size() ||
                !(js ? line.substr(q, prefixes[k].size()) == prefixes[k] : equalsFolded(line.substr(q, prefixes[k].size()), prefixes[k])))
                continue;
            q += prefixes[k].size();
            // Numbers count from 1 and must fit an int32_t. Something has to follow them too, so a
            // line that ends in the name is no declaration.
            if (!readInteger(line, q, n) || n <= 0 || n > INT32_MAX || q >= line.size()) continue;
            while (q < line.size() && isBlankByte(line[q])) ++q;
            if (js) {
                if (!skip(line, q, "=")) continue;
                while (q < line.size() && isBlankByte(line[q])) ++q;
                // Only a new object or an array opens a numbered variable; an assignment of
                // another value to such a name is passed over.
                if (!skip(line, q, forms::construct.js) && !skip(line, q, "[")) continue;
            } else if (q >= line.size() || (line[q] != '=' && line[q] != '(')) {
                continue;
            }
            // The first number of each counter stays, as in Interpreter::count, while `declared`
            // goes on counting.
            if (first[k] == 0) first[k] = int32_t(n);
            if (declared) ++(*declared)[k];
        }
    }
    return first;
}

}  // namespace logs
