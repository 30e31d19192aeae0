# Stand-in for pywin32's win32com.client against the editor's automation
# server: Dispatch("Lumavex.Application") and the three action classes.
#
# ExecuteAction prints the event as one line of JSON, in the very form the
# JavaScript mock of tests/engines prints it (strings as their UTF-16 units,
# doubles as their exact binary parts), so that the events a Python script
# runs compare with those of the recorded blocks as text. The mock is strict:
# a wrong argument count or type, or an id no CharIDToTypeID or
# StringIDToTypeID call gave, raises.
import math
import sys

import pythoncom

_id_json = {}       # id number -> JSON, for runtime ids
_string_ids = {}    # text -> id number
_next_string_id = [4096]


def _fail(message):
    raise RuntimeError(message)


# As pywin32 passes a str on: a character outside the BMP as its surrogate
# pair, every other code point (a lone surrogate too) as one unit. A pair of
# surrogate code points in a str is two lone surrogates to Python, not the
# character, so a script that writes a character that way is refused.
def _units(text, what):
    if not isinstance(text, str):
        _fail("%s is not a str but %s" % (what, type(text).__name__))
    units = []
    for c in text:
        code = ord(c)
        if 0xDC00 <= code <= 0xDFFF and units and 0xD800 <= units[-1] <= 0xDBFF:
            _fail("%s holds a surrogate pair as two code points, not the character U+%X" % (
                what, 0x10000 + ((units[-1] - 0xD800) << 10) + (code - 0xDC00)))
        if code > 0xFFFF:
            code -= 0x10000
            units.append(0xD800 + (code >> 10))
            units.append(0xDC00 + (code & 0x3FF))
        else:
            units.append(code)
    return units


def _codes(text, what):
    return "[" + ",".join(str(u) for u in _units(text, what)) + "]"


def _string(text, what):
    return '{"u":' + _codes(text, what) + "}"


def _type_id(value, what):
    if type(value) is not int:
        _fail("%s is not a type id but %s" % (what, type(value).__name__))
    if value in _id_json:
        return _id_json[value]
    if value < 16777216 or value > 4294967295:
        _fail("%s %d did not come from CharIDToTypeID or StringIDToTypeID" % (what, value))
    return '{"char":[%d,%d,%d,%d]}' % ((value >> 24) & 255, (value >> 16) & 255, (value >> 8) & 255, value & 255)


def _integer(value, what):
    if type(value) is not int or value < -2147483648 or value > 2147483647:
        _fail("%s is not a 32-bit integer: %r" % (what, value))
    return str(value)


# The same decomposition as the JavaScript mock's, step for step.
def _double(value, what):
    if type(value) is not float:
        _fail("%s is not a float but %s" % (what, type(value).__name__))
    if value != value:
        return '"NaN"'
    if value == math.inf:
        return '"Infinity"'
    if value == -math.inf:
        return '"-Infinity"'
    negative = 1 if value < 0 or (value == 0 and math.copysign(1.0, value) < 0) else 0
    m = -value if negative else value
    exponent = 0
    while m >= 9444732965739290427392.0:
        m = m / 1048576
        exponent += 20
    while m >= 9007199254740992.0:
        m = m / 2
        exponent += 1
    while m != math.floor(m) and m < 4294967296.0:
        m = m * 1048576
        exponent -= 20
    while m != math.floor(m):
        m = m * 2
        exponent -= 1
    high = math.floor(m / 67108864)
    low = int(m - high * 67108864)
    return '{"d":[%d,%d,%d,%d]}' % (negative, high, low, exponent)


def _boolean(value, what):
    if type(value) is not bool:
        _fail("%s is not a bool but %s" % (what, type(value).__name__))
    return "true" if value else "false"


def _owned(value, cls, what):
    if not isinstance(value, cls):
        _fail("%s is not an object of the right class" % what)
    return value._json()


def _args(args, count, method):
    if len(args) != count:
        _fail("%s takes %d arguments, got %d" % (method, count, len(args)))


