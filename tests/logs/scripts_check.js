#!/usr/bin/env node
'use strict';
// The combined scripts of tracewell-logs against the host mocks of
// tests/engines (read from there, never changed) and the pywin32 mock beside
// this file.
//
//   node scripts_check.js --tool TRACEWELL_LOGS --work DIR [--engines LIST] LOG_FOLDER...
//
// For each folder's logs, every block runs by itself first: the JavaScript
// blocks in Node.js and in Wine's JScript, the VBScript blocks in Wine's
// VBScript. Then, for each selection below, `tracewell-logs script` writes one
// script per language, and the events that script runs must be, in order,
// those of the selected blocks run one by one: the JavaScript and Python
// scripts against the JavaScript blocks, the VBScript one against the
// VBScript blocks. Which blocks a selection keeps is worked out here from
// what the blocks ran, not taken from the tool. For the first folder, the
// scripts of its JavaScript log under file names made to break out of the
// script's first comment run the same events, and nothing else; with a
// names table of hostile names for every id (--names), each script runs the
// same events as without it, and nothing else; and the scripts of values files (--values) run the recorded events of their steps
// once per row, changed in exactly the values each row gives.
//
// Prints "ok - ..." or "FAIL - ..." per check and ends with "N passed, N failed".

const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');
const { wineDidNotStart } = require('../engines/lib/engines.js');

const MOCKS = path.join(__dirname, '..', 'engines', 'mock');
const PYMOCK = path.join(__dirname, 'pymock');
const CRLF = '\r\n';

const args = process.argv.slice(2);
let tool = null;
let work = null;
let engines = ['node', 'jscript', 'vbscript', 'python'];
const folders = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === '--tool') tool = args[++i];
  else if (args[i] === '--work') work = args[++i];
  else if (args[i] === '--engines') engines = args[++i].split(',');
  else folders.push(args[i]);
}
if (!tool || !work || folders.length === 0) {
  console.error('usage: scripts_check.js --tool TRACEWELL_LOGS --work DIR [--engines LIST] LOG_FOLDER...');
  process.exit(2);
}
fs.mkdirSync(work, { recursive: true });

let passed = 0;
let failed = 0;
const ok = (what) => { passed++; console.log(`ok - ${what}`); };
const notOk = (what, detail) => {
  failed++;
  console.log(`FAIL - ${what}`);
  if (detail) console.log(detail.split('\n').map((l) => `    ${l}`).join('\n'));
};

// --- the mocks ------------------------------------------------------------------

