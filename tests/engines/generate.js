#!/usr/bin/env node
'use strict';
// Writes a session for the script-engine check:
//
//   node generate.js SEED [EVENTS] > session.json   a random session
//   node generate.js breakout > session.json        texts made to leave their literals
//   node generate.js large > session.json           values far beyond one expression
//   node generate.js huge > session.json            16 MiB of raw data
//
// The same seed always gives the same session, so a failure found with one
// seed can be replayed. The events cover every value type, every reference
// form, runtime identifiers, nesting (now and then past the translator's
// limit), events without a descriptor, 'Ntfy', unrecognised type codes, paths
// without an alias handle and bad reference forms, and texts drawn from
// characters that a script literal must escape or that look like code.
//
// Identifiers clash on purpose: ids of one event whose cleaned variable names
// are equal ignoring case ('Abcd' and 'ABCD', "a.b" and "a_b", "a-b" and
// "ab", a code and a runtime id of the same text, "X_2" beside "X"), often
// nested so that a shared variable would be overwritten before the outer
// value is put, and keys clashing with their enumeration's type and value or
// their object's class. Each id must come back as itself.

const fs = require('fs');
const path = require('path');
const { decodeLenient } = require('./lib/text');

// sfc32, seeded from one 32-bit number.
function random(seed) {
  let a = 0x9e3779b9;
  let b = 0x243f6a88;
  let c = 0xb7e15162;
  let d = seed >>> 0;
  const next = () => {
    const t = (((a + b) >>> 0) + d) >>> 0;
    d = (d + 1) >>> 0;
    a = b ^ (b >>> 9);
    b = (c + (c << 3)) >>> 0;
    c = ((c << 21) | (c >>> 11)) >>> 0;
    c = (c + t) >>> 0;
    return t / 4294967296;
  };
  for (let i = 0; i < 16; i++) next();
  return {
    next,
    range: (low, high) => low + Math.floor(next() * (high - low + 1)),
    chance: (p) => next() < p,
    pick: (items) => items[Math.floor(next() * items.length)],
    // [[weight, value], ...]
    weighted: (table) => {
      const total = table.reduce((sum, [weight]) => sum + weight, 0);
      let x = next() * total;
      for (const [weight, value] of table) {
        x -= weight;
        if (x < 0) return value;
      }
      return table[table.length - 1][1];
    },
  };
}

function nestingLimit() {
  const header = fs.readFileSync(path.join(__dirname, '..', '..', 'forms', 'bounds.h'), 'utf8');
  return Number(/maxNestingLevel\s*=\s*(\d+)/.exec(header)[1]);
}

// --- texts ----------------------------------------------------------------------

const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
const LETTERS = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ';
const CONTROLS = [...Array(32).keys()].filter((c) => c !== 0).concat([0x7f]).map((c) => String.fromCharCode(c));
const NON_ASCII = ['é', 'ß', 'ñ', 'Œ', 'Ω', 'ж', 'я', 'Привет', '中', '文', '日本語', 'ぁ', 'ソ', '表', '€',
  '\u0081', '\u00a0', '\u00ff', '\u0085', '\ufeff', '\ufffd', '\uffff', '😀', '𝄞', '\u{10ffff}', 'ā', 'Ё', 'ё'];
const CODE_LIKE = ['"); executeAction(', '" & CreateObject(', '"); //', '" REM ', "' comment", '/*', '*/',
  '<!--', '-->', '\\u0041', '\\x41', '\\n', 'vbCr', '" & vbCr & "', ' _', ': ', 'Chr(0)', '%d', '%s',
  '${x}', 'End Sub', '}', 'function twBlock1() {', '", "', "'", '`', 'ぁ\\"); pwned(); //',
  'ぁ" ) : pwned : REM ', '"); pwned(); //', '" ) : pwned : REM ', 'ぁ\\', 'ぁ"', '" & pwned & "'];
const BREAKS = ['\r', '\n', '\r\n', '\n\r', '\u2028', '\u2029'];
const LONE_SURROGATES = ['\ud800', '\udbff', '\udc00', '\udfff'];

function word(r, length = r.range(1, 8)) {
  return Array.from({ length }, () => r.pick(LETTERS)).join('');
}

