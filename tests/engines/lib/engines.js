'use strict';
// Runs log blocks in a script engine against the host mocks.
//
// Many blocks share one engine process: each block becomes the body of its
// own function (JavaScript) or Sub (VBScript), which gives it its own
// declaration scope, and a driver calls them one by one and catches what each
// raises. A VBScript block too long for a Sub (Wine refuses one of about 9,900
// statements) runs alone at top level instead. A compile error refuses the
// whole file in every engine here, so a file that never reports ready is split
// in halves until the blocks that do not compile stand alone. A block that fails is then run once more to name
// the line: with a trace call before each statement for a runtime error, and
// as ever longer prefixes of its statements for a compile error.

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const MOCK_DIR = path.join(__dirname, '..', 'mock');
const CRLF = '\r\n';

// The "-ja" engines are Wine's under a double-byte code page: there a byte
// from 0x80 may pair with the quote or backslash after it, so a log that is
// not ASCII could let a text out of its literal.
const ENGINES = {
  node: { language: 'javascript', extension: '.js', wine: false },
  jscript: { language: 'javascript', extension: '.js', wine: true },
  vbscript: { language: 'vbscript', extension: '.vbs', wine: true },
  'jscript-ja': { language: 'javascript', extension: '.js', wine: true, locale: 'ja_JP.UTF-8' },
  'vbscript-ja': { language: 'vbscript', extension: '.vbs', wine: true, locale: 'ja_JP.UTF-8' },
};

// VBScript blocks of more lines than this run alone at top level.
const TOP_LEVEL_LINES = 4000;

// The VBScript blocks create the automation objects by name; the test
// script creates the mock classes instead. Only these exact texts are
// replaced: inside a string literal their quotes would be doubled, so no text
// value can match them.
const VB_OBJECTS = [
  ['CreateObject("Lumavex.Application")', 'New MockApp'],
  ['CreateObject( "Lumavex.ActionDescriptor" )', 'New MockActionDescriptor'],
  ['CreateObject( "Lumavex.ActionList" )', 'New MockActionList'],
  ['CreateObject( "Lumavex.ActionReference" )', 'New MockActionReference'],
];

// --- block lines and statements ---------------------------------------------------

function physicalLines(bytes) {
  const text = bytes.toString('latin1');
  const lines = text.split(CRLF);
  if (lines[lines.length - 1] === '') lines.pop();
  return lines.map((line) => Buffer.from(line, 'latin1'));
}

// Indexes of the physical lines that begin a statement. Every VBScript line
// is one. In JavaScript the raw data values break over several physical lines
// (after every 32nd value): a line continues the statement before it unless
// that one ended in ";", was a comment or was empty.
function statementStarts(lines, language) {
  const starts = [];
  lines.forEach((line, i) => {
    if (language === 'vbscript' || i === 0) return starts.push(i);
    const before = lines[i - 1].toString('latin1').trim();
    if (before === '' || before.endsWith(';') || before.startsWith('//')) starts.push(i);
  });
  return starts;
}

function vbBody(bytes) {
  let text = bytes.toString('latin1');
  for (const [from, to] of VB_OBJECTS) text = text.split(from).join(to);
  return Buffer.from(text, 'latin1');
}

// A block as the body of its wrapper. `statements` keeps only that many
// statements (a compile probe); `trace` puts a call naming the block line
// (1 = the header) before each statement; `caught` puts a twCatch call after
// each statement (a VBScript block at top level).
function blockBody(block, language, { statements, trace, caught } = {}) {
  if (statements === undefined && !trace && !caught) return language === 'vbscript' ? vbBody(block.bytes) : block.bytes;
  const lines = physicalLines(block.bytes);
  const starts = statementStarts(lines, language);
  const end = statements === undefined || statements >= starts.length ? lines.length : starts[statements];
  const startSet = new Set(starts);
  const parts = [];
  for (let i = 0; i < end; i++) {
    if (trace && startSet.has(i)) {
      parts.push(Buffer.from(language === 'vbscript' ? `twLine ${i + 1}${CRLF}` : `twLine(${i + 1});${CRLF}`));
    }
    parts.push(lines[i], Buffer.from(CRLF));
    if (caught) parts.push(Buffer.from(`twCatch Err.Number, Err.Description${CRLF}`));
  }
  const body = Buffer.concat(parts);
  return language === 'vbscript' ? vbBody(body) : body;
}

function topLevel(block, language) {
  return language === 'vbscript' && block.lines.length > TOP_LEVEL_LINES;
}

// --- test scripts -----------------------------------------------------------------

// The VBScript mock with its stand-ins for what the engine lacks: the text
// between "' >>> stand-in NAME" and "' <<< stand-in NAME" goes where the
// engine has NAME of its own.
function vbMock(has = {}) {
  let text = fs.readFileSync(path.join(MOCK_DIR, 'host_mock.vbs'), 'latin1');
  text = text.replace(/^' >>> stand-in (\w+)\r?\n[\s\S]*?^' <<< stand-in \1\r?\n/gm,
    (section, name) => (has[name] ? '' : section));
  return Buffer.from(text, 'latin1');
}

