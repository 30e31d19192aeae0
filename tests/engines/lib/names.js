'use strict';
// The id variable names of the generated scripts: "id" and the identifier's
// text with " #@^-" removed, digits spelt out and any other character that
// cannot stand in a name turned into "_".

const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];

function idVariable(text) {
  return `id${text
    .replace(/[ #@^-]/g, '')
    .replace(/[0-9]/g, (d) => DIGITS[Number(d)])
    .replace(/[^A-Za-z0-9_]/g, '_')}`;
}

module.exports = { idVariable };