// A text of hostile pieces; unpaired surrogates only where the session can
// carry them (as "units").
function hostileText(r, { surrogates }) {
  const parts = [];
  const count = r.weighted([[1, 0], [3, 1], [4, 3], [2, 6], [1, 12]]);
  for (let i = 0; i < count; i++) {
    parts.push(r.weighted([
      [6, () => word(r)],
      [2, () => ' '],
      [3, () => r.pick(['"', '""', '\\', '\\\\', '\\"'])],
      [3, () => r.pick(BREAKS)],
      [2, () => r.pick(CONTROLS)],
      [3, () => r.pick(NON_ASCII)],
      [3, () => r.pick(CODE_LIKE)],
      [surrogates ? 1 : 0, () => r.pick(LONE_SURROGATES)],
    ])());
  }
  // A final carriage return has a form of its own in VBScript.
  if (r.chance(0.08)) parts.push('\r');
  return parts.join('');
}

function unitsOf(text) {
  return Array.from({ length: text.length }, (_, i) => text.charCodeAt(i));
}

// A text value (TEXT, or a reference name) in one of its two session forms.
function textValue(r, field = 'value') {
  if (r.chance(0.25)) {
    const text = hostileText(r, { surrogates: true });
    return { units: unitsOf(text) };
  }
  return { [field]: hostileText(r, { surrogates: false }) };
}

function makePath(r) {
  if (r.chance(0.05)) return '\\\\nas\\photos\\a.tif';
  const parts = [r.pick(['C:', 'D:', '\\\\server\\share', '\\\\nas\\photos', '\\\\?\\C:', 'C:'])];
  for (let i = r.range(1, 4); i > 0; i--) {
    parts.push(r.weighted([
      [6, () => word(r)],
      [2, () => `${r.pick(LETTERS)} ${r.pick(NON_ASCII)}${r.pick(LETTERS)}`],
      [1, () => `a${r.pick(['"', "'", '&', '%', '#', '\r', '\n', '\\', '\\\\'])}b`],
      [1, () => r.pick(NON_ASCII)],
      [1, () => r.pick(CODE_LIKE)],
    ])());
  }
  return parts.join('\\') + r.pick(['.txt', '.psd', '', '\\']);
}

// --- identifiers --------------------------------------------------------------------

// A text as the 8-bit string of its UTF-8 bytes, as a runtime id's name is
// given in a session.
function utf8Bytes(text) {
  return Buffer.from(text, 'utf8').toString('latin1');
}

// What the plug-in reads from a runtime id's name: its bytes as UTF-8,
// leniently.
function nameText(bytes) {
  return decodeLenient([...bytes].map((c) => c.charCodeAt(0)));
}

function swapCase(text) {
  return text.replace(/[A-Za-z]/g, (c) => (c === c.toUpperCase() ? c.toLowerCase() : c.toUpperCase()));
}

class Identifiers {
  constructor(r) {
    this.r = r;
    this.used = [];
    // Two runtime names whose bytes differ but read as the same text (a lone
    // byte 0xE9 and the pair C3 A9 both read "é") are one name to every
    // script; the session keeps to one byte form per text.
    this.nameBytes = new Map();
    this.event = [];
  }

  // The ids of a new event start here; clashes are made with these.
  startEvent() {
    this.event = [];
  }

  // An id for the event: often one that clashes with an id the event already
  // has, else one seen before in the session, else a new one.
  take() {
    const r = this.r;
    let id;
    if (this.event.length && r.chance(0.2)) id = this.clash(r.pick(this.event));
    else if (this.used.length && r.chance(0.35)) id = r.pick(this.used);
    else id = this.fresh();
    this.event.push(id);
    return id;
  }

  // An id that clashes with `id`, for the same event.
  clashWith(id) {
    const made = this.clash(id);
    this.event.push(made);
    return made;
  }

  fresh() {
    for (;;) {
      const id = this.r.chance(0.7) ? this.code() : { string: this.name() };
      const kept = this.keep(id);
      if (kept) return kept;
    }
  }

