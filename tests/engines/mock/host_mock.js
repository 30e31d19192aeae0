// Stand-in for the host's JavaScript scripting API, written in the old ES3
// dialect so that the same file runs in Node.js and in Wine's JScript: no
// let/const, no arrow functions, no JSON object, no Array extras.
//
// Every executeAction call prints the event it would run as one line of JSON
// in the session format, with two liberties that keep the output free of any
// code page: every string is given as its UTF-16 units ({"u": [...]}) and
// every double as its exact binary parts ({"d": [negative, high, low,
// exponent]}, value = (high * 2^26 + low) * 2^exponent).
//
// The mock is strict on purpose: a wrong argument count, an id that no
// charIDToTypeID/stringIDToTypeID call produced, a non-integer integer or a
// second executeAction in one block is an error, so that a faulty block fails
// loudly instead of rebuilding something that happens to look right.

var twLines = [];

function twPrint(text) {
    twLines[twLines.length] = text;
}

function twFlush() {
    if (twLines.length == 0) return;
    var all = twLines.join("\n");
    twLines = [];
    if (typeof WScript != "undefined") WScript.Echo(all);
    else console.log(all);
}

function twFail(message) {
    var error = new Error();
    error.message = message;
    error.description = message;
    throw error;
}

function twArgs(args, count, method) {
    if (args.length != count)
        twFail(method + " takes " + count + " arguments, got " + args.length);
}

function twCodes(text) {
    var codes = [];
    for (var i = 0; i < text.length; i++) codes[i] = text.charCodeAt(i);
    return "[" + codes.join(",") + "]";
}

function twString(value, what) {
    if (typeof value != "string") twFail(what + " is not a string but " + typeof value);
    return '{"u":' + twCodes(value) + "}";
}

// --- type ids -------------------------------------------------------------

var twIdText = {};      // id number -> JSON of the id, for ids that are not packed codes
var twStringIds = {};   // "s" + codes -> id number
var twOddCharIds = {};  // "c" + codes -> id number, for texts that cannot be packed
var twNextStringId = 4096;
var twNextOddId = -1;

// As the host does: four characters of 8 bits, the first most significant.
function charIDToTypeID(text) {
    twArgs(arguments, 1, "charIDToTypeID");
    if (typeof text != "string") twFail("charIDToTypeID of a " + typeof text);
    var packable = text.length == 4;
    for (var i = 0; packable && i < 4; i++) packable = text.charCodeAt(i) < 256;
    if (packable)
        return ((text.charCodeAt(0) * 256 + text.charCodeAt(1)) * 256 + text.charCodeAt(2)) * 256 +
               text.charCodeAt(3);
    // Through a code page a code may arrive as more or other characters than
    // it had; keep its exact codes so the checker can decide.
    var key = "c" + twCodes(text);
    if (!twOddCharIds.hasOwnProperty(key)) {
        twOddCharIds[key] = twNextOddId;
        twIdText[twNextOddId] = '{"char":' + twCodes(text) + "}";
        twNextOddId--;
    }
    return twOddCharIds[key];
}

// Runtime ids are small numbers below every packed code, as in the host.
function stringIDToTypeID(text) {
    twArgs(arguments, 1, "stringIDToTypeID");
    if (typeof text != "string") twFail("stringIDToTypeID of a " + typeof text);
    var key = "s" + twCodes(text);
    if (!twStringIds.hasOwnProperty(key)) {
        twStringIds[key] = twNextStringId;
        twIdText[twNextStringId] = '{"string":' + twString(text, "id") + "}";
        twNextStringId++;
    }
    return twStringIds[key];
}

function twTypeId(id, what) {
    if (typeof id != "number") twFail(what + " is not a type id but " + typeof id);
    if (twIdText.hasOwnProperty(id)) return twIdText[id];
    if (id < 16777216 || id > 4294967295 || Math.floor(id) != id)
        twFail(what + " " + id + " did not come from charIDToTypeID or stringIDToTypeID");
    var codes = [];
    var rest = id;
    for (var i = 3; i >= 0; i--) {
        codes[i] = rest % 256;
        rest = (rest - codes[i]) / 256;
    }
    return '{"char":[' + codes.join(",") + "]}";
}

