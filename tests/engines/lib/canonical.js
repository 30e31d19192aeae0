'use strict';
// One canonical form for an event, reached from two sides: the session the
// events came from (what the host held) and the JSON a mock printed (what a
// script rebuilt). Two events agree when their canonical JSON texts are
// equal. The forms fold away exactly the differences that the script forms
// cannot carry, and nothing else:
//   - doubles are compared as their "%lf" text (the scripts write six decimals),
//     and a rebuilt double also matches when the text is that of one of its
//     two neighbouring doubles: Wine's JScript and VBScript read a decimal
//     literal up to one unit in the last place off ("-494506835937.500000"
//     comes back 2^-13 too large);
//   - 'GlbO', 'GlbC' and 'Pth ' become 'Objc', 'type' and 'alis' (one script
//     method serves each pair);
//   - keys and items of a type no script method puts are left out;
//   - texts, names and paths end at their first zero unit, as the host's
//     string copy hands them over;
//   - in VBScript: non-finite doubles are left out (the put line is a comment).
// Everything else comes back exact: texts with unpaired surrogates, paths with
// runs of backslashes, and identifiers whose cleaned names clash.
// An event that the plug-in drops whole (a path without an alias handle, a
// reference form outside the seven, nesting deeper than the translator's
// limit, 'Ntfy') has no canonical form: `expectedEvent` returns null for it.

const { doubleForm, neighbours, decodeLenient, fromCodes } = require('./text');

const RECOGNISED = {
  long: 'long', doub: 'doub', UntF: 'UntF', bool: 'bool', TEXT: 'TEXT', enum: 'enum', 'obj ': 'obj ',
  Objc: 'Objc', GlbO: 'Objc', type: 'type', GlbC: 'type', VlLs: 'VlLs', alis: 'alis', 'Pth ': 'alis',
  tdta: 'tdta',
};
const FORMS = new Set(['Clss', 'Enmr', 'Idnt', 'indx', 'name', 'prop', 'rele']);
const RUNTIME_LIMIT = 0x20202020;
const NAME_BYTES = 499;

class Dropped extends Error {}

function codeText(code) {
  if (typeof code === 'number') {
    return String.fromCharCode((code >>> 24) & 255, (code >>> 16) & 255, (code >>> 8) & 255, code & 255);
  }
  return code;
}

function untilZero(text) {
  const zero = text.indexOf('\0');
  return zero < 0 ? text : text.slice(0, zero);
}

// --- the session side -----------------------------------------------------------

function sessionTypeId(id) {
  if (id !== null && typeof id === 'object' && typeof id.string === 'string') {
    // The host's name is 8-bit text, one byte a character; the plug-in takes
    // at most 499 bytes of it and reads them as UTF-8, leniently.
    const bytes = untilZero(id.string).slice(0, NAME_BYTES);
    return { string: decodeLenient([...bytes].map((c) => c.charCodeAt(0))) };
  }
  let value;
  if (typeof id === 'number') value = id >>> 0;
  else if (typeof id === 'string' && id.length === 4 && [...id].every((c) => c.charCodeAt(0) < 256)) {
    value = ((id.charCodeAt(0) << 24) | (id.charCodeAt(1) << 16) | (id.charCodeAt(2) << 8) | id.charCodeAt(3)) >>> 0;
  } else {
    throw new Error(`not a type id: ${JSON.stringify(id)}`);
  }
  if (value < RUNTIME_LIMIT) return { runtime: value };
  // The script text of a code ends at its first zero byte.
  return { char: untilZero(codeText(value)) };
}

function sessionText(holder) {
  if (Array.isArray(holder.units)) return fromCodes(holder.units);
  if (typeof holder.value === 'string') return holder.value;
  throw new Error(`no text in ${JSON.stringify(holder)}`);
}

function sessionData(entry) {
  if (Array.isArray(entry.value)) return entry.value.slice();
  if (typeof entry.base64 === 'string') return [...Buffer.from(entry.base64, 'base64')];
  return [];
}

