// The statements of a block, spelled once for every language that writes or
// reads them: the plug-in's JavaScript and VBScript, and the Python that
// tracewell-logs writes for the editor's automation server. Plain constants,
// so the plug-in's writers spell a line from them at no cost, and the
// reader's table of statements is the same table the writers take.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

// Several constants as one, joined at compile time, so that a statement made
// of shared words (a class name, the server's prefix) still spells each word
// once.
template <const std::string_view&... Parts>
inline constexpr auto joinedBytes = [] {
    std::array<char, (Parts.size() + ... + 0)> bytes{};
    std::size_t at = 0;
    ((Parts.copy(bytes.data() + at, Parts.size()), at += Parts.size()), ...);
    return bytes;
}();
template <const std::string_view&... Parts>
inline constexpr std::string_view joined{joinedBytes<Parts...>.data(), joinedBytes<Parts...>.size()};

// The three languages of the statements. The plug-in writes the first two
// (ScriptLanguage in script_language.h numbers them alike).
enum class Dialect : uint8_t { JavaScript = 0, VBScript = 1, Python = 2 };
inline constexpr std::size_t dialectCount = 3;

// One spelling per dialect.
struct Spelling {
    std::string_view js, vb, py;
    constexpr std::string_view in(Dialect dialect) const {
        return dialect == Dialect::JavaScript ? js : dialect == Dialect::VBScript ? vb : py;
    }
};

// What a put statement puts, on a descriptor (after the key), a list, or a
// reference (a reference element of each form).
enum class PutWhat : uint8_t {
    integer,
    floating,
    unitFloat,
    boolean,
    text,
    enumerated,
    classValue,
    path,
    data,
    reference,
    list,
    object,
    // Reference elements.
    elementClass,
    elementEnumerated,
    elementIdentifier,
    elementIndex,
    elementName,
    elementProperty,
    elementOffset,
};

// The owners of put statements.
enum class Owner : uint8_t { descriptor, list, reference };

struct PutMethod {
    PutWhat what;
    Spelling name;
    // The arguments after the key (on a descriptor) or of the item (on a
    // list); a reference element's count includes its desired class.
    uint8_t arguments;
};

namespace put {
inline constexpr PutMethod integer{PutWhat::integer, {"putInteger", "PutInteger", "PutInteger"}, 1};
inline constexpr PutMethod floating{PutWhat::floating, {"putDouble", "PutDouble", "PutDouble"}, 1};
// The unit's id, then the number.
inline constexpr PutMethod unitFloat{PutWhat::unitFloat, {"putUnitDouble", "PutUnitDouble", "PutUnitDouble"}, 2};
inline constexpr PutMethod boolean{PutWhat::boolean, {"putBoolean", "PutBoolean", "PutBoolean"}, 1};
inline constexpr PutMethod text{PutWhat::text, {"putString", "PutString", "PutString"}, 1};
// The enumeration type's id, then the value's.
inline constexpr PutMethod enumerated{PutWhat::enumerated, {"putEnumerated", "PutEnumerated", "PutEnumerated"}, 2};
inline constexpr PutMethod classValue{PutWhat::classValue, {"putClass", "PutClass", "PutClass"}, 1};
inline constexpr PutMethod path{PutWhat::path, {"putPath", "PutPath", "PutPath"}, 1};
// The automation server spells a list's path method with a lower-case initial.
inline constexpr PutMethod listPath{PutWhat::path, {"putPath", "putPath", "putPath"}, 1};
inline constexpr PutMethod data{PutWhat::data, {"putData", "PutData", "PutData"}, 1};
inline constexpr PutMethod reference{PutWhat::reference, {"putReference", "PutReference", "PutReference"}, 1};
inline constexpr PutMethod list{PutWhat::list, {"putList", "PutList", "PutList"}, 1};
// The object's class id, then the descriptor.
inline constexpr PutMethod object{PutWhat::object, {"putObject", "PutObject", "PutObject"}, 2};

// Reference elements: the desired class's id first.
inline constexpr PutMethod elementClass{PutWhat::elementClass, {"putClass", "PutClass", "PutClass"}, 1};
// Then the enumeration type's id and the value's.
inline constexpr PutMethod elementEnumerated{PutWhat::elementEnumerated,
                                             {"putEnumerated", "PutEnumerated", "PutEnumerated"}, 3};
inline constexpr PutMethod elementIdentifier{PutWhat::elementIdentifier,
                                             {"putIdentifier", "PutIdentifier", "PutIdentifier"}, 2};
inline constexpr PutMethod elementIndex{PutWhat::elementIndex, {"putIndex", "PutIndex", "PutIndex"}, 2};
inline constexpr PutMethod elementName{PutWhat::elementName, {"putName", "PutName", "PutName"}, 2};
// Then the property's id.
inline constexpr PutMethod elementProperty{PutWhat::elementProperty, {"putProperty", "PutProperty", "PutProperty"}, 2};
inline constexpr PutMethod elementOffset{PutWhat::elementOffset, {"putOffset", "PutOffset", "PutOffset"}, 2};
}  // namespace put