// --- values ---------------------------------------------------------------

function twInteger(value, what) {
    if (typeof value != "number" || Math.floor(value) != value || value < -2147483648 ||
        value > 2147483647)
        twFail(what + " is not a 32-bit integer: " + value);
    return String(value);
}

// The engines print doubles with 15 or 17 digits as they please; the binary
// parts are exact in every engine.
function twDouble(value, what) {
    if (typeof value != "number") twFail(what + " is not a number but " + typeof value);
    if (value != value) return '"NaN"';
    if (value == Infinity) return '"Infinity"';
    if (value == -Infinity) return '"-Infinity"';
    var negative = value < 0 || (value == 0 && 1 / value < 0) ? 1 : 0;
    var m = negative ? -value : value;
    // Scaling by powers of two is exact. Big steps first, while they keep the
    // value an integer (at 2^73 and above a double is a multiple of 2^21) or
    // below 2^53 (from under 2^32); then single steps.
    var exponent = 0;
    while (m >= 9444732965739290427392) {
        m = m / 1048576;
        exponent += 20;
    }
    while (m >= 9007199254740992) {
        m = m / 2;
        exponent++;
    }
    while (m != Math.floor(m) && m < 4294967296) {
        m = m * 1048576;
        exponent -= 20;
    }
    while (m != Math.floor(m)) {
        m = m * 2;
        exponent--;
    }
    var high = Math.floor(m / 67108864);
    return '{"d":[' + negative + "," + high + "," + (m - high * 67108864) + "," + exponent + "]}";
}

function twBoolean(value, what) {
    if (typeof value != "boolean") twFail(what + " is not a boolean but " + typeof value);
    return value ? "true" : "false";
}

function File(path) {
    if (!(this instanceof File)) twFail("File called without new");
    twArgs(arguments, 1, "File");
    this.twPath = twString(path, "path");
}

function twPath(file) {
    if (!(file instanceof File)) twFail("path is not a File");
    return file.twPath;
}

function twData(value) {
    if (typeof value != "string") twFail("data is not a string but " + typeof value);
    return twCodes(value);
}

function twOwned(value, type, what) {
    if (!(value instanceof type)) twFail(what + " is not an object of the right class");
    return value.twJson();
}

// --- descriptors and lists --------------------------------------------------

// A descriptor keeps one entry per key; a second put under a key replaces the
// first in its place, as the host's descriptor does. Entries are serialised
// when they are put: the host copies a nested object at that moment too.
function ActionDescriptor() {
    if (!(this instanceof ActionDescriptor)) twFail("ActionDescriptor called without new");
    twArgs(arguments, 0, "ActionDescriptor");
    this.twKeys = [];
    this.twEntries = [];
}

// Keys are compared as id numbers: Wine's JScript compares two strings built
// by concatenation wrongly ("x" + "[1]" == "x" + "[2]" is true there).
ActionDescriptor.prototype.twPut = function (key, type, rest) {
    var entry = '{"key":' + twTypeId(key, "key") + ',"type":"' + type + '"' + rest + "}";
    for (var i = 0; i < this.twKeys.length; i++) {
        if (this.twKeys[i] === key) {
            this.twEntries[i] = entry;
            return;
        }
    }
    this.twKeys[this.twKeys.length] = key;
    this.twEntries[this.twEntries.length] = entry;
};

ActionDescriptor.prototype.twJson = function () {
    return "[" + this.twEntries.join(",") + "]";
};

