// Benchmark of the HR time screens' pure work: the attendance matrix of 2,000 employees over 62 days
// with 5,000 leave requests (goal under 150 ms), the team time grid of 2,000 employees over 31 days
// (goal under 200 ms), and one tick of My Attendance over 60 days of records (goal under 5 ms).
// Usage (from web/): node scripts/hr-time-bench.mjs
import { loadavg, cpus } from 'node:os';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const lib = resolve(webRoot, 'hr/lib/time');
const kit = resolve(webRoot, 'packages/kit/src');

const entry = `
  import { attendanceMatrix, periodDays } from '${lib}/attendance_overview.ts';
  import { timeGrid } from '${lib}/time_grid.ts';
  import { attendanceFigures } from '${lib}/attendance_figures.ts';
  import { addDays } from '${kit}/dates.ts';

  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const time = (runs, fn) => {
    const out = [];
    for (let i = 0; i < runs; i++) {
      const t0 = performance.now();
      fn();
      out.push(performance.now() - t0);
    }
    return { median: median(out), worst: Math.max(...out) };
  };

  export function run() {
    const today = '2026-12-17';
    const employees = Array.from({ length: 2000 }, (_, i) => ({ id: 'e' + i, departmentName: 'D' + (i % 12), status: i % 50 === 0 ? 'terminated' : 'active' }));
    const days62 = periodDays(addDays(today, -61), today, today);
    const records = [];
    for (const d of days62) for (let i = 0; i < 2000; i++) {
      if ((i + d.charCodeAt(9)) % 7 === 0) continue;
      records.push({ id: d + i, employeeId: 'e' + i, date: d, status: i % 11 === 0 ? 'late' : 'present', checkInAt: d + 'T03:' + String(i % 60).padStart(2, '0') + ':00.000Z', workMinutes: 400 + (i % 200) });
    }
    const leave = Array.from({ length: 5000 }, (_, i) => {
      const start = addDays(today, -(i % 70));
      return { id: 'l' + i, employeeId: 'e' + (i % 2000), startDate: start, endDate: addDays(start, i % 4), status: i % 3 ? 'approved' : 'pending', leaveTypeName: 'Annual' };
    });
    const out = {};
    const matrix = time(5, () => attendanceMatrix(employees, records, leave, days62));
    out['attendance matrix 2,000 x 62 days, 5,000 leave: median ms'] = matrix.median;
    out['attendance matrix worst ms'] = matrix.worst;
    const days31 = Array.from({ length: 31 }, (_, i) => addDays('2026-12-01', i));
    const monthRecords = records.filter((r) => r.date >= '2026-12-01');
    const grid = time(5, () => timeGrid(employees, monthRecords, leave, [{ id: 'h', name: 'Holiday', date: '2026-12-25' }], days31, today, Date.now()));
    out['time grid 2,000 x 31 days: median ms'] = grid.median;
    out['time grid worst ms'] = grid.worst;
    const mine = records.filter((r) => r.employeeId === 'e1');
    mine.push({ id: 'open', employeeId: 'e1', date: today, checkInAt: new Date(Date.now() - 3 * 3600e3).toISOString(), breakMinutes: 20, breakStartedAt: new Date(Date.now() - 600e3).toISOString() });
    const tick = time(200, () => attendanceFigures(mine, Date.now()));
    out['my attendance tick (' + mine.length + ' records): median ms'] = tick.median;
    out['my attendance tick worst ms'] = tick.worst;
    return out;
  }
`;

const bundle = await build({
  stdin: { contents: entry, resolveDir: lib, loader: 'js' },
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'node',
  alias: { '@zentrova-one/kit': resolve(webRoot, 'scripts/hr-time-bench-kit.ts') },
  logLevel: 'warning',
});
const mod = await import(`data:text/javascript;base64,${Buffer.from(bundle.outputFiles[0].text).toString('base64')}`);
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')} on ${cpus().length} cores`);
console.log(`HR time bench, Node ${process.version}`);
for (const [name, value] of Object.entries(mod.run())) console.log(`  ${name.padEnd(56)} ${value.toFixed(2)}`);