// The put methods an owner's statements call, for a reader to look a
// method's name up in.
inline constexpr PutMethod descriptorPuts[] = {put::integer, put::floating, put::unitFloat, put::boolean,
                                               put::text,    put::enumerated, put::classValue, put::path,
                                               put::data,    put::reference, put::list,      put::object};
inline constexpr PutMethod listPuts[] = {put::integer, put::floating, put::unitFloat, put::boolean,
                                         put::text,    put::enumerated, put::classValue, put::listPath,
                                         put::data,    put::reference, put::list,      put::object};
inline constexpr PutMethod referencePuts[] = {put::elementClass,  put::elementEnumerated, put::elementIdentifier,
                                              put::elementIndex,  put::elementName,       put::elementProperty,
                                              put::elementOffset};

// The put method of `name` in `dialect` on `owner`, or null. Names are
// compared exactly, as the script engines of JavaScript and Python do; the
// VBScript reader may fold case before asking (its engine does).
constexpr const PutMethod* findPut(Owner owner, Dialect dialect, std::string_view name) {
    auto look = [&](const auto& table) -> const PutMethod* {
        for (const PutMethod& method : table)
            if (method.name.in(dialect) == name) return &method;
        return nullptr;
    };
    return owner == Owner::descriptor ? look(descriptorPuts) : owner == Owner::list ? look(listPuts) : look(referencePuts);
}

// The automation objects a block builds, and how each dialect makes one:
// `new ActionDescriptor()`, `CreateObject( "Lumavex.ActionDescriptor" )`,
// `win32com.client.Dispatch( "Lumavex.ActionDescriptor" )`.
inline constexpr std::string_view descriptorClass = "ActionDescriptor";
inline constexpr std::string_view listClass = "ActionList";
inline constexpr std::string_view referenceClass = "ActionReference";
inline constexpr std::string_view applicationClass = "Application";
// The automation server's objects are named "{serverPrefix}{class}".
inline constexpr std::string_view serverPrefix = "Lumavex.";
inline constexpr std::string_view jsNew = "new ", vbCreate = "CreateObject( ", pyDispatch = "win32com.client.Dispatch( ";
inline constexpr Spelling construct{jsNew, vbCreate, pyDispatch};

// Words that stand in many statements.
inline constexpr std::string_view blank = " ";
inline constexpr std::string_view assigned = " = ";
inline constexpr std::string_view quote = "\"";
inline constexpr std::string_view member = ".";
inline constexpr std::string_view argumentsOpen = "( ";
inline constexpr std::string_view argumentSeparator = ", ";
inline constexpr std::string_view argumentsClose = " )";
inline constexpr std::string_view jsStatementEnd = " );";
// What closes a call statement: JavaScript ends it with a semicolon.
inline constexpr Spelling callClose{jsStatementEnd, argumentsClose, argumentsClose};