ActionDescriptor.prototype.putInteger = function (key, value) {
    twArgs(arguments, 2, "putInteger");
    this.twPut(key, "long", ',"value":' + twInteger(value, "integer"));
};
ActionDescriptor.prototype.putDouble = function (key, value) {
    twArgs(arguments, 2, "putDouble");
    this.twPut(key, "doub", ',"value":' + twDouble(value, "double"));
};
ActionDescriptor.prototype.putUnitDouble = function (key, unit, value) {
    twArgs(arguments, 3, "putUnitDouble");
    this.twPut(key, "UntF", ',"unit":' + twTypeId(unit, "unit") + ',"value":' + twDouble(value, "double"));
};
ActionDescriptor.prototype.putBoolean = function (key, value) {
    twArgs(arguments, 2, "putBoolean");
    this.twPut(key, "bool", ',"value":' + twBoolean(value, "boolean"));
};
ActionDescriptor.prototype.putString = function (key, value) {
    twArgs(arguments, 2, "putString");
    this.twPut(key, "TEXT", ',"value":' + twString(value, "text"));
};
ActionDescriptor.prototype.putEnumerated = function (key, enumType, value) {
    twArgs(arguments, 3, "putEnumerated");
    this.twPut(key, "enum", ',"enumType":' + twTypeId(enumType, "enumeration type") + ',"value":' +
               twTypeId(value, "enumeration value"));
};
ActionDescriptor.prototype.putReference = function (key, reference) {
    twArgs(arguments, 2, "putReference");
    this.twPut(key, "obj ", ',"value":' + twOwned(reference, ActionReference, "reference"));
};
ActionDescriptor.prototype.putObject = function (key, classId, descriptor) {
    twArgs(arguments, 3, "putObject");
    this.twPut(key, "Objc", ',"class":' + twTypeId(classId, "class") + ',"value":' +
               twOwned(descriptor, ActionDescriptor, "object"));
};
ActionDescriptor.prototype.putClass = function (key, classId) {
    twArgs(arguments, 2, "putClass");
    this.twPut(key, "type", ',"value":' + twTypeId(classId, "class"));
};
ActionDescriptor.prototype.putList = function (key, list) {
    twArgs(arguments, 2, "putList");
    this.twPut(key, "VlLs", ',"value":' + twOwned(list, ActionList, "list"));
};
ActionDescriptor.prototype.putPath = function (key, file) {
    twArgs(arguments, 2, "putPath");
    this.twPut(key, "alis", ',"value":' + twPath(file));
};
ActionDescriptor.prototype.putData = function (key, data) {
    twArgs(arguments, 2, "putData");
    this.twPut(key, "tdta", ',"value":' + twData(data));
};

function ActionList() {
    if (!(this instanceof ActionList)) twFail("ActionList called without new");
    twArgs(arguments, 0, "ActionList");
    this.twItems = [];
}

ActionList.prototype.twPut = function (type, rest) {
    this.twItems[this.twItems.length] = '{"type":"' + type + '"' + rest + "}";
};

ActionList.prototype.twJson = function () {
    return "[" + this.twItems.join(",") + "]";
};

ActionList.prototype.putInteger = function (value) {
    twArgs(arguments, 1, "putInteger");
    this.twPut("long", ',"value":' + twInteger(value, "integer"));
};
ActionList.prototype.putDouble = function (value) {
    twArgs(arguments, 1, "putDouble");
    this.twPut("doub", ',"value":' + twDouble(value, "double"));
};
ActionList.prototype.putUnitDouble = function (unit, value) {
    twArgs(arguments, 2, "putUnitDouble");
    this.twPut("UntF", ',"unit":' + twTypeId(unit, "unit") + ',"value":' + twDouble(value, "double"));
};
ActionList.prototype.putBoolean = function (value) {
    twArgs(arguments, 1, "putBoolean");
    this.twPut("bool", ',"value":' + twBoolean(value, "boolean"));
};
ActionList.prototype.putString = function (value) {
    twArgs(arguments, 1, "putString");
    this.twPut("TEXT", ',"value":' + twString(value, "text"));
};
ActionList.prototype.putEnumerated = function (enumType, value) {
    twArgs(arguments, 2, "putEnumerated");
    this.twPut("enum", ',"enumType":' + twTypeId(enumType, "enumeration type") + ',"value":' +
               twTypeId(value, "enumeration value"));
};
ActionList.prototype.putReference = function (reference) {
    twArgs(arguments, 1, "putReference");
    this.twPut("obj ", ',"value":' + twOwned(reference, ActionReference, "reference"));
};
ActionList.prototype.putObject = function (classId, descriptor) {
    twArgs(arguments, 2, "putObject");
    this.twPut("Objc", ',"class":' + twTypeId(classId, "class") + ',"value":' +
               twOwned(descriptor, ActionDescriptor, "object"));
};
ActionList.prototype.putClass = function (classId) {
    twArgs(arguments, 1, "putClass");
    this.twPut("type", ',"value":' + twTypeId(classId, "class"));
};
ActionList.prototype.putList = function (list) {
    twArgs(arguments, 1, "putList");
    this.twPut("VlLs", ',"value":' + twOwned(list, ActionList, "list"));
};
ActionList.prototype.putPath = function (file) {
    twArgs(arguments, 1, "putPath");
    this.twPut("alis", ',"value":' + twPath(file));
};
ActionList.prototype.putData = function (data) {
    twArgs(arguments, 1, "putData");
    this.twPut("tdta", ',"value":' + twData(data));
};

