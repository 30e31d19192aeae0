#!/usr/bin/env node
'use strict';
// Checks the blocks of the plug-in's logs in real script engines.
//
//   node check.js --work DIR [--replay TOOL] [--engines node,jscript,...]
//                 [--alone] [--list FILE] SESSION.json[=LOGDIR] ...
//
// With --replay, each session is replayed into a desktop folder of its own
// under DIR and the two logs written there are checked; without it, a
// session is paired with the folder that holds its logs (SESSION=LOGDIR).
// Every JavaScript block runs in Node.js and in Wine's JScript, every
// VBScript block in Wine's VBScript, against the host mocks; the event each
// block rebuilds must equal the session event it came from (see
// lib/canonical.js for what "equal" folds away). Blocks pair with the
// session's events in order, leaving out the events the plug-in drops.
//
// --alone runs every block in an engine process of its own and prints the
// time of each (the engine's start included), for the large values.
//
// Prints one line per failure (with the block line at fault where an engine
// refused a block) and ends with "N passed, N failed"; exits 1 on any failure.
// --list writes the block failures one a line, "ENGINE BLOCK KIND LINE", and
// each log with a byte above 0x7F as "LOGFILE - ascii LINE", for the
// self-check of run.sh.

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { readLogBlocks } = require('./lib/log_blocks');
const { expectedEvent, rebuiltEvent, firstDifference } = require('./lib/canonical');
const { ENGINES, EngineRunner } = require('./lib/engines');
const { idVariable } = require('./lib/names');

const LOG_FILES = { javascript: 'TracewellJS.log', vbscript: 'TracewellVB.log' };
// Failing blocks per engine whose line is looked for; each costs engine runs.
const LOCATE_LIMIT = 8;
// Failure lines printed per engine before the rest are only counted.
const PRINT_LIMIT = 40;

function parseArguments(argv) {
  const options = { engines: Object.keys(ENGINES), sessions: [] };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--work') options.work = argv[++i];
    else if (arg === '--replay') options.replay = argv[++i];
    else if (arg === '--engines') options.engines = argv[++i].split(',').filter(Boolean);
    else if (arg === '--list') options.list = argv[++i];
    else if (arg === '--alone') options.alone = true;
    else if (arg.startsWith('--')) throw new Error(`unknown option ${arg}`);
    else {
      const at = arg.lastIndexOf('=');
      options.sessions.push(at > 0 ? { file: arg.slice(0, at), logs: arg.slice(at + 1) } : { file: arg });
    }
  }
  if (!options.work) throw new Error('--work DIR is required');
  for (const engine of options.engines) if (!ENGINES[engine]) throw new Error(`unknown engine ${engine}`);
  return options;
}

function nestingLimit() {
  const header = fs.readFileSync(path.join(__dirname, '..', '..', 'forms', 'bounds.h'), 'utf8');
  const m = /maxNestingLevel\s*=\s*(\d+)/.exec(header);
  if (!m) throw new Error('maxNestingLevel not found in forms/bounds.h');
  return Number(m[1]);
}

function shorten(value, length = 300) {
  const text = value === undefined ? '(nothing)' : JSON.stringify(value);
  return text.length > length ? `${text.slice(0, length)}...` : text;
}

// An id as a report names it, control characters escaped so that every
// failure stays on its line.
function idText(id) {
  if (!id) return '?';
  if (id.char !== undefined) return `'${JSON.stringify(id.char).slice(1, -1)}'`;
  if (id.string !== undefined) return JSON.stringify(id.string);
  return JSON.stringify(id);
}

// Sessions of the repository by their path in it, others by their own.
function sessionName(file) {
  const root = path.join(__dirname, '..', '..');
  const relative = path.relative(root, path.resolve(file));
  return relative.startsWith('..') ? path.resolve(file) : relative;
}

