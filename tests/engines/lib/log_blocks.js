'use strict';
// Splits a log file the plug-in wrote into its blocks, as bytes, and checks
// the frame around them: every block opens with its header line and closes
// with an empty line, every line ends in CR LF, and every byte is ASCII: a
// script host reads the file in its own code page, and only ASCII means the
// same in all of them.

const fs = require('fs');

const HEADERS = {
  javascript: Buffer.from('// =======================================================\r\n', 'latin1'),
  vbscript: Buffer.from('REM =======================================================\r\n', 'latin1'),
};

// Each block keeps its bytes from the header line through the closing empty
// line, exactly as in the file; `lines` holds its text lines (header first).
// `highLine` is the line of the first byte above 0x7F, or null.
function readLogBlocks(path, language) {
  const problems = [];
  if (!fs.existsSync(path)) return { blocks: [], problems: [], missing: true };
  const bytes = fs.readFileSync(path);
  let highLine = null;
  const high = bytes.findIndex((byte) => byte > 0x7f);
  if (high >= 0) {
    highLine = bytes.subarray(0, high).reduce((n, byte) => n + (byte === 0x0a ? 1 : 0), 1);
    problems.push(`the log holds a byte above 0x7F (0x${bytes[high].toString(16).toUpperCase()} at byte ${high}, line ${highLine})`);
  }
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === 0x0a && (i === 0 || bytes[i - 1] !== 0x0d)) {
      problems.push(`a line feed without a carriage return at byte ${i}`);
      break;
    }
    if (bytes[i] === 0x0d && bytes[i + 1] !== 0x0a) {
      problems.push(`a carriage return without a line feed at byte ${i}`);
      break;
    }
  }
  const header = HEADERS[language];
  const starts = [];
  for (let at = 0; at < bytes.length;) {
    if (bytes.subarray(at, at + header.length).equals(header)) starts.push(at);
    const next = bytes.indexOf(0x0a, at);
    if (next < 0) break;
    at = next + 1;
  }
  if (bytes.length > 0 && starts[0] !== 0) problems.push('the log does not start with a header line');
  const blocks = starts.map((start, i) => {
    const end = i + 1 < starts.length ? starts[i + 1] : bytes.length;
    const block = bytes.subarray(start, end);
    const text = block.toString('latin1');
    if (!text.endsWith('\r\n\r\n')) problems.push(`block ${i + 1} does not close with an empty line`);
    const lines = text.split('\r\n');
    lines.pop();
    return { bytes: block, lines };
  });
  return { blocks, problems, missing: false, highLine };
}

module.exports = { readLogBlocks };