function sessionDouble(value) {
  if (value === 'NaN') return NaN;
  if (value === 'Infinity') return Infinity;
  if (value === '-Infinity') return -Infinity;
  return value;
}

const sessionSide = {
  typeId: sessionTypeId,
  text: (holder) => untilZero(sessionText(holder)),
  path: (entry) => {
    if (Array.isArray(entry.units)) return untilZero(fromCodes(entry.units));
    if (entry.value === null || entry.value === undefined) throw new Dropped('a path without an alias handle');
    return untilZero(entry.value);
  },
  data: sessionData,
  double: (value) => doubleForm(sessionDouble(value)),
  isNonFinite: (value) => !Number.isFinite(sessionDouble(value)),
  code: codeText,
};

// --- the mock side --------------------------------------------------------------

// The mocks print every string as its UTF-16 units, and in every engine those
// are the text itself: the logs are ASCII, so no code page stands between
// the script file and the strings the engine builds.
function mockSide() {
  // The VBScript mock's ChrW takes any argument and hands it on as printed.
  const decode = (codes) => {
    const bad = codes.find((code) => !Number.isInteger(code) || code < 0 || code > 0xffff);
    if (bad !== undefined) throw new Error(`${JSON.stringify(bad)} is not a UTF-16 unit`);
    return fromCodes(codes);
  };
  const text = (holder) => decode(holder.value.u);
  return {
    typeId: (id) => {
      if (id.string) return { string: decode(id.string.u) };
      const t = decode(id.char);
      return { char: t.length <= 4 && [...t].every((c) => c.charCodeAt(0) < 256) ? untilZero(t) : t };
    },
    text: (holder) => text(holder),
    path: (entry) => decode(entry.value.u),
    data: (entry) => entry.value.slice(),
    double: (value) => {
      if (typeof value === 'string') return value;
      const [negative, high, low, exponent] = value.d;
      // Exact: the mantissa has at most 53 bits and the product is the double,
      // once the exponent is no lower than the smallest double's (2 ** -1080
      // would already be 0).
      let mantissa = high * 67108864 + low;
      let e = exponent;
      while (e < -1074 && mantissa % 2 === 0) {
        mantissa /= 2;
        e++;
      }
      const x = (negative ? -1 : 1) * mantissa * 2 ** e;
      return new Near([x, ...neighbours(x)].map(doubleForm));
    },
    isNonFinite: (value) => typeof value === 'string',
    code: codeText,
  };
}

// A rebuilt double: its own text first, then those of its neighbours.
class Near {
  constructor(texts) {
    this.texts = texts;
  }

  toJSON() {
    return this.texts[0];
  }
}

// Resolves each rebuilt double against the expected value at the same place:
// the expected text where it is one of the double's texts, else its own.
function settle(expected, rebuilt) {
  if (rebuilt instanceof Near) return rebuilt.texts.includes(expected) ? expected : rebuilt.texts[0];
  if (Array.isArray(rebuilt)) {
    return rebuilt.map((item, i) => settle(Array.isArray(expected) ? expected[i] : undefined, item));
  }
  if (rebuilt && typeof rebuilt === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(rebuilt)) out[k] = settle(expected && typeof expected === 'object' ? expected[k] : undefined, v);
    return out;
  }
  return rebuilt;
}

// --- the walk -------------------------------------------------------------------