class _Values(object):
    # The value part of a put: method name -> (arguments after the key, JSON maker).
    def _value(self, method, args):
        if method == "PutInteger":
            _args(args, 1, method)
            return "long", ',"value":' + _integer(args[0], "integer")
        if method == "PutDouble":
            _args(args, 1, method)
            return "doub", ',"value":' + _double(args[0], "double")
        if method == "PutUnitDouble":
            _args(args, 2, method)
            return "UntF", ',"unit":' + _type_id(args[0], "unit") + ',"value":' + _double(args[1], "double")
        if method == "PutBoolean":
            _args(args, 1, method)
            return "bool", ',"value":' + _boolean(args[0], "boolean")
        if method == "PutString":
            _args(args, 1, method)
            return "TEXT", ',"value":' + _string(args[0], "text")
        if method == "PutEnumerated":
            _args(args, 2, method)
            return "enum", (',"enumType":' + _type_id(args[0], "enumeration type") + ',"value":' +
                            _type_id(args[1], "enumeration value"))
        if method == "PutReference":
            _args(args, 1, method)
            return "obj ", ',"value":' + _owned(args[0], ActionReference, "reference")
        if method == "PutObject":
            _args(args, 2, method)
            return "Objc", (',"class":' + _type_id(args[0], "class") + ',"value":' +
                            _owned(args[1], ActionDescriptor, "object"))
        if method == "PutClass":
            _args(args, 1, method)
            return "type", ',"value":' + _type_id(args[0], "class")
        if method == "PutList":
            _args(args, 1, method)
            return "VlLs", ',"value":' + _owned(args[0], ActionList, "list")
        if method == "PutPath":
            _args(args, 1, method)
            return "alis", ',"value":' + _string(args[0], "path")
        if method == "PutData":
            _args(args, 1, method)
            return "tdta", ',"value":' + _codes(args[0], "data")
        _fail("no method " + method)

    def __getattr__(self, name):
        # Automation names ignore case, as the server's do.
        method = "Put" + name[3:] if name.lower().startswith("put") else name
        return lambda *args: self._put(method, args)


class ActionDescriptor(_Values):
    def __init__(self):
        self._keys = []
        self._entries = []

    def _put(self, method, args):
        if not args:
            _fail(method + " without a key")
        key = args[0]
        kind, rest = self._value(method, args[1:])
        entry = '{"key":' + _type_id(key, "key") + ',"type":"' + kind + '"' + rest + "}"
        if key in self._keys:
            self._entries[self._keys.index(key)] = entry
        else:
            self._keys.append(key)
            self._entries.append(entry)

    def _json(self):
        return "[" + ",".join(self._entries) + "]"


class ActionList(_Values):
    def __init__(self):
        self._items = []

    def _put(self, method, args):
        kind, rest = self._value(method, args)
        self._items.append('{"type":"' + kind + '"' + rest + "}")

    def _json(self):
        return "[" + ",".join(self._items) + "]"


class ActionReference(object):
    _forms = {"PutClass": ("Clss", 0), "PutEnumerated": ("Enmr", 2), "PutIdentifier": ("Idnt", 1),
              "PutIndex": ("indx", 1), "PutName": ("name", 1), "PutProperty": ("prop", 1), "PutOffset": ("rele", 1)}

    def __init__(self):
        self._elements = []

    def __getattr__(self, name):
        method = "Put" + name[3:] if name.lower().startswith("put") else name
        if method not in self._forms:
            _fail("no method " + name)
        return lambda *args: self._put(method, args)

    def _put(self, method, args):
        form, extra = self._forms[method]
        _args(args, 1 + extra, method)
        rest = ""
        if form == "Enmr":
            rest = ',"enumType":' + _type_id(args[1], "enumeration type") + ',"value":' + _type_id(args[2], "enumeration value")
        elif form in ("Idnt", "indx", "rele"):
            rest = ',"value":' + _integer(args[1], "integer")
        elif form == "name":
            rest = ',"value":' + _string(args[1], "name")
        elif form == "prop":
            rest = ',"value":' + _type_id(args[1], "property")
        self._elements.append('{"form":"' + form + '","class":' + _type_id(args[0], "class") + rest + "}")

    def _json(self):
        return "[" + ",".join(self._elements) + "]"


class Application(object):
    def CharIDToTypeID(self, *args):
        _args(args, 1, "CharIDToTypeID")
        units = _units(args[0], "code")
        if len(units) != 4 or max(units) > 255:
            _fail("CharIDToTypeID of %r" % args[0])
        return ((units[0] * 256 + units[1]) * 256 + units[2]) * 256 + units[3]

    def StringIDToTypeID(self, *args):
        _args(args, 1, "StringIDToTypeID")
        text = args[0]
        key = _codes(text, "id")
        if key not in _string_ids:
            _string_ids[key] = _next_string_id[0]
            _id_json[_next_string_id[0]] = '{"string":' + _string(text, "id") + "}"
            _next_string_id[0] += 1
        return _string_ids[key]

    def ExecuteAction(self, *args):
        _args(args, 3, "ExecuteAction")
        event, descriptor, mode = args
        if mode not in (1, 2, 3) or type(mode) is not int:
            _fail("ExecuteAction with dialog mode %r" % (mode,))
        json = '{"event":' + _type_id(event, "event")
        if descriptor is not pythoncom.Missing:
            json += ',"descriptor":' + _owned(descriptor, ActionDescriptor, "descriptor")
        # A step called to show dialogs: the mode is part of what it ran.
        if mode != 3:
            json += ',"dialogMode":%d' % mode
        sys.stdout.write("TW EVENT 0 " + json + "}\n")


_classes = {"Lumavex.Application": Application, "Lumavex.ActionDescriptor": ActionDescriptor,
            "Lumavex.ActionList": ActionList, "Lumavex.ActionReference": ActionReference}


def Dispatch(name):
    if name not in _classes:
        _fail("Dispatch of an unknown class " + name)
    return _classes[name]()