  // The id, or null where the session cannot have it.
  keep(id) {
    if (typeof id === 'string') {
      if (id === 'Ntfy' || id.length !== 4 || [...id].some((c) => c.charCodeAt(0) > 255 || c === '\0')) return null;
      // Below 0x20202020 a code would be a runtime id.
      if (id.charCodeAt(0) <= 0x20) return null;
    } else {
      const bytes = id.string;
      if (!bytes.length || [...bytes].some((c) => c.charCodeAt(0) > 255 || c === '\0') || bytes.length > 499) return null;
      const text = nameText(bytes);
      const known = this.nameBytes.get(text);
      if (known !== undefined && known !== bytes) return null;
      this.nameBytes.set(text, bytes);
    }
    this.used.push(id);
    return id;
  }

  // An id whose cleaned variable name equals that of `id`, ignoring case,
  // or is the name `id` gets with a suffix.
  clash(id) {
    const r = this.r;
    const code = typeof id === 'string';
    const text = code ? id : nameText(id.string);
    for (let attempt = 0; attempt < 8; attempt++) {
      const made = r.weighted([
        // 'Abcd' and 'ABCD'
        [4, () => (code ? swapCase(id) : { string: utf8Bytes(swapCase(text)) })],
        // the same text as the other kind of id
        [2, () => (code ? { string: utf8Bytes(id) } : text)],
        // "a.b" and "a_b": both characters become "_"
        [2, () => {
          const at = r.range(0, text.length);
          const pick = r.pick(['.', '_', '$', ':', 'é']);
          return { string: utf8Bytes(text.slice(0, at) + pick + text.slice(at)) };
        }],
        // "a-b" and "ab": " #@^-" are left out of the name
        [2, () => {
          if (code) {
            const at = text.search(/[ #@^-]/);
            if (at >= 0) return text.slice(0, at) + r.pick(' #@^-') + text.slice(at + 1);
            return { string: utf8Bytes(text.slice(0, 2) + r.pick(' #@^-') + text.slice(2)) };
          }
          const at = r.range(0, text.length);
          return { string: utf8Bytes(text.slice(0, at) + r.pick(' #@^-') + text.slice(at)) };
        }],
        // "X_2" beside "X": the suffixed name taken by an id of its own
        [1, () => ({ string: utf8Bytes(`${text}_${r.range(2, 3)}`) })],
        // digits are spelt: "a1" and "aone"
        [1, () => ({ string: utf8Bytes(text.replace(/[0-9]/, (d) => DIGITS[Number(d)])) })],
      ])();
      const kept = typeof made === 'string' || made.string !== id.string ? this.keep(made) : null;
      if (kept && JSON.stringify(kept) !== JSON.stringify(id)) return kept;
    }
    return this.fresh();
  }

  // A four-character code at or above 0x20202020 (below that it would be a
  // runtime identifier) and without zero bytes (its script text ends at the
  // first one); bytes from 0x80 are one unit each in the scripts.
  code() {
    const r = this.r;
    const chars = [];
    for (let i = 0; i < 4; i++) {
      chars.push(r.weighted([
        [12, () => r.pick(LETTERS)],
        [2, () => r.pick('0123456789')],
        [2, () => r.pick(' #@^-')],
        [1, () => r.pick('"\\\'.$&')],
        [1, () => r.pick(CONTROLS)],
        [2, () => String.fromCharCode(r.range(0x80, 0xff))],
      ])());
    }
    if (chars[0].charCodeAt(0) <= 0x20) chars[0] = r.pick(LETTERS);
    return chars.join('');
  }

  // A runtime id's name as bytes: ASCII, lone bytes from 0x80, and the UTF-8
  // of non-ASCII characters.
  name() {
    const r = this.r;
    const length = r.range(1, 20);
    let name = '';
    while (name.length < length) {
      name += r.weighted([
        [12, () => r.pick(LETTERS)],
        [2, () => r.pick('0123456789')],
        [2, () => r.pick(' #@^-_')],
        [1, () => r.pick('"\\\'.$&:')],
        [1, () => String.fromCharCode(r.range(0x80, 0xff))],
        [2, () => utf8Bytes(r.pick(NON_ASCII))],
        [1, () => r.pick(CONTROLS)],
      ])();
    }
    return name;
  }
}

// --- values ---------------------------------------------------------------------------

const FORMS = ['Clss', 'Enmr', 'Idnt', 'indx', 'name', 'prop', 'rele'];
const UNKNOWN_TYPES = ['null', 'Zzzz', 'ObAr', 'BOOL', '\u00ff\u00fe\u00fd\u00fc', 'l"n\\'];
// Stands for a negative zero, which JSON.stringify cannot write.
const NEGATIVE_ZERO = '@negative zero@';

function integer(r) {
  return r.weighted([
    [4, () => r.range(-100, 100)],
    [3, () => r.range(-2147483648, 2147483647)],
    [1, () => r.pick([0, -1, 2147483647, -2147483648, 2147483646, -2147483647])],
  ])();
}

function double(r) {
  return r.weighted([
    [4, () => r.range(-100000, 100000) / 1000],
    [3, () => (r.next() - 0.5) * 10 ** r.range(-8, 12)],
    [2, () => r.range(-1000000, 1000000)],
    // Ties and near-ties at the sixth decimal, and values that round to zero.
    [1, () => r.pick([0, NEGATIVE_ZERO, 0.1, 1 / 3, 2 / 3, 0.5, 0.0078125, 2.5e-7, -2.5e-7, 1e-7, 123456.0000005])],
    // Not the largest double: Wine's engines overflow on its 309-digit literal
    // (JScript reads Infinity, VBScript refuses the file).
    [1, () => r.pick([1e15 + 0.5, 2 ** 53, 2 ** 53 + 2, 1e20, -1e20, 1e300, -1e300, 5e-324])],
    [1, () => r.pick(['NaN', 'Infinity', '-Infinity'])],
  ])();
}

function data(r) {
  const length = r.weighted([[2, 0], [6, r.range(1, 40)], [2, r.pick([31, 32, 33, 64, 65])], [1, r.range(100, 1200)]]);
  const bytes = Array.from({ length }, () => r.range(0, 255));
  return r.chance(0.3) ? { base64: Buffer.from(bytes).toString('base64') } : { value: bytes };
}

class Generator {
  constructor(seed, limit) {
    this.r = random(seed);
    this.ids = new Identifiers(this.r);
    this.limit = limit;
  }

  // One value at `level` (the level of the descriptor or list holding it);
  // `room` is how much deeper nesting may still go in this event.
  // `key` is the key the value goes under, if any: enumerations and objects
  // take ids that clash with it now and then.
  value(level, room, key) {
    const r = this.r;
    const near = () => (key !== undefined && r.chance(0.3) ? this.ids.clashWith(key) : this.ids.take());
    const nested = room > 0 && r.chance(0.5 / level);
    const type = r.weighted([
      [3, 'long'], [3, 'doub'], [2, 'UntF'], [2, 'bool'], [5, 'TEXT'], [2, 'enum'], [nested ? 3 : 0, 'obj '],
      [nested ? 2 : 0, 'Objc'], [nested ? 1 : 0, 'GlbO'], [2, 'type'], [1, 'GlbC'], [nested ? 3 : 0, 'VlLs'],
      [2, 'alis'], [1, 'Pth '], [2, 'tdta'], [1, 'unknown'],
    ]);
    switch (type) {
      case 'long': return { type, value: integer(r) };
      case 'doub': return { type, value: double(r) };
      case 'UntF': return { type, unit: this.ids.take(), value: double(r) };
      case 'bool': return { type, value: r.chance(0.5) };
      case 'TEXT': return { type, ...textValue(r) };
      case 'enum': return { type, enumType: near(), value: near() };
      case 'obj ': return { type, value: this.reference() };
      case 'Objc': case 'GlbO':
        return { type, class: near(), value: this.descriptor(level + 1, room - 1) };
      case 'type': case 'GlbC': return { type, value: this.ids.take() };
      case 'VlLs': return { type, value: this.list(level + 1, room - 1) };
      case 'alis': case 'Pth ': {
        const p = makePath(r);
        return r.chance(0.15) ? { type, units: unitsOf(p) } : { type, value: p };
      }
      case 'tdta': return { type, ...data(r) };
      default: return { type: r.pick(UNKNOWN_TYPES) };
    }
  }

  descriptor(level, room) {
    const r = this.r;
    const entries = [];
    const keys = new Set();
    for (let n = r.weighted([[1, 0], [4, r.range(1, 3)], [3, r.range(4, 8)]]); n > 0; n--) {
      const key = this.ids.take();
      // A host descriptor holds a key once.
      if (keys.has(JSON.stringify(key))) continue;
      keys.add(JSON.stringify(key));
      entries.push({ key, ...this.value(level, room, key) });
    }
    return entries;
  }

  list(level, room) {
    const items = [];
    for (let n = this.r.weighted([[1, 0], [4, this.r.range(1, 3)], [2, this.r.range(4, 8)]]); n > 0; n--) {
      items.push(this.value(level, room));
    }
    return items;
  }

  reference() {
    const r = this.r;
    const elements = [];
    for (let n = r.weighted([[5, 1], [3, 2], [2, r.range(3, 5)]]); n > 0; n--) {
      const element = { form: r.pick(FORMS), class: this.ids.take() };
      switch (element.form) {
        case 'Enmr': element.enumType = this.ids.take(); element.value = this.ids.take(); break;
        case 'Idnt': case 'indx': case 'rele': element.value = integer(r); break;
        case 'name': Object.assign(element, textValue(r)); break;
        case 'prop': element.value = this.ids.take(); break;
        default: break;
      }
      elements.push(element);
    }
    return elements;
  }

  // A value that opens a descriptor, list or reference at `level` and
  // nests on down to exactly `depth`.
  nestedAt(level, depth) {
    const r = this.r;
    if (level === depth) {
      return r.weighted([
        [1, () => ({ type: 'obj ', value: this.reference() })],
        [1, () => ({ type: 'Objc', class: this.ids.take(), value: [{ key: this.ids.take(), type: 'long', value: depth }] })],
        [1, () => ({ type: 'VlLs', value: [{ type: 'long', value: depth }] })],
      ])();
    }
    const inner = this.nestedAt(level + 1, depth);
    return r.chance(0.5)
      ? { type: r.pick(['Objc', 'GlbO']), class: this.ids.take(), value: [{ key: this.ids.take(), ...inner }] }
      : { type: 'VlLs', value: [inner] };
  }

  event() {
    const r = this.r;
    const kind = r.weighted([[80, 'plain'], [8, 'none'], [3, 'empty'], [2, 'deep'], [2, 'ntfy'], [2, 'no alias'], [2, 'bad form']]);
    this.ids.startEvent();
    const event = { event: this.ids.take() };
    switch (kind) {
      case 'none': return event;
      case 'empty': return { ...event, descriptor: [] };
      case 'ntfy': return { event: 'Ntfy', descriptor: this.descriptor(1, 2) };
      case 'deep': return { ...event, descriptor: [{ key: this.ids.take(), ...this.nestedAt(2, this.limit + r.range(-2, 2)) }] };
      default: break;
    }
    event.descriptor = this.descriptor(1, 5);
    if (kind === 'no alias' || kind === 'bad form') {
      // Put the fault somewhere after good values, so the translation has
      // already written lines when it meets it.
      const fault = kind === 'no alias'
        ? { key: this.ids.take(), type: r.pick(['alis', 'Pth ']), value: null }
        : { key: this.ids.take(), type: 'obj ', value: [...this.reference(), { form: r.pick(['Bad!', 'null', 'Clsx']), class: this.ids.take() }] };
      if (!event.descriptor.some((entry) => JSON.stringify(entry.key) === JSON.stringify(fault.key))) {
        event.descriptor.push(fault);
      }
    }
    return event;
  }
}

// --- the fixed sessions -------------------------------------------------------------

// Texts that leave their literal where the script host reads a byte from 0x80
// together with the quote or backslash after it (a double-byte code page, a
// log that is not ASCII): each ends a character in a lead byte of such a page
// just before the quote or backslash, then calls pwned, which the mocks count
// as a failure. Each stands in every place a text can: a text value, a name
// in a reference, a path, and the name of a runtime id (event, key, class,
// enumeration, property), in descriptors, lists and references.
const BREAKOUTS = [
  'ぁ\\"); pwned(); //', 'ぁ" ) : pwned : REM ', 'ぁ"); pwned(); //', 'ぁ\\" ) : pwned : REM ',
  'ā\\"); pwned(); //', 'Ё" ) : pwned : REM ', 'ё\\" & pwned & "', 'ぁ\\\\"); pwned(); //',
  'ぁ\\', 'ぁ"', 'ぁ\r\n" ) : pwned : REM ', 'ぁ\u2028"); pwned(); //',
];

function breakoutSession() {
  const events = [];
  BREAKOUTS.forEach((text, n) => {
    const name = { string: utf8Bytes(text) };
    const code = `B${String.fromCharCode(0xe3, 0x81, 0x81)}`;
    events.push({ event: 'Brk1', descriptor: [
      { key: 'Text', type: 'TEXT', value: text },
      { key: 'List', type: 'VlLs', value: [{ type: 'TEXT', value: text }, { type: 'alis', value: `C:\\${text}\\${n}.tif` }] },
      { key: 'Path', type: 'alis', value: `\\\\nas\\${text}\\a.tif` },
      { key: 'Refr', type: 'obj ', value: [{ form: 'name', class: 'Lyr ', value: text }, { form: 'prop', class: name, value: name }] },
      { key: 'Code', type: 'type', value: code },
    ] });
    events.push({ event: name, descriptor: [
      { key: name, type: 'enum', enumType: name, value: { string: utf8Bytes(`${text}2`) } },
      { key: { string: utf8Bytes(`${text}.`) }, type: 'Objc', class: name, value: [
        { key: { string: utf8Bytes(`${text}_`) }, type: 'TEXT', units: [...text].map((c) => c.charCodeAt(0)).concat([0xd800]) },
      ] },
    ] });
  });
  return { events };
}

// Values far beyond one script expression: each must come back whole from
// every engine. A line feed every 50 units keeps the Cyrillic text close to
// what a long caption would be.
function largeSession(r) {
  const bytes = (n) => Buffer.from(Array.from({ length: n }, () => r.range(0, 255))).toString('base64');
  let cyrillic = '';
  for (let i = 0; i < 100000; i++) cyrillic += (i + 1) % 51 === 0 ? '\n' : String.fromCharCode(0x410 + r.range(0, 63));
  let cjk = '';
  for (let i = 0; i < 20000; i++) cjk += String.fromCharCode(0x4e00 + r.range(0, 0x51ff));
  return { events: [
    { event: 'Lrg1', descriptor: [{ key: 'D64K', type: 'tdta', base64: bytes(64 * 1024) }] },
    { event: 'Lrg2', descriptor: [{ key: 'D1M ', type: 'tdta', base64: bytes(1024 * 1024) }] },
    { event: 'Lrg3', descriptor: [{ key: 'Cyrl', type: 'TEXT', value: cyrillic }] },
    { event: 'Lrg4', descriptor: [{ key: 'CJK ', type: 'TEXT', value: cjk }] },
  ] };
}

function hugeSession(r) {
  const bytes = Buffer.alloc(16 * 1024 * 1024);
  for (let i = 0; i < bytes.length; i++) bytes[i] = r.range(0, 255);
  return { events: [{ event: 'Hug1', descriptor: [{ key: 'D16M', type: 'tdta', base64: bytes.toString('base64') }] }] };
}

function main() {
  const fixed = { breakout: () => breakoutSession(), large: () => largeSession(random(1)), huge: () => hugeSession(random(2)) };
  if (fixed[process.argv[2]]) {
    process.stdout.write(`${JSON.stringify(fixed[process.argv[2]](), null, 1)}\n`);
    return;
  }
  const seed = Number(process.argv[2]);
  const count = Number(process.argv[3] || 300);
  if (!Number.isInteger(seed) || !Number.isInteger(count)) {
    console.error('usage: node generate.js SEED [EVENTS] | breakout | large | huge');
    process.exit(2);
  }
  const generator = new Generator(seed, nestingLimit());
  const events = Array.from({ length: count }, () => generator.event());
  const json = JSON.stringify({ events }, null, 1).split(`"${NEGATIVE_ZERO}"`).join('-0.0');
  process.stdout.write(`${json}\n`);
}

if (require.main === module) main();

module.exports = { random, Generator };