// The block line that puts the top-level key a difference lies under, as a
// pointer for the reader; null when the path does not name such a key.
function putLineOf(block, expected, difference, language) {
  const m = /^\.descriptor\[(\d+)\]/.exec(difference.path);
  const entry = m && expected.descriptor && expected.descriptor[Number(m[1])];
  const id = entry && entry.key;
  const text = id && (id.char !== undefined ? id.char : id.string);
  if (text === undefined || text === null) return null;
  const variable = idVariable(text);
  const putLine = language === 'vbscript' ? /^ {4}Call desc\d+\.\w+\( / : /^ {4}desc\d+\.\w+\( /;
  // The key's name in its event may carry a suffix that sets it apart from
  // a clashing id ("_2", "_3", ...).
  const key = new RegExp(`\\( ${variable}(?:_\\d+)*, `);
  const index = block.lines.findIndex((line) => putLine.test(line) && key.test(line));
  return index < 0 ? null : index + 1;
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  const limit = nestingLimit();
  fs.mkdirSync(options.work, { recursive: true });
  let passed = 0;
  let failed = 0;
  const listed = [];
  const printed = {};
  const fail = (scope, message) => {
    failed++;
    printed[scope] = (printed[scope] || 0) + 1;
    if (printed[scope] <= PRINT_LIMIT) console.log(`FAIL ${message}`);
    else if (printed[scope] === PRINT_LIMIT + 1) console.log(`FAIL [${scope}] ... further failures only counted`);
  };

  // Blocks of every session, per language, in one list for one engine run.
  const blocks = { javascript: [], vbscript: [] };
  let nextId = 1;
  options.sessions.forEach((session, n) => {
    const name = sessionName(session.file);
    let events;
    try {
      events = JSON.parse(fs.readFileSync(session.file, 'utf8')).events;
      if (!Array.isArray(events)) throw new Error('no "events" array');
    } catch (error) {
      fail('sessions', `[session] ${name}: cannot read the session: ${error.message}`);
      return;
    }
    let logs = session.logs;
    if (options.replay) {
      logs = path.join(options.work, `session${n + 1}`);
      fs.rmSync(logs, { recursive: true, force: true });
      fs.mkdirSync(logs, { recursive: true });
      const run = spawnSync(options.replay, ['--desktop', logs, session.file], { timeout: 300000 });
      // Status 3 says a log gained fewer blocks than events were delivered:
      // so it does when the plug-in drops events, which the count of blocks
      // below checks against the events that must write one.
      if (run.status !== 0 && run.status !== 3) {
        const why = run.error ? run.error.message : `exit status ${run.status}: ${String(run.stderr).trim()}`;
        fail('sessions', `[replay] ${name}: ${why}`);
        return;
      }
    }
    for (const language of Object.keys(LOG_FILES)) {
      const kept = [];
      events.forEach((event, index) => {
        const expected = expectedEvent(event, language, limit);
        if (expected) kept.push({ index, expected });
      });
      const log = readLogBlocks(path.join(logs, LOG_FILES[language]), language);
      const problems = [...log.problems];
      if (log.missing && kept.length) problems.push('the log was not written');
      if (log.blocks.length !== kept.length) {
        problems.push(`${log.blocks.length} blocks for ${kept.length} events that write one`);
      }
      if (log.highLine) listed.push(`${LOG_FILES[language]} - ascii ${log.highLine}`);
      if (problems.length) fail('logs', `[${LOG_FILES[language]}] ${name}: ${problems.join('; ')}`);
      else passed++;
      log.blocks.slice(0, kept.length).forEach((block, i) => {
        blocks[language].push({
          id: nextId++, bytes: block.bytes, lines: block.lines, session: name, number: i + 1, ...kept[i],
        });
      });
    }
  });

  for (const engine of options.engines) {
    const { language } = ENGINES[engine];
    const list = blocks[language];
    if (!list.length) continue;
    const runner = new EngineRunner(engine, {
      workDir: options.work,
      wineEnv: { ...process.env, WINEDEBUG: '-all' },
      ...(options.alone ? { batch: 1 } : {}),
    });
    const started = Date.now();
    if (!runner.preflight()) {
      fail(engine, `[${engine}] the mock does not run in this engine (see ${runner.dir}/mock.out); ` +
        `none of its ${list.length} blocks was checked`);
      continue;
    }
    const results = runner.run(list);
    let located = 0;
    for (const block of list) {
      const result = results.get(block.id);
      const where = `[${engine}] ${block.session} block ${block.number} (session event ${block.index + 1}, ` +
        `${idText(block.expected.event)})`;
      let problem = null;
      let kind = null;
      let line = null;
      let lineRole = 'line';
      if (result.status !== 'end') {
        kind = result.status;
        const what = result.status === 'compile' ? 'does not compile' :
          result.status === 'error' ? `raises: ${result.error}` : `${result.status}: ${result.error}`;
        problem = what;
        if (located < LOCATE_LIMIT) {
          located++;
          line = runner.locate(block, result);
        }
      } else if (result.events.length !== 1) {
        kind = 'calls';
        problem = `${result.events.length} executeAction calls`;
      } else {
        let rebuilt;
        try {
          rebuilt = rebuiltEvent(JSON.parse(result.events[0]), language, block.expected);
        } catch (error) {
          kind = 'unreadable';
          problem = `cannot read what the mock printed: ${error.message}`;
        }
        if (rebuilt) {
          const difference = firstDifference(block.expected, rebuilt);
          if (difference) {
            kind = 'differs';
            problem = `rebuilt event differs at ${difference.path}: expected ${shorten(difference.expected)}, ` +
              `rebuilt ${shorten(difference.actual)}`;
            line = putLineOf(block, block.expected, difference, language);
            lineRole = 'put line';
          }
        }
      }
      if (options.alone && result.seconds !== undefined) {
        console.log(`time [${engine}] ${block.session} block ${block.number} (${idText(block.expected.event)}): ` +
          `${result.seconds.toFixed(1)} s`);
      }
      if (!problem) {
        passed++;
        continue;
      }
      const lineText = line ? `\n    ${lineRole} ${line}: ${block.lines[line - 1]}` : '';
      fail(engine, `${where}: ${problem}${lineText}`);
      listed.push(`${engine} ${block.number} ${kind} ${line || '-'}`);
    }
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const restarted = runner.restarts ? ` (${runner.restarts} started again after Wine failed to start them)` : '';
    console.log(`${engine}: ${list.length} blocks in ${runner.runs} engine runs${restarted}, ${seconds} s`);
  }

  if (options.list) fs.writeFileSync(options.list, listed.map((l) => `${l}\n`).join(''));
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

try {
  main();
} catch (error) {
  console.error(error.stack || String(error));
  console.log('0 passed, 1 failed');
  process.exitCode = 1;
}