// Declaring a variable: `var name` in JavaScript (the rest of the statement
// on the same line), `DIM name` alone on a line in VBScript; Python assigns.
inline constexpr std::string_view jsVar = "var ";
inline constexpr std::string_view vbDim = "DIM ";
inline constexpr std::string_view vbSet = "SET ";
inline constexpr Spelling assignStart{jsVar, "", ""};

// What follows an object variable's name in the statement that makes it:
// " = new ActionDescriptor();", " = CreateObject( "Lumavex.ActionDescriptor" )"
// (after SET), " = win32com.client.Dispatch( "Lumavex.ActionDescriptor" )".
namespace detail {
inline constexpr std::string_view jsNewOpen = " = new ", jsNewClose = "();";
inline constexpr std::string_view vbCreateOpen = " = CreateObject( \"", pyDispatchOpen = " = win32com.client.Dispatch( \"";
inline constexpr std::string_view serverClose = "\" )";
static_assert(jsNewOpen.substr(3) == jsNew && vbCreateOpen.substr(3, vbCreate.size()) == vbCreate &&
              pyDispatchOpen.substr(3, pyDispatch.size()) == pyDispatch);
}  // namespace detail
template <const std::string_view& Class>
inline constexpr Spelling made{joined<detail::jsNewOpen, Class, detail::jsNewClose>,
                               joined<detail::vbCreateOpen, serverPrefix, Class, detail::serverClose>,
                               joined<detail::pyDispatchOpen, serverPrefix, Class, detail::serverClose>};
inline constexpr Spelling madeDescriptor = made<descriptorClass>;
inline constexpr Spelling madeList = made<listClass>;
inline constexpr Spelling madeReference = made<referenceClass>;

// The header line that opens every block: the comment marker and this rule.
inline constexpr std::string_view jsComment = "//", vbComment = "REM", pyComment = "#";
inline constexpr Spelling commentMarker{jsComment, vbComment, pyComment};
// A comment line: the marker and a blank.
inline constexpr Spelling commentStart{joined<jsComment, blank>, joined<vbComment, blank>, joined<pyComment, blank>};
inline constexpr std::string_view headerRule = " =======================================================";

// Every VBScript block carries its own preamble, so any one block runs alone.
namespace detail {
inline constexpr std::string_view appOpen = "SET objApp = CreateObject(\"", appClose = "\")";
inline constexpr std::string_view pyAppOpen = "win32com.client.Dispatch(\"";
}  // namespace detail
// How a Python script connects to the automation server.
inline constexpr std::string_view pyApplication = joined<detail::pyAppOpen, serverPrefix, applicationClass, detail::appClose>;
// The dialog mode every played event is given, and the remark that says so
// (the Python scripts of tracewell-logs set it alike).
inline constexpr std::string_view dialogModeRemark = "Use dialog mode 3 for show no dialogs";
// The VBScript (and Python) variable the call passes as its dialog mode.
inline constexpr std::string_view dialogModeVariable = "dialogMode";
namespace detail {
inline constexpr std::string_view dialogModeValue = " = 3";
}  // namespace detail
inline constexpr std::string_view dialogModeSetting = joined<dialogModeVariable, detail::dialogModeValue>;
inline constexpr std::string_view vbPreamble[] = {
    "DIM objApp",
    joined<detail::appOpen, serverPrefix, applicationClass, detail::appClose>,
    joined<vbComment, blank, dialogModeRemark>,
    joined<vbDim, dialogModeVariable>,
    dialogModeSetting,
};

// Id declarations: by four-character code or by runtime name.
inline constexpr Spelling charIdCall{"charIDToTypeID( ", "objApp.CharIDToTypeID( ", "objApp.CharIDToTypeID( "};
inline constexpr Spelling stringIdCall{"stringIDToTypeID( ", "objApp.StringIDToTypeID( ",
                                       "objApp.StringIDToTypeID( "};