function walker(side, language, limit) {
  const vb = language === 'vbscript';

  // One value, as the fields after "type"; null leaves the key or item out.
  function value(v, level) {
    const type = RECOGNISED[side.code(v.type)];
    if (!type) return null;
    switch (type) {
      case 'long': return { type, value: v.value };
      case 'doub':
        if (vb && side.isNonFinite(v.value)) return null;
        return { type, value: side.double(v.value) };
      case 'UntF':
        if (vb && side.isNonFinite(v.value)) return null;
        return { type, unit: side.typeId(v.unit), value: side.double(v.value) };
      case 'bool': return { type, value: v.value };
      case 'TEXT': return { type, value: side.text(v) };
      case 'enum': return { type, enumType: side.typeId(v.enumType), value: side.typeId(v.value) };
      case 'obj ': return { type, value: reference(v.value, level + 1) };
      case 'Objc': return { type, class: side.typeId(v.class), value: descriptor(v.value, level + 1) };
      case 'type': return { type, value: side.typeId(v.value) };
      case 'VlLs': return { type, value: list(v.value, level + 1) };
      case 'alis': return { type, value: side.path(v) };
      case 'tdta': return { type, value: side.data(v) };
      default: throw new Error(`unhandled type ${type}`);
    }
  }

  function nest(level) {
    if (level > limit) throw new Dropped(`nesting level ${level} beyond the limit ${limit}`);
  }

  function descriptor(entries, level) {
    nest(level);
    const out = [];
    for (const entry of entries || []) {
      // The key is declared before its value is looked at, so even a key that
      // is left out must be a good type id.
      const key = side.typeId(entry.key);
      const rest = value(entry, level);
      if (rest) out.push({ key, ...rest });
    }
    return out;
  }

  function list(items, level) {
    nest(level);
    const out = [];
    for (const item of items || []) {
      const rest = value(item, level);
      if (rest) out.push(rest);
    }
    return out;
  }

  function reference(elements, level) {
    nest(level);
    return (elements || []).map((element) => {
      const form = side.code(element.form);
      if (!FORMS.has(form)) throw new Dropped(`reference form ${JSON.stringify(form)}`);
      const out = { form, class: side.typeId(element.class) };
      switch (form) {
        case 'Enmr': out.enumType = side.typeId(element.enumType); out.value = side.typeId(element.value); break;
        case 'Idnt': case 'indx': case 'rele': out.value = element.value; break;
        case 'name': out.value = side.text(element); break;
        case 'prop': out.value = side.typeId(element.value); break;
        default: break;
      }
      return out;
    });
  }

  return (event) => {
    const out = { event: side.typeId(event.event) };
    if (event.descriptor !== undefined) out.descriptor = descriptor(event.descriptor, 1);
    return out;
  };
}

// The canonical form of a session event for one language, or null when the
// plug-in writes no block for it; `why` receives the reason.
function expectedEvent(event, language, limit, why = {}) {
  const id = sessionTypeId(event.event);
  if (id.char === 'Ntfy') {
    why.reason = "'Ntfy' events write nothing";
    return null;
  }
  try {
    return walker(sessionSide, language, limit)(event);
  } catch (error) {
    if (!(error instanceof Dropped)) throw error;
    why.reason = error.message;
    return null;
  }
}

// The canonical form of what a mock printed for one block, settled against
// the expected event (see Near).
function rebuiltEvent(printed, language, expected) {
  return settle(expected, walker(mockSide(), language, Infinity)(printed));
}

// The first place where two canonical values differ, as a path and the two
// values there.
function firstDifference(expected, actual, path = '') {
  if (JSON.stringify(expected) === JSON.stringify(actual)) return null;
  if (Array.isArray(expected) && Array.isArray(actual)) {
    for (let i = 0; i < Math.max(expected.length, actual.length); i++) {
      if (i >= expected.length) return { path: `${path}[${i}]`, expected: undefined, actual: actual[i] };
      if (i >= actual.length) return { path: `${path}[${i}]`, expected: expected[i], actual: undefined };
      const inner = firstDifference(expected[i], actual[i], `${path}[${i}]`);
      if (inner) return inner;
    }
  }
  if (expected && actual && typeof expected === 'object' && typeof actual === 'object' &&
      !Array.isArray(expected) && !Array.isArray(actual)) {
    for (const k of new Set([...Object.keys(expected), ...Object.keys(actual)])) {
      const inner = firstDifference(expected[k], actual[k], `${path}.${k}`);
      if (inner) return inner;
    }
  }
  return { path: path || '(event)', expected, actual };
}

module.exports = { expectedEvent, rebuiltEvent, firstDifference, sessionTypeId, Dropped };