// --- references -------------------------------------------------------------

function ActionReference() {
    if (!(this instanceof ActionReference)) twFail("ActionReference called without new");
    twArgs(arguments, 0, "ActionReference");
    this.twElements = [];
}

ActionReference.prototype.twPut = function (form, classId, rest) {
    this.twElements[this.twElements.length] =
        '{"form":"' + form + '","class":' + twTypeId(classId, "class") + rest + "}";
};

ActionReference.prototype.twJson = function () {
    return "[" + this.twElements.join(",") + "]";
};

ActionReference.prototype.putClass = function (classId) {
    twArgs(arguments, 1, "putClass");
    this.twPut("Clss", classId, "");
};
ActionReference.prototype.putEnumerated = function (classId, enumType, value) {
    twArgs(arguments, 3, "putEnumerated");
    this.twPut("Enmr", classId, ',"enumType":' + twTypeId(enumType, "enumeration type") + ',"value":' +
               twTypeId(value, "enumeration value"));
};
ActionReference.prototype.putIdentifier = function (classId, value) {
    twArgs(arguments, 2, "putIdentifier");
    this.twPut("Idnt", classId, ',"value":' + twInteger(value, "identifier"));
};
ActionReference.prototype.putIndex = function (classId, value) {
    twArgs(arguments, 2, "putIndex");
    this.twPut("indx", classId, ',"value":' + twInteger(value, "index"));
};
ActionReference.prototype.putName = function (classId, value) {
    twArgs(arguments, 2, "putName");
    this.twPut("name", classId, ',"value":' + twString(value, "name"));
};
ActionReference.prototype.putProperty = function (classId, property) {
    twArgs(arguments, 2, "putProperty");
    this.twPut("prop", classId, ',"value":' + twTypeId(property, "property"));
};
ActionReference.prototype.putOffset = function (classId, value) {
    twArgs(arguments, 2, "putOffset");
    this.twPut("rele", classId, ',"value":' + twInteger(value, "offset"));
};

// --- running ----------------------------------------------------------------

var DialogModes = { ALL: 1, ERROR: 2, NO: 3 };

var twBlock = 0;
var twEvents = 0;
var twPwned = false;

// The texts of the break-out sessions call this from outside their literals
// if a literal lets them: the block fails even where the error it raises is
// caught.
function pwned() {
    twPwned = true;
    twFail("pwned() ran: a text broke out of its literal");
}

function executeAction(event, descriptor, dialogMode) {
    twArgs(arguments, 3, "executeAction");
    if (twEvents > 0) twFail("a second executeAction in one block");
    if (dialogMode !== DialogModes.NO) twFail("executeAction with a dialog mode other than NO");
    var json = '{"event":' + twTypeId(event, "event");
    if (descriptor !== undefined) json += ',"descriptor":' + twOwned(descriptor, ActionDescriptor, "descriptor");
    twPrint("TW EVENT " + twBlock + " " + json + "}");
    twEvents++;
}

function twRun(block, body) {
    twBlock = block;
    twEvents = 0;
    twPwned = false;
    twPrint("TW BEGIN " + block);
    var message = null;
    try {
        body();
    } catch (e) {
        message = e && (e.message || e.description) ? e.message || e.description : String(e);
    }
    if (twPwned) message = "a call that a text smuggled into the block ran: pwned";
    if (message === null) twPrint("TW END " + block);
    else twPrint("TW ERROR " + block + " " + twCodes(String(message)));
    twFlush();
}

// Trace runs put a call before each statement of a failing block, so that the
// last line reached names the statement that failed; printed at once, in case
// the statement takes the engine down.
function twLine(line) {
    twPrint("TW LINE " + twBlock + " " + line);
    twFlush();
}
