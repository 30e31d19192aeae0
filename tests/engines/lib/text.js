'use strict';
// Text and number forms shared by the expected side (the session) and the
// rebuilt side (what a mock printed).

// --- doubles ------------------------------------------------------------------

// Exact binary parts of a finite double: value = mantissa * 2^exponent.
function doubleParts(x) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  const bits = view.getBigUint64(0);
  const negative = bits >> 63n === 1n;
  const biased = Number((bits >> 52n) & 0x7ffn);
  const fraction = bits & ((1n << 52n) - 1n);
  if (biased === 0) return { negative, mantissa: fraction, exponent: -1074 };
  return { negative, mantissa: fraction | (1n << 52n), exponent: biased - 1075 };
}

// What C's "%lf" writes for mantissa * 2^exponent: rounded to six decimals,
// ties to even, as glibc does on the exact binary value.
function fixedSix({ negative, mantissa, exponent }) {
  let scaled;
  if (exponent >= 0) {
    scaled = mantissa * 1000000n * (1n << BigInt(exponent));
  } else {
    const numerator = mantissa * 1000000n;
    const denominator = 1n << BigInt(-exponent);
    scaled = numerator / denominator;
    const twice = 2n * (numerator % denominator);
    if (twice > denominator || (twice === denominator && scaled % 2n === 1n)) scaled += 1n;
  }
  const digits = scaled.toString().padStart(7, '0');
  const text = `${digits.slice(0, -6)}.${digits.slice(-6)}`;
  // A negative value that rounds to zero prints "-0.000000"; the engines do
  // not all keep the sign of zero, and it carries no value.
  return negative && scaled !== 0n ? `-${text}` : text;
}

// The compared form of a double: its "%lf" text, or the name of a
// non-finite value.
function doubleForm(x) {
  if (Number.isNaN(x)) return 'NaN';
  if (x === Infinity) return 'Infinity';
  if (x === -Infinity) return '-Infinity';
  return fixedSix(doubleParts(x));
}

// The doubles next to a finite x, below and above.
function neighbours(x) {
  const view = new DataView(new ArrayBuffer(8));
  const step = (value, up) => {
    if (value === 0) return up ? Number.MIN_VALUE : -Number.MIN_VALUE;
    view.setFloat64(0, value);
    const bits = view.getBigUint64(0);
    view.setBigUint64(0, (value > 0) === up ? bits + 1n : bits - 1n);
    return view.getFloat64(0);
  };
  return [step(x, false), step(x, true)];
}

// --- UTF-8 as the plug-in's core library does it ------------------------------

// Valid sequences become their code point; any byte outside one becomes the
// unit of its own value.
function decodeLenient(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length;) {
    const lead = bytes[i];
    const length = validSequence(bytes, i);
    if (length === 0) {
      out += String.fromCharCode(lead);
      i += 1;
    } else {
      out += Buffer.from(bytes.slice(i, i + length)).toString('utf8');
      i += length;
    }
  }
  return out;
}

function validSequence(bytes, i) {
  const lead = bytes[i];
  const cont = (k) => i + k < bytes.length && (bytes[i + k] & 0xc0) === 0x80;
  if (lead < 0xc2) return 0;
  if (lead < 0xe0) return cont(1) ? 2 : 0;
  if (lead < 0xf0) {
    const low = lead === 0xe0 ? 0xa0 : 0x80;
    const high = lead === 0xed ? 0x9f : 0xbf;
    const second = bytes[i + 1];
    return second >= low && second <= high && cont(2) ? 3 : 0;
  }
  if (lead < 0xf5) {
    const low = lead === 0xf0 ? 0x90 : 0x80;
    const high = lead === 0xf4 ? 0x8f : 0xbf;
    const second = bytes[i + 1];
    return second >= low && second <= high && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

// The log is UTF-8, which cannot carry an unpaired surrogate: the encoder
// writes U+FFFD for it.
function withoutUnpairedSurrogates(text) {
  return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
}

// --- code pages -----------------------------------------------------------------

// How a mock's char codes turn back into text. Node reads the script as
// UTF-8, so its codes are the text itself. Wine's script host reads it in
// the ANSI code page: there the codes are the file's bytes as that page shows
// them (mapped back through `pageByCode`, measured in the same engine run),
// and codes that no byte gives came from an escape in the literal (\uD800,
// \u2028) and stand for themselves.
function textDecoder(pageByCode) {
  if (!pageByCode) return (codes) => String.fromCharCode(...codes);
  return (codes) => {
    let out = '';
    let bytes = [];
    const flush = () => {
      if (bytes.length) out += Buffer.from(bytes).toString('utf8');
      bytes = [];
    };
    for (const code of codes) {
      if (code < 0x80) bytes.push(code);
      else if (pageByCode.has(code)) bytes.push(pageByCode.get(code));
      else {
        flush();
        out += String.fromCharCode(code);
      }
    }
    flush();
    return out;
  };
}

// The calibration literal holds the bytes 0x80..0xFF; the engine reports the
// code it read for each. A page that maps two bytes to one code cannot be
// read back.
function pageFromCalibration(codes) {
  if (codes.length !== 128) throw new Error(`code page calibration gave ${codes.length} codes, not 128`);
  const page = new Map();
  codes.forEach((code, i) => {
    if (page.has(code)) throw new Error(`the ANSI code page maps two bytes to U+${code.toString(16)}`);
    page.set(code, 0x80 + i);
  });
  return page;
}

module.exports = {
  doubleForm, neighbours, decodeLenient, withoutUnpairedSurrogates,
  textDecoder, pageFromCalibration,
};
