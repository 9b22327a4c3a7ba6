// Memory of a process tree as the benchmarks read it: proportional set size (Pss) and private
// memory (Uss) from /proc/<pid>/smaps_rollup, and Pss by mapping from /proc/<pid>/smaps.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';

export function descendants(pid) {
  let out = [];
  try {
    for (const c of execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean).map(Number))
      out = out.concat([c], descendants(c));
  } catch {}
  return out;
}

const rollup = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  } catch {
    return '';
  }
};

export const pssKb = (pid) => Number(/^Pss:\s+(\d+)/m.exec(rollup(pid))?.[1] ?? 0);

// Private memory (Uss): unlike Pss it does not move when other programs on the machine map the
// same libraries (other Chromiums or web views of a shared machine).
export const ussKb = (pid) =>
  [...rollup(pid).matchAll(/^Private_(?:Clean|Dirty):\s+(\d+)/gm)].reduce((n, m) => n + Number(m[1]), 0);

// Anonymous memory: the process's own pages (heaps, JavaScript, caches); unlike Pss and Uss it does
// not move when other programs on the machine map or unmap the same libraries.
export const anonKb = (pid) => Number(/^Anonymous:\s+(\d+)/m.exec(rollup(pid))?.[1] ?? 0);

export const comm = (pid) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
  } catch {
    return '?';
  }
};

export const sumPss = (pids) => pids.reduce((total, pid) => total + pssKb(pid), 0);
export const sumUss = (pids) => pids.reduce((total, pid) => total + ussKb(pid), 0);
export const sumAnon = (pids) => pids.reduce((total, pid) => total + anonKb(pid), 0);

// The app's own processes under the driver (the shell and its WebKit processes).
export const appProcesses = (driverPid) => descendants(driverPid).filter((p) => !['WebKitWebDriver', 'sh'].includes(comm(p)));

// Pss by mapping: the heap, anonymous memory, shared memory, fonts, and each file; the `top` largest.
export function breakdown(pid, top = 9) {
  let text;
  try {
    text = readFileSync(`/proc/${pid}/smaps`, 'utf8');
  } catch {
    return '';
  }
  const groups = new Map();
  let name = '';
  for (const line of text.split('\n')) {
    const head = /^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (head) {
      const file = head[1] ?? '';
      name = file === '' ? 'anonymous' : file.startsWith('[') ? file : /memfd:|\/dev\/shm|SYSV/.test(file) ? 'shared memory' : /\.(ttf|otf|ttc|pcf)/.test(file) ? 'fonts' : path.basename(file);
      continue;
    }
    const pss = /^Pss:\s+(\d+)/.exec(line);
    if (pss) groups.set(name, (groups.get(name) ?? 0) + Number(pss[1]));
  }
  return [...groups].sort((a, b) => b[1] - a[1]).slice(0, top).map(([n, kb]) => `${n} ${(kb / 1024).toFixed(1)}`).join(', ');
}

export const mb = (kb) => (kb / 1024).toFixed(1);
