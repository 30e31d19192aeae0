#!/usr/bin/env node
'use strict';
// Checks what two processes appending the same session to the same logs at
// once left there:
//
//   node interleave_check.js ALONE_DIR BOTH_DIR
//
// ALONE_DIR holds the logs of one replay of the session on its own, BOTH_DIR
// those of two replays at the same time. Each log in BOTH_DIR must be whole
// blocks only (none cut, none interleaved with another), exactly the blocks
// of the lone replay twice over, each replay's blocks in their own order.
// Prints one line per log and exits 1 on any fault.

const fs = require('fs');
const path = require('path');

const LOGS = [['TracewellJS.log', '// '], ['TracewellVB.log', 'REM ']];
const RULE = '='.repeat(55);

// The blocks of a log, or the reason it is not a sequence of whole blocks.
function blocks(text, marker) {
  const header = `${marker}${RULE}\r\n`;
  const out = [];
  let at = 0;
  while (at < text.length) {
    if (!text.startsWith(header, at)) return { problem: `no header line at byte ${at}` };
    const next = text.indexOf(`\r\n\r\n${header}`, at);
    const end = next < 0 ? text.length : next + 4;
    const block = text.slice(at, end);
    if (!block.endsWith('\r\n\r\n')) return { problem: `a block at byte ${at} does not end with its empty line` };
    if (block.indexOf(header, header.length) >= 0) return { problem: `a header line inside the block at byte ${at}` };
    out.push(block);
    at = end;
  }
  return { blocks: out };
}

let failed = 0;
const [aloneDir, bothDir] = process.argv.slice(2);
for (const [file, marker] of LOGS) {
  const alone = blocks(fs.readFileSync(path.join(aloneDir, file), 'latin1'), marker);
  const both = blocks(fs.readFileSync(path.join(bothDir, file), 'latin1'), marker);
  let problem = alone.problem ? `the lone replay's log: ${alone.problem}` : both.problem;
  if (!problem && both.blocks.length !== 2 * alone.blocks.length) {
    problem = `${both.blocks.length} blocks where two replays of ${alone.blocks.length} should leave ${2 * alone.blocks.length}`;
  }
  if (!problem) {
    // Both replays write the same blocks in the same order: walking the log,
    // each block must be the next one of one of the two replays.
    let first = 0;
    let second = 0;
    for (let i = 0; i < both.blocks.length && !problem; i++) {
      const block = both.blocks[i];
      if (first < alone.blocks.length && block === alone.blocks[first]) first++;
      else if (second < alone.blocks.length && block === alone.blocks[second]) second++;
      else problem = `block ${i + 1} is not the next block of either replay`;
    }
  }
  if (problem) {
    failed++;
    console.log(`FAIL ${file}: ${problem}`);
  } else {
    console.log(`ok - ${file}: ${both.blocks.length} whole blocks, none interleaved`);
  }
}
process.exitCode = failed ? 1 : 0;
