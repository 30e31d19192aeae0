// The statements of a block, spelled once for every language that writes or
// reads them: the plug-in's JavaScript and VBScript, and the Python that
// tracewell-logs writes for the editor's automation server. Plain constants,
// so the plug-in's writers spell a line from them at no cost, and the
// reader's table of statements is the same table the writers take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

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
inline constexpr Spelling construct{"new ", "CreateObject( ", "win32com.client.Dispatch( "};

// The header line that opens every block: the comment marker and this rule.
inline constexpr Spelling commentMarker{"//", "REM", "#"};
inline constexpr std::string_view headerRule = " =======================================================";

// Every VBScript block carries its own preamble, so any one block runs alone.
inline constexpr std::string_view vbPreamble[] = {
    "DIM objApp",
    "SET objApp = CreateObject(\"Lumavex.Application\")",
    "REM Use dialog mode 3 for show no dialogs",
    "DIM dialogMode",
    "dialogMode = 3",
};

// Id declarations: by four-character code or by runtime name.
inline constexpr Spelling charIdCall{"charIDToTypeID( ", "objApp.CharIDToTypeID( ", "objApp.CharIDToTypeID( "};
inline constexpr Spelling stringIdCall{"stringIDToTypeID( ", "objApp.StringIDToTypeID( ",
                                       "objApp.StringIDToTypeID( "};

// The call that plays the event, and the dialog mode it passes.
inline constexpr Spelling executeCall{"executeAction( ", "Call objApp.ExecuteAction( ", "objApp.ExecuteAction( "};
inline constexpr Spelling noDescriptor{"undefined", "", "pythoncom.Missing"};
inline constexpr Spelling recordedDialogMode{"DialogModes.NO", "dialogMode", "dialogMode"};
// The dialog modes a call may pass, in the order all, error, no: the members
// of JavaScript's DialogModes and the automation server's numbers. The
// plug-in records with the last.
inline constexpr Spelling dialogModes[] = {
    {"DialogModes.ALL", "1", "1"}, {"DialogModes.ERROR", "2", "2"}, {recordedDialogMode.js, "3", "3"}};

// A put line VBScript cannot write (a non-finite double) is a comment: this
// before the line and `vbNoLiteralRemark` after it.
inline constexpr std::string_view vbCommentedPut = "REM ";
inline constexpr std::string_view vbNoLiteralRemark = " -- VBScript has no literal for this value";

}  // namespace forms