// The call that plays the event, and the dialog mode it passes.
inline constexpr Spelling executeCall{"executeAction( ", "Call objApp.ExecuteAction( ", "objApp.ExecuteAction( "};
inline constexpr Spelling noDescriptor{"undefined", "", "pythoncom.Missing"};
inline constexpr Spelling recordedDialogMode{"DialogModes.NO", dialogModeVariable, dialogModeVariable};
// The dialog modes a call may pass, in the order all, error, no: the members
// of JavaScript's DialogModes and the automation server's numbers. The
// plug-in records with the last.
inline constexpr Spelling dialogModes[] = {
    {"DialogModes.ALL", "1", "1"}, {"DialogModes.ERROR", "2", "2"}, {recordedDialogMode.js, "3", "3"}};

// A put statement: "{owner}.{method}( arguments )" after this, closed by
// callClose.
inline constexpr Spelling putStart{"", "Call ", ""};

// A put line VBScript cannot write (a non-finite double) is a comment: this
// before the line and `vbNoLiteralRemark` after it.
inline constexpr std::string_view vbCommentedPut = "REM ";
inline constexpr std::string_view vbNoLiteralRemark = " -- VBScript has no literal for this value";

// The variables a block makes are numbered per kind: desc1, list1, ref1 for
// the objects, data1 and text1 for values built in parts (and the counters
// a session's numbersTaken record keeps, in this order).
enum class NumberedKind : uint8_t { desc, list, ref, data, text };
inline constexpr std::string_view numberedPrefixes[] = {"desc", "list", "ref", "data", "text"};
constexpr std::string_view numberedPrefix(NumberedKind kind) { return numberedPrefixes[std::size_t(kind)]; }

// In a put line's place, for a value no script method puts:
// "{comment}{owner}: skipped {key}, a value of type {code} that no script
// method puts", with "item {index}" for a list's item.
inline constexpr std::string_view skippedStart = ": skipped ";
inline constexpr std::string_view skippedItem = "item ";
inline constexpr std::string_view skippedType = ", a value of type ";
inline constexpr std::string_view skippedEnd = " that no script method puts";

// Values as arguments.
inline constexpr Spelling trueValue{"true", "True", "True"};
inline constexpr Spelling falseValue{"false", "False", "False"};
constexpr std::string_view booleanValue(Dialect dialect, bool value) {
    return (value ? trueValue : falseValue).in(dialect);
}
// A path in JavaScript is a File of its literal.
inline constexpr std::string_view jsFileOpen = "new File( ";
// Raw data: "String.fromCharCode( 0, 1 )", "Chr(0) & Chr(1)" (VBScript's
// empty data the empty text), "bytes( [ 0, 1 ] ).decode( "latin-1" )".
inline constexpr std::string_view jsFromCharCode = "String.fromCharCode( ";
inline constexpr std::string_view vbEmptyText = "\"\"";
inline constexpr std::string_view pyBytesOpen = "bytes( [ ", pyBytesClose = " ] ).decode( \"latin-1\" )";
// Python has no literal for the non-finite doubles either, but a call makes
// them.
inline constexpr std::string_view pyNaN = "float( \"nan\" )", pyInfinity = "float( \"inf\" )",
                                  pyMinusInfinity = "float( \"-inf\" )";

// A value built in parts (see value_parts.h), each language's way: an array
// made, each part set at its index, the parts joined into the variable.
//   JavaScript: var data1 = [];  data1[0] = ...;  data1 = data1.join( "" );
//   VBScript:   DIM text1  ReDim text1(2)  text1(0) = ...  text1 = Join( text1, "" )
//   Python:     data1 = []  data1.append( ... )  data1 = "".join( data1 )
namespace parts {
inline constexpr std::string_view jsMade = " = [];", pyMade = " = []";
inline constexpr std::string_view vbReDim = "ReDim ", vbBoundOpen = "(", vbBoundClose = ")";
inline constexpr Spelling indexOpen{"[", "(", ""};
inline constexpr Spelling indexClose{"] = ", ") = ", ""};
inline constexpr std::string_view pyAppend = ".append( ";
inline constexpr std::string_view jsJoin = ".join( \"\" );";
inline constexpr std::string_view vbJoinOpen = " = Join( ", vbJoinClose = ", \"\" )";
inline constexpr std::string_view pyJoinOpen = " = \"\".join( ";
}  // namespace parts

}  // namespace forms