// `blocks` run one after another; a VBScript block with options.topLevel
// runs alone, outside any Sub. `has` names what the engine has of its own.
function assemble(engine, blocks, options = {}, has = {}) {
  const { language } = ENGINES[engine];
  const parts = [];
  const text = (t) => parts.push(Buffer.from(t, 'latin1'));
  if (language === 'javascript') {
    parts.push(fs.readFileSync(path.join(MOCK_DIR, 'host_mock.js')));
    text(`${CRLF}twPrint("TW READY");${CRLF}twFlush();${CRLF}`);
    for (const block of blocks) {
      text(`function twBlock${block.id}() {${CRLF}`);
      parts.push(blockBody(block, language, options));
      text(`}${CRLF}`);
    }
    for (const block of blocks) text(`twRun(${block.id}, twBlock${block.id});${CRLF}`);
    text(`twPrint("TW DONE");${CRLF}twFlush();${CRLF}`);
  } else if (options.topLevel) {
    const [block] = blocks;
    parts.push(vbMock(has));
    text(`${CRLF}twPrint "TW READY"${CRLF}twFlush${CRLF}twStart ${block.id}${CRLF}On Error Resume Next${CRLF}`);
    parts.push(blockBody(block, language, { ...options, caught: true }));
    text(`On Error GoTo 0${CRLF}twStop twErrNumber, twErrText${CRLF}twPrint "TW DONE"${CRLF}twFlush${CRLF}`);
  } else {
    parts.push(vbMock(has));
    text(`${CRLF}twPrint "TW READY"${CRLF}twFlush${CRLF}`);
    for (const block of blocks) {
      text(`Sub twBlock${block.id}()${CRLF}`);
      parts.push(blockBody(block, language, options));
      text(`End Sub${CRLF}`);
    }
    text(`On Error Resume Next${CRLF}`);
    for (const block of blocks) {
      text(`twStart ${block.id}${CRLF}Call twBlock${block.id}${CRLF}`);
      text(`twStop Err.Number, Err.Description${CRLF}Err.Clear${CRLF}`);
    }
    text(`twPrint "TW DONE"${CRLF}twFlush${CRLF}`);
  }
  return Buffer.concat(parts);
}

// Whether a VBScript engine has Join of its own: Wine 8's has not.
const VB_PROBE = `On Error Resume Next${CRLF}WScript.Echo "TW JOIN " & Join(Array("a", "b"), "-")${CRLF}`;

// --- running ----------------------------------------------------------------------

class EngineRunner {
  constructor(engine, { workDir, wineEnv, maxRuns = 200, timeoutSeconds = 300, batch = 250 }) {
    this.engine = engine;
    this.language = ENGINES[engine].language;
    this.dir = path.join(workDir, engine);
    fs.mkdirSync(this.dir, { recursive: true });
    this.wineEnv = wineEnv;
    this.maxRuns = maxRuns;
    this.timeout = timeoutSeconds * 1000;
    this.runs = 0;
    this.has = {};
    // Blocks per engine process: enough to spread one start over many blocks,
    // few enough that a compile error or a crash is bisected in small files.
    this.batch = batch;
  }

  // Runs one test script and parses what the driver printed.
  runScript(script, name) {
    this.runs++;
    const file = `${name}${ENGINES[this.engine].extension}`;
    fs.writeFileSync(path.join(this.dir, file), script);
    // Wine's script host takes a path that starts with "/" for a switch: the
    // file is given relative to the working directory.
    const { wine, locale } = ENGINES[this.engine];
    // Wine takes its code page from the locale of the environment.
    const wineEnv = locale ? { ...this.wineEnv, LANG: locale, LC_ALL: locale } : this.wineEnv;
    const [command, args, env] = wine
      ? ['wine', ['cscript.exe', '//nologo', file], wineEnv]
      : [process.execPath, [file], process.env];
    // Output goes to files, not pipes: the Wine services that a start brings
    // up inherit the handles and keep a pipe open for seconds after the
    // script has ended, and spawnSync would wait for them.
    const outFile = path.join(this.dir, `${name}.out`);
    const errFile = path.join(this.dir, `${name}.err`);
    let run;
    let stdout;
    const started = Date.now();
    // Wine now and then fails to start the script host at all on a loaded
    // machine (see wineDidNotStart): nothing of the script ran, so it is
    // started again, twice at most. Any other outcome, a compile error
    // included, stands.
    for (let attempt = 0; ; attempt++) {
      const out = fs.openSync(outFile, 'w');
      const err = fs.openSync(errFile, 'w');
      try {
        run = spawnSync(command, args, { cwd: this.dir, env, timeout: this.timeout, stdio: ['ignore', out, err] });
      } finally {
        fs.closeSync(out);
        fs.closeSync(err);
      }
      stdout = fs.readFileSync(outFile).toString('latin1');
      const notStarted = wine && wineDidNotStart(stdout, fs.readFileSync(errFile).toString('latin1'));
      if (!notStarted || attempt === 2) break;
      this.restarts = (this.restarts || 0) + 1;
    }
    const result = {
      ready: false, done: false, blocks: new Map(), timedOut: run.error && run.error.code === 'ETIMEDOUT',
      seconds: (Date.now() - started) / 1000,
    };
    let current = null;
    for (const line of stdout.split(/\r?\n/)) {
      const m = /^TW (READY|DONE|JOIN|BEGIN|EVENT|END|ERROR|LINE)(?: (\S+))?(?: (.*))?$/.exec(line);
      if (!m) continue;
      const [, what, first, rest] = m;
      if (what === 'READY') result.ready = true;
      else if (what === 'DONE') result.done = true;
      else if (what === 'JOIN') result.join = first;
      else if (what === 'BEGIN') {
        current = { status: 'begun', events: [], lines: [] };
        result.blocks.set(Number(first), current);
      } else if (current) {
        if (what === 'EVENT') current.events.push(rest);
        else if (what === 'END') current.status = 'end';
        else if (what === 'ERROR') {
          current.status = 'error';
          current.error = String.fromCharCode(...JSON.parse(rest));
        } else if (what === 'LINE') current.lines.push(Number(rest));
      }
    }
    return result;
  }

