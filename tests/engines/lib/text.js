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

// A string from its UTF-16 units, in slices: a spread of a hundred thousand
// arguments overflows the call stack.
function fromCodes(codes) {
  let out = '';
  for (let i = 0; i < codes.length; i += 8192) out += String.fromCharCode(...codes.slice(i, i + 8192));
  return out;
}

module.exports = { doubleForm, neighbours, decodeLenient, fromCodes };