const jsMock = fs.readFileSync(path.join(MOCKS, 'host_mock.js'), 'latin1');
// The VBScript mock with every stand-in (Wine's VBScript lacks ChrW and Join).
const vbMock = fs.readFileSync(path.join(MOCKS, 'host_mock.vbs'), 'latin1');
// A combined script runs many events in one go: the mocks' rule of one
// executeAction per block is lifted for it, in this copy only.
// A step may be called with another dialog mode: the copy records a mode
// other than NO in the event ("dialogMode": its number) instead of failing.
const jsModeFail = /^\s*if \(dialogMode !== DialogModes\.NO\) twFail\([^\n]*\n/m;
const jsModePrint = 'twPrint("TW EVENT " + twBlock + " " + json + "}");';
const vbModeFail = /^\s*If dialogMode <> 3 Then twFail [^\n]*\n/m;
const vbModePrint = 'twPrint "TW EVENT " & twBlock & " " & json & "}"';
const jsMockMany = jsMock.replace(/^\s*if \(twEvents > 0\) twFail\([^\n]*\n/m, '')
  .replace(jsModeFail, '    if (dialogMode !== 1 && dialogMode !== 2 && dialogMode !== 3) twFail("executeAction with dialog mode " + dialogMode);\n')
  .replace(jsModePrint, 'if (dialogMode !== DialogModes.NO) json += \',"dialogMode":\' + dialogMode; ' + jsModePrint);
const vbMockMany = vbMock.replace(/^\s*If twEvents > 0 Then twFail [^\n]*\n/m, '')
  .replace(vbModeFail, '        If dialogMode <> 1 And dialogMode <> 2 And dialogMode <> 3 Then twFail "ExecuteAction with dialog mode " & dialogMode\n')
  .replace(vbModePrint, 'If dialogMode <> 3 Then json = json & ",""dialogMode"":" & dialogMode\n        ' + vbModePrint);
if (jsMockMany === jsMock || vbMockMany === vbMock || jsModeFail.test(jsMockMany) || vbModeFail.test(vbMockMany) ||
    !/"dialogMode":\' \+ dialogMode/.test(jsMockMany) || !/""dialogMode"":" & dialogMode/.test(vbMockMany)) {
  console.log('FAIL - the mocks of tests/engines no longer hold the one-call and dialog mode rules this check lifts');
  console.log('0 passed, 1 failed');
  process.exit(1);
}

const VB_OBJECTS = [
  ['CreateObject("Lumavex.Application")', 'New MockApp'],
  ['CreateObject( "Lumavex.ActionDescriptor" )', 'New MockActionDescriptor'],
  ['CreateObject( "Lumavex.ActionList" )', 'New MockActionList'],
  ['CreateObject( "Lumavex.ActionReference" )', 'New MockActionReference'],
];
const vbObjects = (text) => VB_OBJECTS.reduce((t, [from, to]) => t.split(from).join(to), text);

// --- running --------------------------------------------------------------------

const wineEnv = { ...process.env, WINEPREFIX: path.join(work, 'wine'), HOME: path.join(work, 'home'),
  WINEDEBUG: '-all', WINEDLLOVERRIDES: 'mscoree,mshtml=' };
fs.mkdirSync(wineEnv.HOME, { recursive: true });
let runs = 0;

// Runs a script file and returns { events: Map(block -> [json]), errors: Map(block -> text), output }.
function run(engine, text) {
  const extension = { node: '.js', jscript: '.js', vbscript: '.vbs', python: '.py' }[engine];
  const name = `run${runs++}${extension}`;
  fs.writeFileSync(path.join(work, name), text, 'latin1');
  const out = path.join(work, `${name}.out`);
  let command, argv, env = process.env;
  if (engine === 'node') [command, argv] = [process.execPath, [name]];
  else if (engine === 'python') [command, argv, env] = ['python3', [name], { ...process.env, PYTHONPATH: PYMOCK }];
  else [command, argv, env] = ['wine', ['cscript.exe', '//nologo', name], wineEnv];
  let output;
  // A script Wine did not start at all is started again, twice at most.
  for (let attempt = 0; ; attempt++) {
    // Output to a file: Wine's services keep a pipe open long after the script ends.
    const fd = fs.openSync(out, 'w');
    spawnSync(command, argv, { cwd: work, env, stdio: ['ignore', fd, fd], timeout: 300000 });
    fs.closeSync(fd);
    output = fs.readFileSync(out, 'latin1');
    if (command !== 'wine' || !wineDidNotStart(output, '') || attempt === 2) break;
  }
  const events = new Map();
  const errors = new Map();
  const ended = new Set();
  for (const line of output.split(/\r?\n/)) {
    const m = /^TW (EVENT|ERROR|END) (\d+)(?: (.*))?$/.exec(line);
    if (!m) continue;
    const block = Number(m[2]);
    if (m[1] === 'EVENT') {
      if (!events.has(block)) events.set(block, []);
      events.get(block).push(m[3]);
    } else if (m[1] === 'ERROR') {
      errors.set(block, String.fromCharCode(...JSON.parse(m[3])));
    } else {
      ended.add(block);
    }
  }
  return { events, errors, ended, output, file: name };
}

function splitBlocks(file) {
  const text = fs.readFileSync(file, 'latin1');
  const header = /^(\/\/|REM) =======================================================\r\n/gm;
  const starts = [];
  let m;
  while ((m = header.exec(text))) starts.push(m.index);
  return starts.map((s, i) => text.slice(s, i + 1 < starts.length ? starts[i + 1] : text.length));
}

// Every block by itself, each in its own function or Sub: its events.
function runBlocks(engine, blocks) {
  let text;
  if (engine === 'vbscript') {
    text = `${vbMock}${CRLF}`;
    blocks.forEach((b, i) => { text += `Sub twBlock${i + 1}()${CRLF}${vbObjects(b)}End Sub${CRLF}`; });
    text += `On Error Resume Next${CRLF}`;
    blocks.forEach((b, i) => {
      text += `twStart ${i + 1}${CRLF}Call twBlock${i + 1}${CRLF}twStop Err.Number, Err.Description${CRLF}Err.Clear${CRLF}`;
    });
  } else {
    text = `${jsMock}${CRLF}`;
    blocks.forEach((b, i) => { text += `function twBlock${i + 1}() {${CRLF}${b}}${CRLF}`; });
    blocks.forEach((b, i) => { text += `twRun(${i + 1}, twBlock${i + 1});${CRLF}`; });
  }
  const result = run(engine, text);
  const events = [];
  const problems = [];
  blocks.forEach((b, i) => {
    const got = result.events.get(i + 1) || [];
    if (!result.ended.has(i + 1) || got.length !== 1) problems.push(`block ${i + 1}: ${result.errors.get(i + 1) || 'did not run'}`);
    events.push(got[0]);
  });
  return { events, problems, file: result.file };
}

// The combined script's events, in order.
function runScript(engine, script) {
  let text;
  if (engine === 'vbscript') {
    text = `${vbMockMany}${CRLF}twStart 0${CRLF}On Error Resume Next${CRLF}${vbObjects(script)}${CRLF}` +
           `twStop Err.Number, Err.Description${CRLF}`;
  } else if (engine === 'python') {
    text = script;
  } else {
    text = `${jsMockMany}${CRLF}twRun(0, function () {${CRLF}${script}${CRLF}});${CRLF}`;
  }
  const result = run(engine, text);
  const error = result.errors.get(0) || (engine !== 'python' && !result.ended.has(0) ? 'did not finish' : null) ||
                (engine === 'python' && /Traceback/.test(result.output) ? result.output.slice(-2000) : null);
  return { events: result.events.get(0) || [], error, file: result.file, output: result.output };
}

// --- what a selection keeps ---------------------------------------------------------

function idText(id) {
  if (id.char) return String.fromCharCode(...id.char.filter((c, i, all) => all.slice(0, i + 1).every((x) => x !== 0)));
  return String.fromCharCode(...id.string.u);
}

// An entry or item without the values of its leaves (numbers, booleans,
// texts, paths, data, enumeration values): what --collapse compares, down
// to every depth.
function shape(item) {
  const { value, ...rest } = item;
  switch (item.type) {
    case 'Objc':
    case 'GlbO':
    case 'VlLs':
      return { ...rest, value: value.map(shape) };
    case 'obj ':
    case 'type':
    case 'GlbC':
      return item;
    default:
      return rest;
  }
}

// The shape of each top-level entry.
function target(event) {
  const e = JSON.parse(event);
  return {
    id: JSON.stringify(e.event),
    keys: e.descriptor === undefined ? null : e.descriptor.map((entry) => JSON.stringify(shape(entry))),
    text: idText(e.event),
  };
}

function sameTarget(a, b) {
  if (a.id !== b.id || (a.keys === null) !== (b.keys === null)) return false;
  return a.keys === null || (a.keys.length === b.keys.length && a.keys.every((k, i) => k === b.keys[i]));
}

function keep(targets, { events, skip, collapse, last }) {
  let kept = targets.map((t, i) => i + 1);
  if (events) kept = kept.filter((i) => events.some(([from, to]) => i >= from && i <= to));
  if (skip) kept = kept.filter((i) => !skip.some((s) => s.replace(/ +$/, '') === targets[i - 1].text.replace(/ +$/, '')));
  if (collapse) kept = kept.filter((i, k) => k + 1 >= kept.length || !sameTarget(targets[i - 1], targets[kept[k + 1] - 1]));
  if (last) kept = kept.slice(-last);
  return kept;
}

// --- the checks -----------------------------------------------------------------------

// An event as the mocks record it when its step ran with dialog mode `mode`
// (none or 3: as the block ran it).
function withMode(event, mode) {
  return mode === undefined || mode === 3 || event === undefined ? event : `${event.slice(0, -1)},"dialogMode":${mode}}`;
}

// Other values passed in the main part: the events differ from the blocks'
// in those values and nowhere else. Blocks 5 (a blur of radius 2.5) and 18
// (a save to a path, compressed with LZW) of the sample session, their
// values changed in the main part of a --params script, against the blocks
// with the same values changed in their text; block 18 is called to show
// all dialogs.
const CHANGES = [
  { block: 5, main: ['2.500000', '7.250000'], text: ['2.500000', '7.250000'] },
  { block: 18, main: ['Harbour final', 'Harbour copy'], text: ['Harbour final', 'Harbour copy'] },
  { block: 18, main: { js: ['idLzwC', 'charIDToTypeID( "ZIPC" )'], other: ['idLzwC', 'objApp.CharIDToTypeID( "ZIPC" )'] },
    text: ['"LzwC"', '"ZIPC"'] },
];

function changedChecks(folder, jsBlocks, vbBlocks) {
  const jsLog = path.join(folder, 'TracewellJS.log');
  const vbLog = path.join(folder, 'TracewellVB.log');
  const ids = (blocks) => blocks.map((b) => (/(?:charIDToTypeID|CharIDToTypeID)\( "(\w+) ?" \)/.exec(b) || [])[1]);
  if (ids(jsBlocks)[4] !== 'GsnB' || ids(jsBlocks)[17] !== 'SvDc') {
    notOk('the sample session has a blur in block 5 and a save in block 18', ids(jsBlocks).slice(0, 20).join(','));
    return false;
  }
  for (const engine of engines) {
    const lang = { node: 'js', jscript: 'js', vbscript: 'vb', python: 'py' }[engine];
    const made = tool_(['script', '--lang', lang, '--params', '--events', '5,18', lang === 'vb' ? vbLog : jsLog]);
    const at = made.stdout.search(/^(\/\/|REM|#) The events in order\.\r$/m);
    let main = made.stdout.slice(at);
    const blocks = (lang === 'vb' ? vbBlocks : jsBlocks).slice();
    for (const change of CHANGES) {
      const [from, to] = Array.isArray(change.main) ? change.main : change.main[lang === 'js' ? 'js' : 'other'];
      main = main.split(from).join(to);
      blocks[change.block - 1] = blocks[change.block - 1].split(change.text[0]).join(change.text[1]);
    }
    // The last argument of step 18's call: its dialog mode.
    main = main.replace(/(step18_SvDc\(.*, )(DialogModes\.NO|3)( \))/, (m, a, b, c) => a + (lang === 'js' ? 'DialogModes.ALL' : '1') + c);
    const got = runScript(engine, made.stdout.slice(0, at) + main);
    const alone = runBlocks(engine === 'python' ? 'node' : engine, [blocks[4], blocks[17]]);
    const want = [alone.events[0], withMode(alone.events[1], 1)];
    const label = `other values passed to steps 5 and 18 in ${engine}`;
    if (got.error || alone.problems.length || JSON.stringify(got.events) !== JSON.stringify(want)) {
      notOk(`${label}: the events have exactly those values`,
        `${got.file}: ${got.error || alone.problems.join(';')}\ngot  ${got.events.join('\n     ')}\nwant ${want.join('\n     ')}`);
    } else if (JSON.stringify(want) === JSON.stringify(runBlocks(engine === 'python' ? 'node' : engine, [(lang === 'vb' ? vbBlocks : jsBlocks)[4], (lang === 'vb' ? vbBlocks : jsBlocks)[17]]).events)) {
      notOk(`${label}: the changes change the events`);
    } else {
      ok(`${label}: the events have exactly those values`);
    }
  }
  return true;
}

// --values: the steps once per row, each row's values in place of the
// recorded ones. The events the scripts run are the recorded events of
// blocks 5 and 18 with exactly the leaves a row sets changed, row after row:
// the blur's radius (a double), the save's path (whose texts are made to
// break out of a literal in each language) and its compression (an id).
const mockFunctions = require('vm').runInNewContext(`${jsMock}\n;({ twDouble: twDouble, twCodes: twCodes })`, {});
const RECORDED = { Rds: 2.5, SvTo: 'C:\\Users\\Maren\\Documents\\Harbour final.tif', SvFm_Pack: 'LzwC' };
const BREAKOUTS = [
  'a"; throw "pwned"; //',
  'a\\" + (function () { throw "pwned"; })() + "',
  '" & CreateObject("WScript.Shell").Run("pwned") & "',
  'x"\r\nWScript.Echo "pwned"\r\n\'',
  'x\nprint("pwned") #\\',
  '"""); print("pwned"); ("',
  '</script><script>throw "pwned"</script>',
  'line\u2028separator\u2029paragraph',
  'nul\u0000after \\ trailing\\',
  '\u00e9\u4e2d\ud83d\ude00 ""',
];
// Each row: { Rds, SvTo, SvFm_Pack }, any left out keeping its recorded value.
const VALUES_FILES = [
  { what: 'a CSV file of new values', file: 'values.csv', text:
      'Rds,step18_SvDc.SvTo,step18.SvFm_Pack\r\n7.25,C:\\out\\one.tif,ZIPC\r\n"12.5",,\r\n1e-9,,\r\n-0.1234567,,\r\n,"C:\\out\\two ""b"".tif",None\r\n',
    rows: [{ Rds: 7.25, SvTo: 'C:\\out\\one.tif', SvFm_Pack: 'ZIPC' }, { Rds: 12.5 }, { Rds: 1e-9 }, { Rds: -0.1234567 },
      { SvTo: 'C:\\out\\two "b".tif', SvFm_Pack: 'None' }] },
  { what: 'a JSON file of texts made to break out of their literals', file: 'breakouts.json',
    text: JSON.stringify(BREAKOUTS.map((t, i) => (i === 0 ? { SvTo: t, Rds: 1 } : { SvTo: t }))),
    rows: BREAKOUTS.map((t, i) => (i === 0 ? { SvTo: t, Rds: 1 } : { SvTo: t })) },
  { what: 'a file that repeats the recorded values', file: 'recorded.csv',
    text: `step5.Rds,SvTo,SvFm_Pack\n2.5,"${RECORDED.SvTo}",LzwC\n2.500000,"${RECORDED.SvTo}",LzwC\n`,
    rows: [{}, {}] },
];

function leafChanged(event, leaf, row) {
  if (row[leaf] === undefined) return event;
  const from = { Rds: mockFunctions.twDouble, SvTo: mockFunctions.twCodes, SvFm_Pack: mockFunctions.twCodes }[leaf];
  const [was, now] = [from(RECORDED[leaf]), from(row[leaf])];
  return event.split(was).length === 2 ? event.split(was).join(now) : `${event} (the recorded ${leaf} is not in it once)`;
}

function valuesChecks(folder, alone) {
  for (const { what, file, text, rows } of VALUES_FILES) {
    const values = path.join(work, file);
    fs.writeFileSync(values, text, 'utf8');
    for (const engine of engines) {
      const lang = { node: 'js', jscript: 'js', vbscript: 'vb', python: 'py' }[engine];
      const label = `--values with ${what} in ${engine}`;
      const made = tool_(['script', '--lang', lang, '--values', values, '--events', '5,18',
        path.join(folder, lang === 'vb' ? 'TracewellVB.log' : 'TracewellJS.log')]);
      if (made.status !== 0) {
        notOk(`${label}: script exits with ${made.status}`, made.stderr);
        continue;
      }
      const got = runScript(engine, made.stdout);
      const [blur, save] = [alone[engine][4], alone[engine][17]];
      const want = rows.flatMap((row) => [leafChanged(blur, 'Rds', row),
        leafChanged(leafChanged(save, 'SvTo', row), 'SvFm_Pack', row)]);
      if (got.error || /pwned/.test(got.output) || JSON.stringify(got.events) !== JSON.stringify(want)) {
        const at = want.findIndex((w, i) => got.events[i] !== w);
        notOk(`${label}: each row's events differ from the blocks' in its values alone`,
          `${got.file}: ${got.error || ''} ${got.events.length} events, ${want.length} wanted; first difference at ${at + 1}:\n` +
          `got  ${String(got.events[at]).slice(0, 600)}\nwant ${String(want[at]).slice(0, 600)}\noutput: ${got.output.slice(0, 300)}`);
      } else {
        ok(`${label}: each row's events differ from the blocks' in its values alone`);
      }
    }
  }
}

function tool_(argv, outFile) {
  const r = spawnSync(tool, argv, { encoding: 'latin1', maxBuffer: 1 << 30 });
  if (outFile) fs.writeFileSync(outFile, r.stdout || '', 'latin1');
  return r;
}

// A log's file name names it in the script's first comment. Names made to end
// that comment, each with a line of code for the language after the break
// and a comment of its own to hide the rest of the line:
// the script must still run exactly the events of all its blocks, and the
// code in the name must not run.
const BREAKOUT_NAMES = [
  // "<!--" comments out the rest of a line in a JavaScript script (a name
  // cannot hold "//").
  { name: 'x\nthrow "pwned"; <!--', engines: ['node', 'jscript'] },
  { name: 'x\u2028throw "pwned"; <!--', engines: ['node'] },
  { name: 'x\u2029throw "pwned"; <!--', engines: ['node'] },
  { name: 'x\nWScript.Echo "pwned" \'', engines: ['vbscript'] },
  { name: 'x\rWScript.Echo "pwned" \'', engines: ['vbscript'] },
  { name: 'x\nprint("pwned") #', engines: ['python'] },
  { name: 'x\rprint("pwned") #', engines: ['python'] },
];

function breakoutChecks(folder, alone) {
  const names = path.join(work, 'names');
  fs.mkdirSync(names, { recursive: true });
  for (const { name, engines: aimed } of BREAKOUT_NAMES) {
    const log = path.join(names, name);
    fs.copyFileSync(path.join(folder, 'TracewellJS.log'), log);
    for (const engine of aimed.filter((e) => engines.includes(e))) {
      const lang = { node: 'js', jscript: 'js', vbscript: 'vb', python: 'py' }[engine];
      const shownName = JSON.stringify(name).replace(/[\u2028\u2029]/g, (c) => `\\u${c.charCodeAt(0).toString(16)}`);
      const label = `the ${lang} script of a log named ${shownName} in ${engine}`;
      const made = tool_(['script', '--lang', lang, log]);
      if (made.status !== 0) {
        notOk(`${label}: script exits with ${made.status}`, made.stderr);
        continue;
      }
      const got = runScript(engine, made.stdout);
      const want = alone[engine];
      if (got.error || /pwned/.test(got.output) || JSON.stringify(got.events) !== JSON.stringify(want)) {
        notOk(`${label} runs every block and nothing else`,
          `${got.file}: ${got.error || ''} ${got.events.length} events, ${want.length} wanted; output: ${got.output.slice(0, 400)}`);
      } else {
        ok(`${label} runs every block and nothing else`);
      }
    }
    fs.unlinkSync(log);
  }
}

// A names table for every id the events use (--names): names made to end a
// literal, a line or a comment, names that clash with one another ignoring
// case, with the ids' own texts and with the scripts' own names, and one
// that cleaning leaves nothing of, in turn. Renaming must never change what
// a script does.
const HOSTILE_NAMES = [
  'x" ); throw "namesInjected"; //', '*/ throw "namesInjected" /*', 'a\r\nWScript.Echo "namesInjected" \'', 'p\nprint("namesInjected") #',
  'F\u00fcllung \u2028 \u{1F600}', 'Layer', 'layer', 'LAYER', 'objApp', 'dialogMode', 'function', 'Sub', 'def',
  'id', 'step1', 'GsnB', 'Rds', ' -#@^', 'x\\" & "namesInjected',
];

// An item of the table in quotes, every character the table's escapes
// spell as one of them.
function tableItem(text) {
  return `"${[...text].map((c) => {
    if (c === '"' || c === '\\') return `\\${c}`;
    if (c === '\t') return '\\t';
    if (c === '\r') return '\\r';
    if (c === '\n') return '\\n';
    const code = c.codePointAt(0);
    return code < 0x20 || code === 0x7f ? `\\x${code.toString(16).padStart(2, '0')}` : c;
  }).join('')}"`;
}

function namesTable(events, file) {
  const ids = new Set();
  const walk = (o) => {
    if (Array.isArray(o)) return o.forEach(walk);
    if (!o || typeof o !== 'object') return;
    if (Array.isArray(o.char) || (o.string && Array.isArray(o.string.u))) ids.add(idText(o).replace(/ +$/, ''));
    Object.values(o).forEach(walk);
  };
  events.forEach((e) => walk(JSON.parse(e)));
  // The table's own reader refuses a lone surrogate, which UTF-8 cannot carry.
  const lines = [...ids].filter((id) => id !== '' && !/[\ud800-\udfff]/.test(id.replace(/[\ud800-\udbff][\udc00-\udfff]/g, '')))
    .map((id, i) => `${tableItem(id)}\t${tableItem(HOSTILE_NAMES[i % HOSTILE_NAMES.length])}\r\n`);
  fs.writeFileSync(file, `\ufeff# every id of the log, named\r\n${lines.join('')}`, 'utf8');
  return file;
}

for (const folder of folders) {
  const name = path.basename(folder);
  const jsLog = path.join(folder, 'TracewellJS.log');
  const vbLog = path.join(folder, 'TracewellVB.log');
  const jsBlocks = splitBlocks(jsLog);
  const vbBlocks = splitBlocks(vbLog);
  const alone = {};
  for (const engine of engines) {
    const language = engine === 'vbscript' ? 'vbscript' : 'javascript';
    if (engine === 'python') continue;
    const result = runBlocks(engine, language === 'vbscript' ? vbBlocks : jsBlocks);
    if (result.problems.length) notOk(`${name}: the blocks run by themselves in ${engine}`, result.problems.slice(0, 5).join('\n'));
    alone[engine] = result.events;
  }
  // The reference for Python is the JavaScript blocks, which keep every value.
  const reference = alone.node || runBlocks('node', jsBlocks).events;
  alone.python = reference;
  const targets = reference.map(target);

  // The skipped ids: the most frequent event id, so that --skip removes something.
  const counts = new Map();
  targets.forEach((t) => counts.set(t.text, (counts.get(t.text) || 0) + 1));
  const frequent = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].replace(/ +$/, '');
  // A key for --params KEY: the first top-level key of the most frequent event.
  const plainKeys = reference.flatMap((e) => (JSON.parse(e).descriptor || []).map((entry) => idText(entry.key).replace(/ +$/, '')))
    .filter((k) => /^[A-Za-z][A-Za-z0-9 ]*$/.test(k));
  const frequentKey = plainKeys.length ? plainKeys[0] : 'Rds';
  const n = targets.length;
  const table = namesTable(reference, path.join(work, `${name}-names.txt`));
  const selections = [
    { argv: ['--names', table] },
    { argv: ['--names', table, '--params'] },
    { argv: ['--names', table, '--inline-ids', '--params', '--dialogs', 'all'], mode: 1 },
    { argv: [] },
    { argv: ['--params'] },
    { argv: ['--skip', frequent], skip: [frequent] },
    { argv: ['--collapse'], collapse: true },
    { argv: ['--collapse', '--params', '--skip', frequent], collapse: true, skip: [frequent] },
    { argv: ['--inline-ids'] },
    { argv: ['--inline-ids', '--params', '--dialogs', 'all'], mode: 1 },
    { argv: ['--dialogs', 'error'], mode: 2 },
    { argv: ['--dialogs', 'no', '--params', '--collapse'], collapse: true },
    { argv: ['--params', `${frequentKey},Nm`, '--dialogs', 'all'], mode: 1 },
    { argv: ['--reuse'] },
    { argv: ['--reuse', '--params'] },
    { argv: ['--reuse', '--dialogs', 'all'], mode: 1 },
    { argv: ['--reuse', '--inline-ids', '--params', frequentKey] },
    { argv: ['--reuse', '--collapse', '--skip', frequent], collapse: true, skip: [frequent] },
    // Only blocks the log has: naming one past its last is an error.
    n >= 2
      ? { argv: ['--events', `2-${Math.max(2, n - 1)},1`, '--last', '3', '--params'], events: [[2, Math.max(2, n - 1)], [1, 1]], last: 3 }
      : { argv: ['--events', '1', '--last', '3', '--params'], events: [[1, 1]], last: 3 },
  ];
  if (folder === folders[0]) breakoutChecks(folder, alone);
  if (folder === folders[0] && changedChecks(folder, jsBlocks, vbBlocks)) valuesChecks(folder, alone);
  for (const selection of selections) {
    const kept = keep(targets, selection);
    const label = `${name} ${selection.argv.map((a) => (a === table ? 'NAMES.txt' : a)).join(' ') || '(all)'}`;
    for (const engine of engines) {
      const lang = { node: 'js', jscript: 'js', vbscript: 'vb', python: 'py' }[engine];
      const log = lang === 'vb' ? vbLog : jsLog;
      const made = tool_(['script', '--lang', lang, ...selection.argv, log]);
      if (made.status !== 0) {
        notOk(`${label}: script --lang ${lang} exits with ${made.status}`, made.stderr);
        continue;
      }
      const got = runScript(engine, made.stdout);
      const want = kept.map((i) => withMode(alone[engine][i - 1], selection.mode));
      if (got.error || /namesInjected/.test(got.output)) {
        notOk(`${label}: the ${lang} script in ${engine}`, `${got.file}: ${got.error || got.output.slice(0, 400)}`);
      } else if (JSON.stringify(got.events) !== JSON.stringify(want)) {
        const at = want.findIndex((w, i) => got.events[i] !== w);
        notOk(`${label}: the ${lang} script in ${engine} runs other events than blocks ${kept.join(',')}`,
          `${got.file}: ${got.events.length} events, ${want.length} wanted; first difference at event ${at + 1}:\n` +
          `got  ${String(got.events[at]).slice(0, 400)}\nwant ${String(want[at]).slice(0, 400)}`);
      } else {
        ok(`${label}: the ${lang} script in ${engine} runs blocks ${kept.length > 12 ? `${kept.length} blocks` : kept.join(',')}`);
      }
    }
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