  // Whether the mock runs at all here, with no block: when it does not, no
  // block result would mean anything. Finds out first what a VBScript engine
  // has of its own.
  preflight() {
    if (this.language === 'vbscript') {
      this.has.Join = this.runScript(Buffer.from(VB_PROBE, 'latin1'), 'probe').join === 'a-b';
    }
    const out = this.runScript(this.script([]), 'mock');
    return out.ready && out.done;
  }

  script(blocks, options = {}) {
    const alone = blocks.length === 1 && topLevel(blocks[0], this.language);
    return assemble(this.engine, blocks, { ...options, topLevel: alone }, this.has);
  }

  // Results for every block: { status: 'end' | 'error' | 'compile' | 'aborted'
  // | 'not run', events, error }.
  run(blocks) {
    const results = new Map();
    const queue = [];
    const alone = blocks.filter((block) => topLevel(block, this.language));
    const rest = blocks.filter((block) => !topLevel(block, this.language));
    for (let i = 0; i < rest.length; i += this.batch) queue.push(rest.slice(i, i + this.batch));
    for (const block of alone) queue.push([block]);
    let part = 0;
    while (queue.length) {
      const set = queue.shift();
      if (this.runs >= this.maxRuns) {
        for (const block of set) results.set(block.id, { status: 'not run', events: [], error: 'run budget spent' });
        continue;
      }
      const out = this.runScript(this.script(set), `part${part++}`);
      if (!out.ready) {
        if (set.length === 1) {
          results.set(set[0].id, { status: 'compile', events: [], error: out.timedOut ? 'timed out' : 'does not compile' });
        } else {
          const half = Math.ceil(set.length / 2);
          queue.unshift(set.slice(0, half), set.slice(half));
        }
        continue;
      }
      for (let i = 0; i < set.length; i++) {
        const got = out.blocks.get(set[i].id);
        if (got && (got.status === 'end' || got.status === 'error')) {
          // A block that ran alone: the whole engine process was its own.
          if (set.length === 1) got.seconds = out.seconds;
          results.set(set[i].id, got);
          continue;
        }
        // The engine died or hung inside this block: name it and go on with
        // the blocks behind it in a new process.
        results.set(set[i].id, { status: 'aborted', events: [], error: out.timedOut ? 'the engine timed out' : 'the engine stopped' });
        if (i + 1 < set.length) queue.unshift(set.slice(i + 1));
        break;
      }
    }
    return results;
  }

  // The 1-based block line at which a failing block fails, or null.
  locate(block, result) {
    if (this.runs >= this.maxRuns) return null;
    if (result.status === 'error' || result.status === 'aborted') {
      const out = this.runScript(this.script([block], { trace: true }), `trace${block.id}`);
      const got = out.blocks.get(block.id);
      return got && got.lines.length ? got.lines[got.lines.length - 1] : null;
    }
    if (result.status !== 'compile') return null;
    // The shortest prefix of statements that no longer compiles ends with the
    // statement at fault.
    const starts = statementStarts(physicalLines(block.bytes), this.language);
    let good = 0;
    let bad = starts.length;
    while (bad - good > 1 && this.runs < this.maxRuns) {
      const middle = Math.floor((good + bad) / 2);
      const out = this.runScript(this.script([block], { statements: middle }), `probe${block.id}_${middle}`);
      if (out.ready) good = middle;
      else bad = middle;
    }
    return bad - good === 1 ? starts[bad - 1] + 1 : null;
  }
}

// Whether Wine failed to start the script host at all, so that nothing of
// the script ran: no line of the mocks' output, and either Wine's own
// message ("Application could not be started ... ShellExecuteEx failed") or,
// now and then on a loaded machine, no output of any kind. A script that
// fails to compile or stops early always prints something (the engine's
// error, or the mocks' first line), so it never counts as this.
function wineDidNotStart(stdout, stderr) {
  if (/^TW /m.test(stdout)) return false;
  const all = stdout + stderr;
  return all.trim() === '' || /ShellExecuteEx failed|could not be started/.test(all);
}

module.exports = { ENGINES, EngineRunner, wineDidNotStart };
