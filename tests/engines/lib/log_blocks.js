'use strict';
// Splits a log file the plug-in wrote into its blocks, as bytes, and checks
// the frame around them: every block opens with its header line and closes
// with an empty line, every line ends in CR LF, and the file is UTF-8.

const fs = require('fs');

const HEADERS = {
  javascript: Buffer.from('// =======================================================\r\n', 'latin1'),
  vbscript: Buffer.from('REM =======================================================\r\n', 'latin1'),
};

// Each block keeps its bytes from the header line through the closing empty
// line, exactly as in the file; `lines` holds its text lines (header first).
function readLogBlocks(path, language) {
  const problems = [];
  if (!fs.existsSync(path)) return { blocks: [], problems: [], missing: true };
  const bytes = fs.readFileSync(path);
  try {
    new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    problems.push('the log is not valid UTF-8');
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
    const text = block.toString('utf8');
    if (!text.endsWith('\r\n\r\n')) problems.push(`block ${i + 1} does not close with an empty line`);
    const lines = text.split('\r\n');
    lines.pop();
    return { bytes: block, lines };
  });
  return { blocks, problems, missing: false };
}

module.exports = { readLogBlocks };
