"""The examples of docs/script-forms.md are what the plug-in writes.

Every code block of the page marked `<!-- checked against SESSION, LANG -->`
must stand, line by line and in a run, in the LANG log that tracewell-replay
writes for tests/docs/SESSION through the real plug-in; a block marked
`in-order` leaves lines out (the declarations between two put lines, say), so
its lines must only stand in the log in their order.

    check_examples.py REPLAY DOC WORK
"""
import os
import re
import subprocess
import sys

MARK = re.compile(r'^<!-- checked against (\S+), (js|vb)( in-order)? -->$')


def examples(doc):
    lines = open(doc, encoding='utf-8').read().split('\n')
    found = []
    for at, line in enumerate(lines):
        mark = MARK.match(line)
        if not mark:
            continue
        if at + 1 >= len(lines) or lines[at + 1] != '```':
            sys.exit(f'{doc}:{at + 1}: a mark stands before no code block')
        end = lines.index('```', at + 2)
        found.append((at + 1, mark.group(1), mark.group(2), bool(mark.group(3)), lines[at + 2:end]))
    return found


def log_lines(replay, session, work):
    desktop = os.path.join(work, os.path.splitext(session)[0])
    os.makedirs(desktop, exist_ok=True)
    for name in ('TracewellJS.log', 'TracewellVB.log'):
        if os.path.exists(os.path.join(desktop, name)):
            os.remove(os.path.join(desktop, name))
    subprocess.run([replay, '--desktop', desktop, os.path.join(os.path.dirname(__file__), session)],
                   check=True, stdout=subprocess.DEVNULL)
    logs = {}
    for lang, name in (('js', 'TracewellJS.log'), ('vb', 'TracewellVB.log')):
        with open(os.path.join(desktop, name), 'rb') as f:
            logs[lang] = f.read().decode('ascii').split('\r\n')
    return logs


def stands_in_run(example, log):
    return any(log[i:i + len(example)] == example for i in range(len(log) - len(example) + 1))


def stands_in_order(example, log):
    at = 0
    for line in example:
        try:
            at = log.index(line, at) + 1
        except ValueError:
            return False
    return True


def main():
    replay, doc, work = sys.argv[1:4]
    logs = {}
    failures = []
    found = examples(doc)
    for line, session, lang, in_order, example in found:
        if session not in logs:
            logs[session] = log_lines(replay, session, work)
        log = logs[session][lang]
        if not (stands_in_order if in_order else stands_in_run)(example, log):
            failures.append(f'{doc}:{line}: the example is not what the plug-in writes for {session} ({lang}):\n'
                            + '\n'.join(example) + '\n--- the log:\n' + '\n'.join(log))
    if not found:
        failures.append(f'{doc}: no example is marked')
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f'{len(found) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
